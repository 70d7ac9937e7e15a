// What one play shares between the player object and its reader thread. The thread holds its own
// reference, so a run the player lets go of ends on its own without touching freed memory.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "classlib/UITask.h"
#include "common/Handle.h"

class CMPlayer;

namespace nsPreview {

struct SPlayerRun {
    unsigned id = 0;
    std::wstring commandLine;
    std::wstring mediaPath;
    std::atomic<bool> quit{false};       // Stop asked for the end
    std::atomic<bool> destroying{false}; // the player is being destroyed: no stop report
    std::atomic<int> commandsSent{0};

    // Hands a report to the player on the user-interface thread; false once the player let go.
    bool Report(std::function<void(CMPlayer&)> report);
    // The player lets go: no report of this run reaches it any more.
    void Disconnect();
    // The player process, for an end without waiting for the thread.
    void SetProcess(HANDLE process);
    void TerminateProcess();

    std::mutex lock;
    CUITaskQueue* queue = nullptr; // guarded by lock
    CMPlayer* owner = nullptr;     // only used inside tasks, on the user-interface thread
    nsWin::CHandle process;        // guarded by lock; a duplicate of the child's handle
};

} // namespace nsPreview
