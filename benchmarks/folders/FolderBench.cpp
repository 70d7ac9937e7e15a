// Loads a folder history of N existing folders into the folder list, once in a hidden window and
// once in a shown one (with the paint that follows), and prints the time of each.
//   folder_bench FOLDER_OF_FOLDERS DATA_FOLDER COUNT...
#include "benchmarks/BenchSupport.h"
#include "media/FolderHistoryList.h"

#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "tests/support/MemorySettings.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Rewrites the whole history file for one count. Entries are numbered from 1, so two paths give
// Count=2, then 1= and 2=.
void WriteHistory(const std::wstring& ini, const std::vector<std::wstring>& paths)
{
    // The leading U+FEFF marks the file as UTF-16, since the text goes out below as raw wchar_t
    // units.
    std::wstring text = L"\xFEFF[ImageList]\r\nCount=" + std::to_wstring(paths.size()) + L"\r\n";
    for (size_t i = 0; i < paths.size(); ++i)
        text += std::to_wstring(i + 1) + L"=" + paths[i] + L"\r\n";
    // CREATE_ALWAYS empties the file, so a smaller count leaves no rows of a larger one behind.
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

double LoadOnce(const std::wstring& data, bool shown)
{
    testsupport::CMemorySettings settings;
    settings.values[L"AppDataPath"] = data;
    CWnd host;
    host.CreateEx(0, nullptr, L"folders", WS_POPUP | (shown ? WS_VISIBLE : 0), RECT{40, 40, 300, 640}, nullptr, 0);
    // Handles what the host's creation queued before the clock starts, so it is not timed with the
    // list.
    nsBench::Pump();
    auto* list = new CListBoxST(&settings, nullptr);
    const double start = nsBench::Now();
    if (!list->Create(RECT{0, 0, 240, 580}, &host, L"240,240,240, 0,120,215, 20,20,20, 255,255,255"))
        std::printf("  the list was not made (error %lu)\n", GetLastError());
    if (shown) {
        // Paints now instead of when the queue falls idle, which puts the first paint inside the
        // measured time.
        list->UpdateWindow();
        nsBench::Pump();
    }
    const double seconds = nsBench::Now() - start;
    std::printf("  %d rows %s: %.3f s\n", list->GetCount(), shown ? "shown" : "hidden", seconds);
    // The list goes before its parent window and before the settings it was given a pointer to.
    list->Destroy();
    host.DestroyWindow();
    return seconds;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: folder_bench FOLDER_OF_FOLDERS DATA_FOLDER COUNT...\n");
        return 2;
    }
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring folders = argv[1];
    const std::wstring data = argv[2];
    for (int a = 3; a < argc; ++a) {
        // Text that is no number gives 0, hence a history without rows.
        const int count = _wtoi(argv[a]);
        std::vector<std::wstring> paths;
        // The folders must exist beforehand under these names: a count of 3 lists "folder 0" to
        // "folder 2".
        for (int i = 0; i < count; ++i)
            paths.push_back(folders + L"\\folder " + std::to_wstring(i));
        WriteHistory(data + L"\\MediaFileInfo.ini", paths);
        LoadOnce(data, false);
        LoadOnce(data, true);
    }
    return 0;
}
