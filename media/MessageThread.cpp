#include "media/MessageThread.h"

#include "common/Thread.h"

bool CMessageThread::Start(std::function<void()> loop)
{
    if (IsRunning())
        return false;
    m_thread.Close();
    m_loop = std::move(loop);
    m_ready.Attach(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_ready.IsValid() || !nsWin::StartThread(&CMessageThread::Body, this, m_thread, &m_id)) {
        m_id = 0;
        return false;
    }
    const HANDLE waits[2] = {m_ready.Get(), m_thread.Get()};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return true;
}

DWORD WINAPI CMessageThread::Body(void* self)
{
    auto* thread = static_cast<CMessageThread*>(self);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // makes the queue
    SetEvent(thread->m_ready);
    thread->m_loop();
    return 0;
}

void CMessageThread::Stop()
{
    if (!m_thread.IsValid())
        return;
    if (!nsWin::HasThreadEnded(m_thread))
        PostThreadMessageW(m_id, WM_QUIT, 0, 0);
    WaitForSingleObject(m_thread, INFINITE);
    m_thread.Close();
    m_id = 0;
}

bool CMessageThread::IsRunning() const
{
    return !nsWin::HasThreadEnded(m_thread);
}
