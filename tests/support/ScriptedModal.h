// A modal loop on the test's thread (a dialog, an editor, a system file dialog, a menu) played
// by a script on another thread, as a user plays it. A script that misses its window, or a click
// that is lost, must fail the test rather than leave the modal loop waiting for ever.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "common/Handle.h"
#include "tests/support/Waits.h"

namespace testsupport {

// Starts the script on a thread of its own; made on the thread that then runs the modal loop.
// Once the script has returned, the loop has `graceMs` to end; one still open then is ended by a
// quit message (every modal loop ends on one).
class CScriptedUser {
public:
    explicit CScriptedUser(std::function<void()> script, DWORD graceMs = kPatientWaitMs)
        : m_modalEnded(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_modalThread(GetCurrentThreadId())
    {
        m_thread = std::thread([this, script = std::move(script), graceMs] {
            script();
            if (WaitForSingleObject(m_modalEnded.Get(), graceMs) == WAIT_TIMEOUT) {
                m_quitPosted = true;
                PostThreadMessageW(m_modalThread, WM_QUIT, 0, 0);
            }
        });
    }
    ~CScriptedUser()
    {
        if (m_thread.joinable())
            Join();
    }
    CScriptedUser(const CScriptedUser&) = delete;
    CScriptedUser& operator=(const CScriptedUser&) = delete;

    // After the modal loop: waits for the script; true when the loop had to be ended by the quit
    // (which is then taken off the queue, so that it does not end the next loop).
    bool Join()
    {
        SetEvent(m_modalEnded.Get());
        m_thread.join();
        if (!m_quitPosted)
            return false;
        MSG message{};
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        return true;
    }

private:
    nsWin::CHandle m_modalEnded;
    DWORD m_modalThread;
    std::atomic<bool> m_quitPosted{false};
    std::thread m_thread;
};

// Runs `modal` here while `script` plays the user; `leftOpen` says whether the loop had to be
// ended by the quit.
template <class Result>
Result RunScriptedModal(const std::function<Result()>& modal, std::function<void()> script, bool& leftOpen,
                        DWORD graceMs = kPatientWaitMs)
{
    CScriptedUser user(std::move(script), graceMs);
    const Result result = modal();
    leftOpen = user.Join();
    return result;
}

} // namespace testsupport
