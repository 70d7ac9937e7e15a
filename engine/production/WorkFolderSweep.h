// The work folder of a production, emptied for the next run at once: what it holds is moved
// aside in one step and deleted a few files at a time on a thread of its own. Deleting the
// thousands of frames of the last run in one go held up the start by seconds and crowded out
// the windows of the program while it ran.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class CWorkFolderSweeper {
public:
    explicit CWorkFolderSweeper(std::wstring folder);
    // Stops sweeping; what is still set aside is swept by the next Empty, of this or a later run.
    ~CWorkFolderSweeper();
    CWorkFolderSweeper(const CWorkFolderSweeper&) = delete;
    CWorkFolderSweeper& operator=(const CWorkFolderSweeper&) = delete;

    // The folder exists and is empty when this returns; its old contents go beside it.
    void Empty();
    // True while folders set aside are still being deleted.
    bool IsSweeping() const { return m_sweeping; }
    // The pattern of the folders set aside ("<folder>.*.old").
    std::wstring AsidePattern() const { return m_folder + L".*.old"; }

private:
    void Sweep();
    bool DeletePaced(const std::wstring& folder, int& deleted);

    std::wstring m_folder;
    std::mutex m_lock;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sweeping{false};
    bool m_more = false; // under the lock: a folder was set aside since the sweep looked
    unsigned m_number = 0;
};
