// The folder watcher of the media-browser pane: a thread reads the changes of one folder through
// overlapped directory reads and hands each batch of changed paths to a callback.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/Handle.h"

class CNotifyDirCheck {
public:
    // Batch actions.
    static constexpr int kPathsRemoved = 1;
    static constexpr int kPathsAdded = 2;
    static constexpr int kPathsChanged = 3;
    static constexpr int kPathsRenamed = 4;
    static constexpr DWORD kBufferSize = 0x98000;
    static constexpr DWORD kNotifyFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;

    // Runs on the watcher thread.
    using Callback = void (*)(int action, const std::vector<std::wstring>& paths);

    CNotifyDirCheck() = default;
    ~CNotifyDirCheck();
    CNotifyDirCheck(const CNotifyDirCheck&) = delete;
    CNotifyDirCheck& operator=(const CNotifyDirCheck&) = delete;

    void SetCallback(Callback callback) { m_callback = callback; }
    // Closes the open folder; with a thread and a path, opens the new one for the thread's next read.
    void SetDirectory(const std::wstring& path);
    std::wstring GetDirectory() const;

    bool IsRunning() const { return m_running; }
    bool HasThread() const { return m_thread.IsValid(); }
    DWORD GetThreadId() const { return m_threadId; }
    // A thread that ended by itself (its folder could not be opened) while still marked running.
    bool HasThreadEnded() const;
    // Marks the watcher running and starts its thread; false, and stopped again, without a thread.
    bool Start();
    // Ends the thread where it holds no lock and no half-built batch, then forgets folder and thread.
    void Stop();

    struct SBatch {
        int action = 0; // 0 for records of none of the four actions
        std::vector<std::wstring> paths;
    };
    // A chain of notification records as batches: each run of records of one action is one batch
    // (a rename's old and new name are one action), its paths "directory\name" in record order
    // with the old names of renames left out. No paths while the directory is empty.
    static std::vector<SBatch> ReadBatches(const BYTE* records, DWORD size, const std::wstring& directory);
    static int BatchAction(DWORD recordAction);

private:
    static DWORD WINAPI ThreadEntry(void* self);
    void WatchThread();
    bool OpenForThread();
    bool IssueRead(OVERLAPPED& overlapped);
    void CloseFolderLocked();
    static HANDLE OpenFolder(const std::wstring& path);

    Callback m_callback = nullptr;
    nsWin::CHandle m_thread;
    DWORD m_threadId = 0;
    nsWin::CHandle m_stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    mutable std::mutex m_lock; // the folder text and handle, shared with the thread
    std::wstring m_directory;
    HANDLE m_folder = INVALID_HANDLE_VALUE;
    std::atomic<bool> m_running{false};
    std::vector<BYTE> m_buffer; // kept until the watcher goes, so a late completion finds it
};
