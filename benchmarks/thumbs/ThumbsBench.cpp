// Browses a folder of pictures in the thumbnail viewer as a user would: the first screen, then
// page by page to the end. Prints the time until the first screen was drawn, the time until
// every picture had its cache record, and the process's peak memory.
//   thumbs_bench.exe FOLDER DATABASE [LANES [BUDGET]]
// With a budget (seconds), the browse stops then and says how far it came and at what rate.
#include "benchmarks/BenchSupport.h"
#include "benchmarks/ViewerPages.h"
#include "media/MediaDatabase.h"
#include "media/MediaFileList.h"
#include "media/MediaFileTypeManager.h"
#include "media/ThumbnailViewer.h"

#include "classlib/App.h"
#include "classlib/Wnd.h"
#include "common/GdiplusSession.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: thumbs_bench FOLDER DATABASE [LANES]\n");
        return 2;
    }
    nsWin::CGdiplusSession gdiplus;
    // As the program's start-up does.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const std::vector<std::wstring> paths = nsBench::FilesIn(argv[1], L"*.jpg");
    std::fprintf(stderr, "%d pictures\n", static_cast<int>(paths.size()));
    CMFDatabase database;
    if (!database.GetVault() || database.GetVault()->OpenDatabase(argv[2]) != S_OK) {
        std::fprintf(stderr, "the thumbnail store cannot be opened\n");
        return 1;
    }
    nsBench::CCountingCache cache(database.GetVault()->GetThumbnailCache());

    CWnd frame;
    if (!frame.CreateEx(0, nullptr, L"thumbs", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 1100, 800}, nullptr,
                        0)) {
        std::fprintf(stderr, "the window cannot be created (%lu)\n", GetLastError());
        return 1;
    }
    CMediaFileThumbnailViewer viewer;
    if (argc > 3 && _wtoi(argv[3]) > 0)
        viewer.SetDecodeLanes(_wtoi(argv[3]));
    if (!viewer.CreateViewer(RECT{0, 0, 1100, 800}, &frame)) {
        std::fprintf(stderr, "the viewer cannot be created (%lu)\n", GetLastError());
        return 1;
    }
    std::printf("decode lanes %d\n", viewer.GetDecodeLanes());
    viewer.SetBackgroundColor(RGB(255, 255, 255));
    viewer.SetThumbnailCache(&cache);
    const int box[3] = {136, 91, 3};
    viewer.SetThumbSize(box);
    viewer.StartTimer();
    nsBench::Pump();

    const double start = nsBench::Now();
    auto* list = new CMediaFileList;
    for (const auto& path : paths)
        list->Insert(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()), -1);
    viewer.SetList(list);
    if (!nsBench::WaitVisible(viewer, 600000)) {
        std::fprintf(stderr, "the first screen was never made\n");
        return 1;
    }
    const double firstScreen = nsBench::Now() - start;
    const auto [first, last] = nsBench::Visible(viewer);
    const int perScreen = last - first + 1;
    std::printf("first screen %.2f s (%d pictures)\n", firstScreen, perScreen);
    std::fflush(stdout);
    const double budget = argc > 4 ? _wtof(argv[4]) : 1800.0;

    const int count = static_cast<int>(paths.size());
    nsBench::BrowseToTheEnd(
        viewer, count, [&] { return cache.hits + cache.stores; }, start + budget);
    const double allCached = nsBench::Now() - start;

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    std::printf("pictures %d, per screen %d, records found %d, records made %d\n", count, perScreen, cache.hits.load(),
                cache.stores.load());
    const int done = cache.hits + cache.stores;
    if (done >= count)
        std::printf("all cached %.2f s\n", allCached);
    else
        std::printf("budget spent after %.2f s: %d of %d have records (%.2f a second; all would take about %.0f s)\n",
                    allCached, done, count, done / allCached, count * allCached / std::max(done, 1));
    std::printf("peak memory %.0f MB (working set), %.0f MB (committed)\n", memory.PeakWorkingSetSize / 1048576.0,
                memory.PeakPagefileUsage / 1048576.0);
    std::fflush(stdout);
    viewer.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
