// A thread driven by thread messages. Its queue exists before Start returns, so nothing posted
// right after the start is lost; Stop posts WM_QUIT and waits for the thread to end.
#pragma once

#include "common/Handle.h"

#include <windows.h>

#include <functional>

class CMessageThread {
public:
    CMessageThread() = default;
    ~CMessageThread() { Stop(); }
    CMessageThread(const CMessageThread&) = delete;
    CMessageThread& operator=(const CMessageThread&) = delete;

    // `loop` runs on the new thread once its queue exists and returns at WM_QUIT.
    bool Start(std::function<void()> loop);
    // Waits as long as the loop needs to see WM_QUIT: a thread is never killed mid-call.
    void Stop();
    bool IsRunning() const;
    DWORD GetId() const { return m_id; }
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return m_id && PostThreadMessageW(m_id, message, wParam, lParam) != FALSE;
    }

private:
    static DWORD WINAPI Body(void* self);

    std::function<void()> m_loop;
    nsWin::CHandle m_thread;
    nsWin::CHandle m_ready;
    DWORD m_id = 0;
};
