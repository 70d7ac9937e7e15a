// What the benchmarks that browse the thumbnail viewer share: which entries the viewer shows, and
// a bounded wait until every shown entry is made.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <utility>

#include "benchmarks/BenchSupport.h"
#include "interfaces/MediaVault.h"
#include "media/ThumbnailViewer.h"

namespace nsBench {

// Counts the records the viewer finds in and adds to its store.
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

inline std::pair<int, int> Visible(CMediaFileThumbnailViewer& viewer)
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

inline bool WaitVisible(CMediaFileThumbnailViewer& viewer, DWORD limitMs)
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
            std::fprintf(stderr, "  waiting: shown %d..%d, %d made, %d live\n", first, last, made,
                         viewer.CountLiveBitmaps());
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

// Page by page to the end, each page made before the next, until records() reaches count or the
// clock (Now) passes the deadline.
inline void BrowseToTheEnd(CMediaFileThumbnailViewer& viewer, int count, const std::function<int()>& records,
                           double deadline)
{
    while (records() < count) {
        const auto [top, bottom] = Visible(viewer);
        if (Now() > deadline)
            break;
        if (bottom >= count - 1) {
            // The last page is shown: wait for the rest of the records.
            Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        RECT item{};
        viewer.GetItemRect(bottom + 1, &item, LVIR_BOUNDS);
        viewer.SendMessage(LVM_SCROLL, 0, item.top);
        if (!WaitVisible(viewer, 600000))
            break;
    }
}

} // namespace nsBench
