// The shared scroll clock of a window's labels.
#include "skin/LabelScrollClock.h"

#include "skin/AnimatedLabel.h"

#include <algorithm>

namespace nsSkin {

namespace {

constexpr UINT kDrawnLookMilliseconds = USER_TIMER_MINIMUM;
// A paint that never comes (a window of the thread that cannot be drawn) holds the clock this
// many looks at most.
constexpr int kDrawnLooks = 50;

} // namespace

CLabelScrollClock::~CLabelScrollClock()
{
    StopTimers();
}

void CLabelScrollClock::SetHost(HWND host)
{
    if (host == m_host)
        return;
    StopTimers();
    m_host = host;
    UpdateTimer();
}

void CLabelScrollClock::Add(CAnimatedLabel& label)
{
    if (!Holds(label))
        m_labels.push_back({&label, 1});
    UpdateTimer();
}

void CLabelScrollClock::Remove(const CAnimatedLabel& label)
{
    m_labels.erase(std::remove_if(m_labels.begin(), m_labels.end(),
                                  [&](const SScrolling& entry) { return entry.label == &label; }),
                   m_labels.end());
    UpdateTimer();
}

bool CLabelScrollClock::Holds(const CAnimatedLabel& label) const
{
    return std::any_of(m_labels.begin(), m_labels.end(),
                       [&](const SScrolling& entry) { return entry.label == &label; });
}

bool CLabelScrollClock::PaintsDone() const
{
    // No window of the thread waits for its paint: one look, however many labels moved.
    return (HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT) == 0;
}

bool CLabelScrollClock::OnTimer(UINT_PTR id)
{
    if (id == kDrawnTimerId) {
        if (m_drawing && !PaintsDone() && --m_drawnLooksLeft > 0)
            return true;
        if (::IsWindow(m_host))
            ::KillTimer(m_host, kDrawnTimerId);
        m_drawing = false;
        UpdateTimer(); // the next period starts now that the paint is done
        return true;
    }
    if (id != kTimerId)
        return false;
    if (m_ticking && ::IsWindow(m_host))
        ::KillTimer(m_host, kTimerId);
    m_ticking = false;
    // A step moves the text and asks for a redraw; it never adds or removes a label.
    const size_t reach = std::min(m_labels.size(), kLabelsPerTick);
    for (size_t i = 0; i < reach; ++i) {
        if (m_next >= m_labels.size())
            m_next = 0;
        SScrolling& entry = m_labels[m_next++];
        if (--entry.ticksLeft <= 0)
            entry.ticksLeft = std::max(entry.label->StepScroll(), 1);
    }
    m_lastTickReach = reach;
    // The paints come as the queue reaches them, between other messages; a look after them
    // (timers come only when no paint is due) sets the next tick.
    m_drawing = true;
    m_drawnLooksLeft = kDrawnLooks;
    if (!m_host || !::IsWindow(m_host) || !::SetTimer(m_host, kDrawnTimerId, kDrawnLookMilliseconds, nullptr)) {
        m_drawing = false;
        UpdateTimer();
    }
    return true;
}

void CLabelScrollClock::OnHostDestroyed()
{
    m_ticking = false;
    m_drawing = false;
    m_host = nullptr;
}

void CLabelScrollClock::StopTimers()
{
    if (::IsWindow(m_host)) {
        if (m_ticking)
            ::KillTimer(m_host, kTimerId);
        if (m_drawing)
            ::KillTimer(m_host, kDrawnTimerId);
    }
    m_ticking = false;
    m_drawing = false;
}

void CLabelScrollClock::UpdateTimer()
{
    const bool wanted = !m_labels.empty() && m_host && ::IsWindow(m_host);
    if (!wanted) {
        StopTimers();
        return;
    }
    if (m_ticking || m_drawing)
        return; // a tick is set, or will be once the last one's labels are drawn
    m_ticking = ::SetTimer(m_host, kTimerId, kTickMilliseconds, nullptr) != 0;
}

} // namespace nsSkin
