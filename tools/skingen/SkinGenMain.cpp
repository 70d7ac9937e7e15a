// skingen: draws a skin's pictures and shows its dialogs.
//   skingen draw SCRIPT FOLDER          every picture, mask and icon of the drawing script
//   skingen sheet SKINFILE FILE         a contact sheet (PNG) of every skinned dialog of the skin
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/GdiplusSession.h"
#include "common/Path.h"
#include "tools/skingen/DrawScript.h"
#include "tools/skingen/PicturePainter.h"
#include "tools/skingen/SkinSheet.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        fwprintf(stderr, L"usage: skingen draw SCRIPT FOLDER | sheet SKINFILE FILE\n");
        return 2;
    }
    const std::wstring command = argv[1];
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        fwprintf(stderr, L"skingen: GDI+ did not start\n");
        return 1;
    }
    if (command == L"draw") {
        skingen::CDrawScript script;
        std::wstring error;
        if (!script.Load(argv[2], error)) {
            fwprintf(stderr, L"skingen: %ls\n", error.c_str());
            return 1;
        }
        return skingen::DrawPictures(script, nsWin::WithTrailingBackslash(argv[3])) == 0 ? 0 : 1;
    }
    if (command == L"sheet")
        return skingen::SaveSkinContactSheet(argv[2], argv[3]) ? 0 : 1;
    fwprintf(stderr, L"skingen: unknown command %ls\n", command.c_str());
    return 2;
}
