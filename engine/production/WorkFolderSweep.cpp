/*
 * Empties a folder by renaming it to a sibling with a unique name and creating it anew, while a
 * background thread deletes the siblings. Empty works on the caller's thread and leaves its
 * request in m_more; Sweep takes the request, lists the siblings, deletes them and looks again
 * until no new request has come. Both decide under m_lock whether the thread still takes requests,
 * so a second Empty during a sweep needs no second thread. The destructor sets m_stop, which
 * DeletePaced reads before each entry, and then waits for the thread.
 */
#include "engine/production/WorkFolderSweep.h"

#include <windows.h>

#include <vector>

#include "common/FileSystem.h"

namespace {

// Deletions between two short pauses: the file system serves the windows in between.
constexpr int kDeletionsPerPause = 10;
constexpr DWORD kPauseMs = 10;

// Keeps the separator, so a found name can be appended as it is: "C:\a\work" gives "C:\a\".
std::wstring ParentOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

CWorkFolderSweeper::CWorkFolderSweeper(std::wstring folder) : m_folder(std::move(folder)) {}

CWorkFolderSweeper::~CWorkFolderSweeper()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CWorkFolderSweeper::Empty()
{
    // The counter keeps two names apart when one process calls twice within the same tick. The
    // name must keep matching AsidePattern, or Sweep would not find the folder.
    const std::wstring aside = m_folder + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                               std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++m_number) + L".old";
    const DWORD attributes = ::GetFileAttributesW(m_folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !::MoveFileExW(m_folder.c_str(), aside.c_str(), 0))
        nsWin::DeleteFolderContents(m_folder); // a file in it is held open: emptied in place, as before
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    std::lock_guard<std::mutex> hold(m_lock);
    m_more = true;
    if (m_sweeping)
        return;
    // Waiting with the lock held cannot block for good: the thread cleared m_sweeping under this
    // lock and does not take it again. Assigning to a thread that is still joinable would end the
    // program.
    if (m_thread.joinable())
        m_thread.join(); // it has ended: m_sweeping is cleared only on its way out
    m_sweeping = true;
    m_thread = std::thread([this] { Sweep(); });
}

void CWorkFolderSweeper::Sweep()
{
    int deleted = 0;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_more || m_stop) {
                m_sweeping = false;
                return;
            }
            // Cleared before the listing, so a folder set aside from here on causes another pass.
            // A folder that cannot be deleted causes none, which keeps the loop from running
            // forever.
            m_more = false;
        }
        std::vector<std::wstring> folders;
        WIN32_FIND_DATAW entry{};
        const HANDLE find = ::FindFirstFileW(AsidePattern().c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    folders.push_back(ParentOf(m_folder) + entry.cFileName);
            while (::FindNextFileW(find, &entry));
            ::FindClose(find);
        }
        for (const std::wstring& folder : folders)
            if (DeletePaced(folder, deleted))
                ::RemoveDirectoryW(folder.c_str());
    }
}

// False when asked to stop on the way.
bool CWorkFolderSweeper::DeletePaced(const std::wstring& folder, int& deleted)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return true;
    bool whole = true;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        // The false result passes up through the nested calls, so no caller tries to remove a
        // folder that still has contents.
        if (m_stop) {
            whole = false;
            break;
        }
        const std::wstring path = folder + L"\\" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (DeletePaced(path, deleted))
                ::RemoveDirectoryW(path.c_str());
        } else {
            // DeleteFileW refuses a file that is marked read-only.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(path.c_str());
        }
        // The count is shared by all nested calls of a sweep and includes subfolders, so many
        // small folders are paced as well.
        if (++deleted % kDeletionsPerPause == 0)
            ::Sleep(kPauseMs);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return whole;
}
