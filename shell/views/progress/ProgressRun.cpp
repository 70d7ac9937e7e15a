// The shared state of a progress window and its worker.
#include "shell/views/progress/ProgressRun.h"

#include "classlib/UITask.h"

// Carries a worker's percentages and its end to a window on another thread. A percentage passes
// the repeat filter, then waits in the queue with the generation it was reported under, and is
// shown only if that generation still stands; the end travels as a window message. Begin opens a
// run and Detach closes it. The run's flags and the state read by queued tasks have separate
// locks, taken one after the other and never nested.
bool CProgressFilter::Accept(int percent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_firstSeen) {
        m_firstSeen = true;
        m_lastShown = percent;
        return false;
    }
    // After a first report of 0, the reports 1, 1, 101, 2 let through 1 and 2.
    if (percent == m_lastShown || percent > 100)
        return false;
    m_lastShown = percent;
    return true;
}

int CProgressFilter::GetLastShown() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastShown;
}

CProgressFilter& GetProgressFilter()
{
    static CProgressFilter filter;
    return filter;
}

CProgressRun::CProgressRun(CUITaskQueue& queue, CProgressFilter& filter, ShowProgress show)
    : m_queue(queue), m_filter(filter), m_shown(std::make_shared<SShow>())
{
    m_shown->show = std::move(show);
}

CProgressRun::~CProgressRun()
{
    Detach();
}

void CProgressRun::Begin(HWND window, const std::function<bool()>& start, const std::wstring& startFailure)
{
    {
        std::lock_guard<std::mutex> shownGuard(m_shown->lock);
        ++m_shown->generation;
        m_shown->attached = true;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_window = window;
        m_cancelled = false;
        m_done = false;
        m_ended = false;
        m_endPosted = false;
        m_failed = false;
        m_text.clear();
    }
    // No lock is held here, so the work may report, or even end, from inside start.
    if (start && !start())
        ReportEnd(true, startFailure);
}

void CProgressRun::Detach()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_window = nullptr;
    }
    std::lock_guard<std::mutex> guard(m_shown->lock);
    // A percentage queued under generation 1 is dropped once this makes it 2, and still after the
    // next Begin makes it 3.
    ++m_shown->generation;
    m_shown->attached = false;
}

void CProgressRun::ReportProgress(int percent)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_window || m_ended)
            return;
    }
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(m_shown->lock);
        generation = m_shown->generation;
    }
    if (!m_filter.Accept(percent))
        return;
    std::weak_ptr<SShow> weak = m_shown;
    m_queue.Post([weak, generation, percent] {
        const std::shared_ptr<SShow> shown = weak.lock();
        if (!shown)
            return; // the run object is gone
        {
            std::lock_guard<std::mutex> guard(shown->lock);
            if (generation != shown->generation || !shown->attached)
                return; // the window of that run is gone
        }
        // Called with the lock released, so show may itself call Detach.
        if (shown->show)
            shown->show(percent);
    });
}

void CProgressRun::ReportEnd(bool failed, const std::wstring& text)
{
    // Comes before the lock and before m_ended is set: ReportProgress takes the same non-recursive
    // mutex and drops what follows the end.
    if (!failed)
        ReportProgress(100);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_ended)
        return;
    m_ended = true;
    m_failed = failed;
    m_text = text;
    PostEnd();
}

void CProgressRun::PostEnd()
{
    if (!m_window || m_endPosted)
        return;
    // Posting does not wait for the window to handle the message, so m_lock can stay held.
    if (PostMessageW(m_window, kProgressEnd, m_failed ? static_cast<WPARAM>(-1) : 0, 0))
        m_endPosted = true;
}

// Only raises a flag for the worker to poll; the run still ends through ReportEnd.
void CProgressRun::Cancel()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cancelled = true;
}

bool CProgressRun::IsCancelled() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cancelled;
}

bool CProgressRun::IsDone() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_done;
}

bool CProgressRun::TakeEnd(std::wstring& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_done = true;
    text = m_text;
    return m_failed;
}
