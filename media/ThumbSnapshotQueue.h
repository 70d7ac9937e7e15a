// Video thumbnails: a thread that takes queued video paths one at a time, has the listener grab the
// first frame as a JPEG file, shrinks it to a thumbnail and keeps it in the thumbnail cache, where
// the viewer's worker finds it on a later pass. Paths whose grab failed are never tried again.
#pragma once

#include "interfaces/MediaVault.h"
#include "interfaces/NavigationCtrl.h"

#include "common/Handle.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CThumbSnapshotQueue {
public:
    static constexpr int kThumbWidth = 136;
    static constexpr int kThumbHeight = 91;

    CThumbSnapshotQueue();
    ~CThumbSnapshotQueue();
    CThumbSnapshotQueue(const CThumbSnapshotQueue&) = delete;
    CThumbSnapshotQueue& operator=(const CThumbSnapshotQueue&) = delete;

    // A pending path (case ignored) moves to the front; a new one goes to the back.
    void Enqueue(const wchar_t* path);
    BOOL IsQueued(const wchar_t* path);
    BOOL IsFailed(const wchar_t* path);
    void AddFailed(const wchar_t* path);

    // Starts the thread unless it runs. False (and no thread) without an engine or a cache.
    bool EnsureRunning(INavigationCtrl* engine, IThumbnailCache* cache);
    bool IsRunning() const;
    // Drops every pending path, asks the thread to stop and waits for it: a grab in progress is
    // finished, never cut. The queue can be started again afterwards.
    void Stop();
    int GetPendingCount();

private:
    static DWORD WINAPI SnapshotThread(void* queue);
    void Run();
    bool TakeFront(std::wstring& path);
    void Snap(const std::wstring& video, const std::wstring& jpeg);

    std::mutex m_lock;
    std::deque<std::wstring> m_pending;
    std::vector<std::wstring> m_failed;
    std::wstring m_current; // taken from the front, being grabbed
    nsWin::CHandle m_thread;
    DWORD m_threadId = 0;
    nsWin::CHandle m_wake; // set when a path is queued or a stop is asked
    std::atomic<bool> m_stop{false};
    INavigationCtrl* m_engine = nullptr;
    IThumbnailCache* m_cache = nullptr;
};
