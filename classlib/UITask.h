// The one way for worker threads to hand work to the user-interface thread: tasks are queued and
// run by a message-only window on the thread that started the queue. A post before start-up is
// refused and reported on the debug output; a post after shutdown is dropped.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

class CUITaskQueue {
public:
    CUITaskQueue() = default;
    ~CUITaskQueue() { Stop(); }
    CUITaskQueue(const CUITaskQueue&) = delete;
    CUITaskQueue& operator=(const CUITaskQueue&) = delete;

    // On the user-interface thread. False when already started or stopped, or without a window.
    bool Start();
    // From any thread. True when the task was queued; it then runs on the user-interface thread.
    bool Post(std::function<void()> task);
    // On the user-interface thread: tasks not yet run are discarded, later posts dropped.
    void Stop();
    bool IsRunning() const;

private:
    enum class State { NotStarted, Running, Stopped };
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunPending();

    mutable std::mutex m_lock;
    State m_state = State::NotStarted;
    HWND m_window = nullptr;
    std::deque<std::function<void()>> m_tasks;
};

// The program's queue (started by the shell when its user interface starts).
CUITaskQueue& GetUITaskQueue();
