// Tasks posted to the user-interface thread.
#include "classlib/UITask.h"

#include "classlib/Wnd.h"

namespace {

constexpr UINT kRunTasks = WM_APP + 1;
const wchar_t kClassName[] = L"VostrelUITaskWindow";

} // namespace

bool CUITaskQueue::Start()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_state != State::NotStarted)
            return false;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetLibraryInstance();
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    HWND window =
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetLibraryInstance(), nullptr);
    if (!window)
        return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    std::lock_guard<std::mutex> guard(m_lock);
    m_window = window;
    m_state = State::Running;
    return true;
}

bool CUITaskQueue::Post(std::function<void()> task)
{
    if (!task)
        return false;
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_state == State::NotStarted) {
        guard.unlock();
        OutputDebugStringW(L"Vostrel: a task was posted to the user-interface thread before it started\n");
        return false;
    }
    if (m_state == State::Stopped)
        return false; // shutting down: dropped
    const bool wake = m_tasks.empty();
    m_tasks.push_back(std::move(task));
    if (wake)
        PostMessageW(m_window, kRunTasks, 0, 0);
    return true;
}

void CUITaskQueue::Stop()
{
    std::deque<std::function<void()>> discarded;
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_state != State::Running) {
            m_state = State::Stopped;
            return;
        }
        m_state = State::Stopped;
        discarded.swap(m_tasks);
        window = m_window;
        m_window = nullptr;
    }
    if (window)
        DestroyWindow(window);
    // `discarded` frees the tasks outside the lock (their captures may post again)
}

bool CUITaskQueue::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state == State::Running;
}

// Only the tasks that waited when the message came: one a task posts runs at a later message, so
// that work done in a chain of tasks lets the thread take other messages between its steps.
void CUITaskQueue::RunPending()
{
    size_t waiting = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        waiting = m_tasks.size();
    }
    for (; waiting > 0; --waiting) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_state != State::Running || m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        try {
            task();
        } catch (...) {
            OutputDebugStringW(L"Vostrel: a user-interface task threw an exception\n");
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state == State::Running && !m_tasks.empty())
        PostMessageW(m_window, kRunTasks, 0, 0);
}

LRESULT CALLBACK CUITaskQueue::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunTasks) {
        if (auto* queue = reinterpret_cast<CUITaskQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            queue->RunPending();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

CUITaskQueue& GetUITaskQueue()
{
    static CUITaskQueue queue;
    return queue;
}
