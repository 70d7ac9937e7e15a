// The shared scroll clock of a window's labels.
#include "skin/LabelScrollClock.h"

#include "skin/AnimatedLabel.h"

#include <algorithm>

namespace nsSkin {

CLabelScrollClock::~CLabelScrollClock()
{
    if (m_ticking && ::IsWindow(m_host))
        ::KillTimer(m_host, kTimerId);
}

void CLabelScrollClock::SetHost(HWND host)
{
    if (host == m_host)
        return;
    if (m_ticking && ::IsWindow(m_host))
        ::KillTimer(m_host, kTimerId);
    m_ticking = false;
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
    return true;
}

void CLabelScrollClock::OnHostDestroyed()
{
    m_ticking = false;
    m_host = nullptr;
}

void CLabelScrollClock::UpdateTimer()
{
    const bool wanted = !m_labels.empty() && m_host && ::IsWindow(m_host);
    if (wanted == m_ticking)
        return;
    if (wanted)
        m_ticking = ::SetTimer(m_host, kTimerId, kTickMilliseconds, nullptr) != 0;
    else {
        if (::IsWindow(m_host))
            ::KillTimer(m_host, kTimerId);
        m_ticking = false;
    }
}

} // namespace nsSkin
