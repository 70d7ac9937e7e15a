// lookbook: renders a contact sheet PNG of every transition kind between two pictures, frames at
// 0, 25, 50, 75 and 100 % of each kind, one row per kind.
//
//   lookbook.exe FROM TO SHEET.png [--size WxH] [--cell WxH] [--kinds FIRST-LAST]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "common/GdiplusSession.h"
#include "tools/lookbook/LookbookSheet.h"
#include "tools/lookbook/LookbookTransitionRows.h"

namespace {

int Usage()
{
    std::fwprintf(stderr, L"usage: lookbook FROM TO SHEET.png [--size WxH] [--cell WxH] [--kinds FIRST-LAST]\n"
                          L"  --size   size the frames are rendered at (default 640x360)\n"
                          L"  --cell   size of each picture on the sheet (default 224x126)\n"
                          L"  --kinds  the transition kinds to show (default 1-20)\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> positional;
    SLookbookLayout layout;
    int firstKind = 1;
    int lastKind = 20;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--size" && hasValue) {
            if (std::swscanf(argv[++i], L"%dx%d", &layout.renderWidth, &layout.renderHeight) != 2)
                return Usage();
        } else if (argument == L"--cell" && hasValue) {
            if (std::swscanf(argv[++i], L"%dx%d", &layout.cellWidth, &layout.cellHeight) != 2)
                return Usage();
        } else if (argument == L"--kinds" && hasValue) {
            if (std::swscanf(argv[++i], L"%d-%d", &firstKind, &lastKind) != 2)
                return Usage();
        } else if (argument.rfind(L"--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() != 3 || layout.renderWidth <= 0 || layout.renderHeight <= 0 || layout.cellWidth <= 0 ||
        layout.cellHeight <= 0)
        return Usage();

    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        std::fwprintf(stderr, L"GDI+ did not start\n");
        return 1;
    }
    CTransitionRows transitions(positional[0], positional[1], layout.renderWidth, layout.renderHeight, firstKind,
                                lastKind);
    if (!transitions.FromLoaded())
        std::fwprintf(stderr, L"warning: cannot read %ls, it shows as black\n", positional[0].c_str());
    if (!transitions.ToLoaded())
        std::fwprintf(stderr, L"warning: cannot read %ls, it shows as black\n", positional[1].c_str());

    // Title templates join here as one more source of rows once the title renderer exists.
    std::vector<ILookbookRows*> sources = {&transitions};
    std::wstring error;
    if (!WriteLookbookSheet(sources, layout, positional[2], error)) {
        std::fwprintf(stderr, L"lookbook: %ls\n", error.c_str());
        return 1;
    }
    std::wprintf(L"wrote %ls\n", positional[2].c_str());
    return 0;
}
