// Browses a folder of pictures in the thumbnail viewer as a user would: the first screen, then
// page by page to the end. Prints the time until the first screen was drawn, the time until
// every picture had its cache record, and the process's peak memory.
//   thumbs_bench.exe FOLDER DATABASE [LANES [BUDGET]]
// With a budget (seconds), the browse stops then and says how far it came and at what rate.
#include "benchmarks/BenchSupport.h"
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

namespace {

class CCountingCache : public IThumbnailCache {
public:
    explicit CCountingCache(IThumbnailCache* inner) : m_inner(inner) {}
    int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) override
    {
        const int found = m_inner->Lookup(path, buffer, size, info);
        if (found)
            ++hits;
        return found;
    }
    int STDMETHODCALLTYPE Store(const wchar_t* path, const BYTE* bitmap, int length, const int info[2]) override
    {
        const int kept = m_inner->Store(path, bitmap, length, info);
        if (kept)
            ++stores;
        return kept;
    }
    std::atomic<int> hits{0};
    std::atomic<int> stores{0};

private:
    IThumbnailCache* m_inner;
};

std::pair<int, int> Visible(CMediaFileThumbnailViewer& viewer)
{
    const RECT client = viewer.GetClientRect();
    const int count = viewer.GetEntryCount();
    int first = -1;
    int last = -1;
    // Entries lie in rows: start near the first one the viewer itself estimates.
    for (int i = std::max(0, viewer.EstimateFirstVisible() - 10); i < count; ++i) {
        RECT item{};
        viewer.GetItemRect(i, &item, LVIR_BOUNDS);
        RECT overlap{};
        if (IntersectRect(&overlap, &item, &client)) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    return {first, last};
}

bool WaitVisible(CMediaFileThumbnailViewer& viewer, DWORD limitMs)
{
    const DWORD start = GetTickCount();
    DWORD said = start;
    while (GetTickCount() - start < limitMs) {
        nsBench::Pump();
        const auto [first, last] = Visible(viewer);
        if (GetTickCount() - said > 5000) {
            said = GetTickCount();
            int made = 0;
            for (int i = first; i <= last; ++i)
                made += viewer.IsEntryMade(i) ? 1 : 0;
            std::fprintf(stderr, "  waiting: shown %d..%d, %d made, %d live\n", first, last, made, viewer.CountLiveBitmaps());
        }
        if (first >= 0 && viewer.AreItemsMade(first, last)) {
            // Drawn: the redraws the worker posted, painted now.
            nsBench::Pump();
            viewer.UpdateWindow();
            return true;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return false;
}

} // namespace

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
    CCountingCache cache(database.GetVault()->GetThumbnailCache());

    CWnd frame;
    if (!frame.CreateEx(0, nullptr, L"thumbs", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 1100, 800}, nullptr, 0)) {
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
    if (!WaitVisible(viewer, 600000)) {
        std::fprintf(stderr, "the first screen was never made\n");
        return 1;
    }
    const double firstScreen = nsBench::Now() - start;
    const auto [first, last] = Visible(viewer);
    const int perScreen = last - first + 1;
    std::printf("first screen %.2f s (%d pictures)\n", firstScreen, perScreen);
    std::fflush(stdout);
    const double budget = argc > 4 ? _wtof(argv[4]) : 1800.0;

    // Page by page to the end, each page made before the next.
    const int count = static_cast<int>(paths.size());
    while (cache.hits + cache.stores < count) {
        const auto [top, bottom] = Visible(viewer);
        if (bottom >= count - 1) {
            // The last page is shown: wait for the rest of the records.
            nsBench::Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            if (nsBench::Now() - start > budget)
                break;
            continue;
        }
        if (nsBench::Now() - start > budget)
            break;
        RECT item{};
        viewer.GetItemRect(bottom + 1, &item, LVIR_BOUNDS);
        viewer.SendMessage(LVM_SCROLL, 0, item.top);
        if (!WaitVisible(viewer, 600000))
            break;
    }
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
