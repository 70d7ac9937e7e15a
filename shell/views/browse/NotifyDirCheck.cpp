// The folder watcher's thread and the exchange of its folder with the user-interface thread.
#include "shell/views/browse/NotifyDirCheck.h"

#include "common/Thread.h"
#include "media/MonitorEvent.h"

#include <cstring>

namespace {

// One record serves the watcher for the whole process; its event is the named monitor event.
OVERLAPPED& SharedOverlapped()
{
    static OVERLAPPED overlapped{};
    overlapped.hEvent = GetMonitorDirectoryEvent();
    return overlapped;
}

bool IsPending(const OVERLAPPED& overlapped)
{
    return overlapped.Internal == static_cast<ULONG_PTR>(STATUS_PENDING);
}

} // namespace

CNotifyDirCheck::~CNotifyDirCheck()
{
    if (m_running && m_thread.IsValid())
        Stop();
    std::lock_guard<std::mutex> hold(m_lock);
    CloseFolderLocked();
}

HANDLE CNotifyDirCheck::OpenFolder(const std::wstring& path)
{
    return ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
}

void CNotifyDirCheck::CloseFolderLocked()
{
    if (m_folder == INVALID_HANDLE_VALUE)
        return;
    // A read pending on the folder ends now, so the thread never waits on a closed handle.
    ::CancelIoEx(m_folder, nullptr);
    ::CloseHandle(m_folder);
    m_folder = INVALID_HANDLE_VALUE;
}

void CNotifyDirCheck::SetDirectory(const std::wstring& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_directory = path;
    CloseFolderLocked();
    if (!path.empty() && m_thread.IsValid())
        m_folder = OpenFolder(path);
}

std::wstring CNotifyDirCheck::GetDirectory() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_directory;
}

bool CNotifyDirCheck::Start()
{
    if (m_thread.IsValid())
        return true;
    m_running = true;
    ::ResetEvent(m_stop);
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    if (!nsWin::StartThread(&ThreadEntry, this, m_thread, &m_threadId)) {
        m_running = false;
        return false;
    }
    return true;
}

bool CNotifyDirCheck::HasThreadEnded() const
{
    return m_thread.IsValid() && nsWin::HasThreadEnded(m_thread);
}

void CNotifyDirCheck::Stop()
{
    m_running = false;
    ::SetEvent(m_stop);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        CloseFolderLocked();
    }
    if (m_thread.IsValid())
        ::WaitForSingleObject(m_thread, INFINITE);
    m_thread.Close();
    m_threadId = 0;
}

DWORD WINAPI CNotifyDirCheck::ThreadEntry(void* self)
{
    static_cast<CNotifyDirCheck*>(self)->WatchThread();
    return 0;
}

bool CNotifyDirCheck::OpenForThread()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The user-interface thread may have opened it already, between the start and now.
    if (m_folder == INVALID_HANDLE_VALUE)
        m_folder = OpenFolder(m_directory);
    return m_folder != INVALID_HANDLE_VALUE;
}

bool CNotifyDirCheck::IssueRead(OVERLAPPED& overlapped)
{
    // Under the lock, so the folder cannot be closed between taking its handle and the read.
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_folder == INVALID_HANDLE_VALUE)
        return false;
    return ::ReadDirectoryChangesW(m_folder, m_buffer.data(), kBufferSize, FALSE, kNotifyFilter, nullptr, &overlapped,
                                   nullptr) != FALSE;
}

void CNotifyDirCheck::WatchThread()
{
    if (!OpenForThread())
        return;
    std::memset(m_buffer.data(), 0, m_buffer.size());
    OVERLAPPED& overlapped = SharedOverlapped();
    while (m_running) {
        if (!IssueRead(overlapped)) {
            ::Sleep(2);
            continue;
        }
        const HANDLE waits[2] = {overlapped.hEvent, m_stop.Get()};
        if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            // Stopping: the closed folder ends the read; take its signal so the next read starts clean.
            for (int i = 0; i < 200 && IsPending(overlapped); ++i)
                ::Sleep(5);
            ::WaitForSingleObject(overlapped.hEvent, 0);
            // A read the system never ended may still write into the buffer: it is left to it.
            if (IsPending(overlapped))
                new std::vector<BYTE>(std::move(m_buffer));
            break;
        }
        if (overlapped.Internal != 0) { // the read failed or was cut off by a folder change
            ::Sleep(10);
            continue;
        }
        const DWORD bytes = static_cast<DWORD>(overlapped.InternalHigh);
        const std::vector<SBatch> batches = ReadBatches(m_buffer.data(), bytes, GetDirectory());
        std::memset(m_buffer.data(), 0, m_buffer.size());
        for (const SBatch& batch : batches)
            if (batch.action && m_callback)
                m_callback(batch.action, batch.paths);
        ::Sleep(10);
    }
}

int CNotifyDirCheck::BatchAction(DWORD recordAction)
{
    switch (recordAction) {
    case FILE_ACTION_ADDED:
        return kPathsAdded;
    case FILE_ACTION_REMOVED:
        return kPathsRemoved;
    case FILE_ACTION_MODIFIED:
        return kPathsChanged;
    case FILE_ACTION_RENAMED_OLD_NAME:
    case FILE_ACTION_RENAMED_NEW_NAME:
        return kPathsRenamed;
    default:
        return 0;
    }
}

std::vector<CNotifyDirCheck::SBatch> CNotifyDirCheck::ReadBatches(const BYTE* records, DWORD size,
                                                                  const std::wstring& directory)
{
    std::vector<SBatch> batches;
    const std::wstring prefix = directory.empty() || directory.back() == L'\\' ? directory : directory + L'\\';
    DWORD offset = 0;
    while (records && offset + sizeof(FILE_NOTIFY_INFORMATION) <= size) {
        const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(records + offset);
        // One action for a whole read would hand an added file to the removal of the one before it.
        const int action = BatchAction(record->Action);
        if (batches.empty() || batches.back().action != action)
            batches.push_back(SBatch{action, {}});
        const DWORD nameChars = record->FileNameLength / sizeof(wchar_t);
        const DWORD nameEnd = offset + offsetof(FILE_NOTIFY_INFORMATION, FileName) + record->FileNameLength;
        if (!directory.empty() && record->Action != FILE_ACTION_RENAMED_OLD_NAME && nameEnd <= size)
            batches.back().paths.push_back(
                prefix + std::wstring(record->FileName, nameChars < MAX_PATH ? nameChars : MAX_PATH - 1));
        if (!record->NextEntryOffset)
            break;
        offset += record->NextEntryOffset;
    }
    return batches;
}
