// The shared scroll clock of a window's labels.
#include "skin/LabelScrollClock.h"

#include "skin/AnimatedLabel.h"

#include <algorithm>

namespace nsSkin {

CLabelScrollClock::~CLabelScrollClock()
{
    StopTimer();
}

void CLabelScrollClock::SetHost(HWND host)
{
    if (host == m_host)
        return;
    StopTimer();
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

bool CLabelScrollClock::OnTimer(UINT_PTR id)
{
    if (id != kTimerId)
        return false;
    if (m_inTick)
        return true; // a paint that pumps messages: this tick is not over yet
    m_inTick = true;
    StopTimer();
    // A step moves the text and asks for a redraw; it never adds or removes a label.
    const size_t reach = std::min(m_labels.size(), kLabelsPerTick);
    std::vector<HWND> moved;
    moved.reserve(reach);
    for (size_t i = 0; i < reach; ++i) {
        if (m_next >= m_labels.size())
            m_next = 0;
        SScrolling& entry = m_labels[m_next++];
        if (--entry.ticksLeft <= 0) {
            entry.ticksLeft = std::max(entry.label->StepScroll(), 1);
            moved.push_back(entry.label->m_hWnd);
        }
    }
    m_lastTickReach = reach;
    // Drawn now, not when the queue comes to them: the next period starts after the paint.
    for (HWND label : moved)
        if (::IsWindow(label))
            ::UpdateWindow(label);
    m_inTick = false;
    UpdateTimer();
    return true;
}

void CLabelScrollClock::OnHostDestroyed()
{
    m_ticking = false;
    m_host = nullptr;
}

void CLabelScrollClock::StopTimer()
{
    if (m_ticking && ::IsWindow(m_host))
        ::KillTimer(m_host, kTimerId);
    m_ticking = false;
}

void CLabelScrollClock::UpdateTimer()
{
    if (m_inTick)
        return;
    const bool wanted = !m_labels.empty() && m_host && ::IsWindow(m_host);
    if (wanted == m_ticking)
        return;
    if (wanted)
        m_ticking = ::SetTimer(m_host, kTimerId, kTickMilliseconds, nullptr) != 0;
    else
        StopTimer();
}

} // namespace nsSkin
