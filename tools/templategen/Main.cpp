// templategen: makes the generated files of the default template collection.
//   templategen pictures FOLDER      backgrounds and picture elements of the titles
//   templategen thumbnails FOLDER    title thumbnails and transition icons, rendered by the engine's
//                                    title and transition renderers
//   templategen sheet FOLDER FILE    a contact sheet of every title (PNG), for looking at them
//   templategen samples FOLDER       the sample pictures of the program folder
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/GdiplusSession.h"
#include "common/Path.h"
#include "engine/titles/TitleContactSheet.h"
#include "tools/templategen/SamplePictures.h"
#include "tools/templategen/TitlePictures.h"
#include "tools/templategen/TransitionIcons.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fwprintf(stderr, L"usage: templategen pictures|thumbnails|samples FOLDER | sheet FOLDER FILE\n");
        return 2;
    }
    const std::wstring command = argv[1];
    const std::wstring folder = nsWin::WithTrailingBackslash(argv[2]);
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        fwprintf(stderr, L"templategen: GDI+ did not start\n");
        return 1;
    }
    if (command == L"pictures")
        return templategen::DrawTitlePictures(folder) == 0 ? 0 : 1;
    if (command == L"thumbnails") {
        // Both in one run: every start of a Windows program under Wine costs the build a second.
        const int failures = templategen::RenderTitleThumbnails(folder) + templategen::RenderTransitionIcons(folder);
        return failures == 0 ? 0 : 1;
    }
    if (command == L"samples")
        return templategen::SaveSamplePictures(folder) == 0 ? 0 : 1;
    if (command == L"sheet" && argc >= 4)
        return SaveTemplateTitleContactSheet(folder, argv[3]) ? 0 : 1;
    fwprintf(stderr, L"templategen: unknown command %ls\n", command.c_str());
    return 2;
}
