/*
 * Keeps video paths waiting and works through them on one thread that fills the thumbnail cache.
 * Callers start the thread with EnsureRunning and add paths with Enqueue; Run takes the front
 * path, skips it when it is listed as failed, and otherwise passes it to Snap, which goes from
 * video to JPEG file to DIB to cache record. m_lock guards the pending paths, the failed paths and
 * m_current, but is not held during a grab, so a slow video does not block callers.
 */
#include "media/ThumbSnapshotQueue.h"

#include "media/DIB.h"
#include "media/DebugTrace.h"
#include "media/GdiPlusFile.h"

#include "common/Thread.h"

#include <cwchar>
#include <memory>

namespace {

bool SamePathNoCase(const std::wstring& a, const wchar_t* b)
{
    return CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

CThumbSnapshotQueue::CThumbSnapshotQueue()
{
    // Auto-reset: a signal given while the thread is busy stays set until its next wait. Several
    // signals merge into one, which is enough because Run empties the queue before it waits.
    m_wake.Attach(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

CThumbSnapshotQueue::~CThumbSnapshotQueue()
{
    Stop();
}

void CThumbSnapshotQueue::Enqueue(const wchar_t* path)
{
    if (!path || !*path)
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto& pending : m_pending) {
            if (SamePathNoCase(pending, path)) {
                // A swap, not a shift: with A, B, C pending, asking for C again gives C, B, A.
                std::swap(pending, m_pending.front());
                return;
            }
        }
        m_pending.emplace_back(path);
    }
    SetEvent(m_wake);
}

BOOL CThumbSnapshotQueue::IsQueued(const wchar_t* path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& pending : m_pending)
        if (SamePathNoCase(pending, path))
            return TRUE;
    // The path being grabbed counts too, so that the worker does not queue it again meanwhile.
    return !m_current.empty() && SamePathNoCase(m_current, path);
}

BOOL CThumbSnapshotQueue::IsFailed(const wchar_t* path)
{
    if (!path)
        return FALSE;
    std::lock_guard<std::mutex> hold(m_lock);
    for (const auto& failed : m_failed)
        if (failed == path)
            return TRUE;
    return FALSE;
}

void CThumbSnapshotQueue::AddFailed(const wchar_t* path)
{
    // IsFailed takes m_lock itself and std::mutex is not recursive, so this check has to come
    // before the lock below.
    if (!path || IsFailed(path))
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_failed.emplace_back(path);
}

int CThumbSnapshotQueue::GetPendingCount()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_pending.size());
}

bool CThumbSnapshotQueue::IsRunning() const
{
    return !nsWin::HasThreadEnded(m_thread);
}

bool CThumbSnapshotQueue::EnsureRunning(INavigationCtrl* engine, IThumbnailCache* cache)
{
    // A running thread keeps the engine and cache it was started with. Both pointers are stored
    // only while no thread runs, since Run and Snap read them without a lock.
    if (IsRunning())
        return true;
    if (!engine || !cache)
        return false;
    // A thread that ended by itself is only a handle now.
    m_thread.Close();
    m_engine = engine;
    m_cache = cache;
    m_stop = false;
    return nsWin::StartThread(&CThumbSnapshotQueue::SnapshotThread, this, m_thread, &m_threadId);
}

void CThumbSnapshotQueue::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending.clear();
    }
    // Set before the event: a thread woken first could still read false and go back to waiting.
    m_stop = true;
    SetEvent(m_wake);
    if (m_thread.IsValid())
        WaitForSingleObject(m_thread, INFINITE);
    m_thread.Close();
    m_threadId = 0;
}

DWORD WINAPI CThumbSnapshotQueue::SnapshotThread(void* queue)
{
    static_cast<CThumbSnapshotQueue*>(queue)->Run();
    return 0;
}

bool CThumbSnapshotQueue::TakeFront(std::wstring& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pending.empty())
        return false;
    path = std::move(m_pending.front());
    m_pending.pop_front();
    // Set under the same lock as the pop, so IsQueued finds the path either pending or current,
    // with no gap between.
    m_current = path;
    return true;
}

void CThumbSnapshotQueue::Run()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t jpeg[MAX_PATH + 32] = {};
    // The thread id keeps two viewers started in the same tick apart.
    swprintf(jpeg, MAX_PATH + 32, L"%lstmp_%lu.jpg", temp,
             static_cast<unsigned long>(GetTickCount() ^ GetCurrentThreadId()));
    while (!m_stop && m_engine && m_cache) {
        std::wstring path;
        if (!TakeFront(path)) {
            WaitForSingleObject(m_wake, 100);
            continue;
        }
        if (!IsFailed(path.c_str()))
            Snap(path, jpeg);
        std::lock_guard<std::mutex> hold(m_lock);
        m_current.clear();
    }
}

void CThumbSnapshotQueue::Snap(const std::wstring& video, const std::wstring& jpeg)
{
    SThumbnailInfo info{};
    info.words[4] = kThumbWidth;
    info.words[5] = kThumbHeight;
    info.words[7] = 100;
    if (FAILED(m_engine->GrabFrame(video.c_str(), jpeg.c_str(), 0.0f, &info))) {
        DebugTrace(L"***>>> Failed to shopshot.(%s)\n", video.c_str());
        AddFailed(video.c_str());
        return;
    }
    CGdiPlusFile frame;
    frame.SetFileName(jpeg.c_str());
    SIZE box{kThumbWidth, kThumbHeight};
    SIZE stored{};
    std::unique_ptr<nsDIBFilter::CDIB> dib(frame.LoadThumbnailDIB(&box, &stored));
    DeleteFileW(jpeg.c_str());
    // The record passed to Store counts four bytes a pixel plus 44: a DIB of 136 x 91 gives 49504
    // + 44 = 49548 bytes.
    const int words[2] = {info.words[0], info.words[1]};
    // A frame that cannot be read or kept would be asked for again on every pass: count it failed.
    if (!dib || !m_cache->Store(video.c_str(), reinterpret_cast<const BYTE*>(dib->Header()),
                                dib->Width() * dib->Height() * 4 + 44, words)) {
        DebugTrace(L"***>>> Failed to shopshot.(%s)\n", video.c_str());
        AddFailed(video.c_str());
    }
}
