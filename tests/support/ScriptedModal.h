// A modal loop on the test's thread (a dialog, an editor, a system file dialog) played by a
// script on another thread, as a user plays it. A script that misses its window, or a click
// that is lost, must fail the test rather than leave the modal loop waiting for ever.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "common/Handle.h"
#include "tests/support/Waits.h"

namespace testsupport {

// Runs `modal` here while `script` runs on a thread of its own. Once the script has returned,
// the modal loop has `graceMs` to end; one still open then is ended by a quit message (every
// modal loop ends on one) and `leftOpen` is set. The quit is taken off the queue afterwards.
template <class Result>
Result RunScriptedModal(const std::function<Result()>& modal, const std::function<void()>& script, bool& leftOpen,
                        DWORD graceMs = kPatientWaitMs)
{
    nsWin::CHandle modalEnded(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const DWORD modalThread = GetCurrentThreadId();
    std::atomic<bool> quitPosted{false};
    std::thread user([&] {
        script();
        if (WaitForSingleObject(modalEnded.Get(), graceMs) == WAIT_TIMEOUT) {
            quitPosted = true;
            PostThreadMessageW(modalThread, WM_QUIT, 0, 0);
        }
    });
    const Result result = modal();
    SetEvent(modalEnded.Get());
    user.join();
    leftOpen = quitPosted.load();
    if (leftOpen) {
        // A modal loop that ended on the quit passes it on: it must not end the next one.
        MSG message{};
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    return result;
}

} // namespace testsupport
