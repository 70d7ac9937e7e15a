// lookbook: renders a contact sheet PNG, one row per item with its label.
//   Transitions: every kind between two pictures, frames at 0, 25, 50, 75 and 100 % of each kind.
//   Titles: every title template of a template folder at 0, 25, 50 and 100 % of its length.
//
//   lookbook.exe FROM TO SHEET.png [--size WxH] [--cell WxH] [--kinds FIRST-LAST]
//   lookbook.exe --titles SHEET.png [--templates FOLDER] [--size WxH] [--cell WxH]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "tools/lookbook/LookbookSheet.h"
#include "tools/lookbook/LookbookTitleRows.h"
#include "tools/lookbook/LookbookTransitionRows.h"

namespace {

struct SOptions {
    SLookbookLayout layout;
    std::vector<std::wstring> positional;
    bool titles = false;
    std::wstring templateFolder; // empty: the program folder's "template"
    bool kindsGiven = false;
    int firstKind = 1;
    int lastKind = 20;
};

int Usage()
{
    std::fwprintf(stderr,
                  L"usage: lookbook FROM TO SHEET.png [--size WxH] [--cell WxH] [--kinds FIRST-LAST]\n"
                  L"       lookbook --titles SHEET.png [--templates FOLDER] [--size WxH] [--cell WxH]\n"
                  L"  --titles     a sheet of the title templates instead of the transition kinds\n"
                  L"  --templates  the template folder of the titles (default: \"template\" beside lookbook.exe)\n"
                  L"  --size       size the frames are rendered at (default 640x360)\n"
                  L"  --cell       size of each picture on the sheet (default 224x126)\n"
                  L"  --kinds      the transition kinds to show (default 1-20)\n");
    return 2;
}

bool ParseArguments(int argc, wchar_t** argv, SOptions& options)
{
    SLookbookLayout& layout = options.layout;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--titles") {
            options.titles = true;
        } else if (argument == L"--templates" && hasValue) {
            options.templateFolder = argv[++i];
        } else if (argument == L"--size" && hasValue) {
            if (std::swscanf(argv[++i], L"%dx%d", &layout.renderWidth, &layout.renderHeight) != 2)
                return false;
        } else if (argument == L"--cell" && hasValue) {
            if (std::swscanf(argv[++i], L"%dx%d", &layout.cellWidth, &layout.cellHeight) != 2)
                return false;
        } else if (argument == L"--kinds" && hasValue) {
            options.kindsGiven = true;
            if (std::swscanf(argv[++i], L"%d-%d", &options.firstKind, &options.lastKind) != 2)
                return false;
        } else if (argument.rfind(L"--", 0) == 0) {
            return false;
        } else {
            options.positional.push_back(argument);
        }
    }
    const size_t wanted = options.titles ? 1 : 3;
    const bool mixed = options.titles ? options.kindsGiven : !options.templateFolder.empty();
    return options.positional.size() == wanted && !mixed && layout.renderWidth > 0 && layout.renderHeight > 0 &&
           layout.cellWidth > 0 && layout.cellHeight > 0;
}

bool WriteSheet(const std::vector<ILookbookRows*>& sources, const SLookbookLayout& layout, const std::wstring& path)
{
    std::wstring error;
    if (!WriteLookbookSheet(sources, layout, path, error)) {
        std::fwprintf(stderr, L"lookbook: %ls\n", error.c_str());
        return false;
    }
    std::wprintf(L"wrote %ls\n", path.c_str());
    return true;
}

int WriteTransitionSheet(const SOptions& options)
{
    const std::vector<std::wstring>& paths = options.positional;
    const SLookbookLayout& layout = options.layout;
    CTransitionRows transitions(paths[0], paths[1], layout.renderWidth, layout.renderHeight, options.firstKind,
                                options.lastKind);
    if (!transitions.FromLoaded())
        std::fwprintf(stderr, L"warning: cannot read %ls, it shows as black\n", paths[0].c_str());
    if (!transitions.ToLoaded())
        std::fwprintf(stderr, L"warning: cannot read %ls, it shows as black\n", paths[1].c_str());
    return WriteSheet({&transitions}, layout, paths[2]) ? 0 : 1;
}

int WriteTitleSheet(const SOptions& options)
{
    const std::wstring folder = options.templateFolder.empty() ? GetModulePath(L"template\\") : options.templateFolder;
    CTitleRows titles(folder);
    if (titles.RowCount() == 0) {
        std::fwprintf(stderr, L"lookbook: no title templates in %ls\n", folder.c_str());
        return 1;
    }
    SLookbookLayout layout = options.layout;
    layout.fractions = TitleSheetFractions();
    return WriteSheet({&titles}, layout, options.positional[0]) ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    SOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted()) {
        std::fwprintf(stderr, L"GDI+ did not start\n");
        return 1;
    }
    return options.titles ? WriteTitleSheet(options) : WriteTransitionSheet(options);
}
