// One window timer that moves every scrolling label of a window. A timer per label made a window
// with many long texts receive a tick every few milliseconds, so its queue never emptied; with
// one clock the window gets one tick per period and each label waits its own number of ticks.
// A tick reaches a bounded number of labels, the next ones in turn, so that its steps and the
// paints they ask for stay short however many labels scroll (they then move more slowly). The
// period starts again only once the labels a tick moved are drawn: a paint that takes longer than
// the period slows the labels and never leaves a tick due behind it, so the window's queue
// empties between ticks.
#pragma once

#include <windows.h>

#include <vector>

namespace nsSkin {

class CAnimatedLabel;

class CLabelScrollClock {
public:
    // Timers of the host window; no skinned window uses these ids for its own timers.
    static constexpr UINT_PTR kTimerId = 0x4C53;
    // Looks, after a tick, whether the labels it moved are drawn (timers come after paints).
    static constexpr UINT_PTR kDrawnTimerId = 0x4C54;
    static constexpr UINT kTickMilliseconds = 150;
    // Labels one tick reaches at most.
    static constexpr size_t kLabelsPerTick = 128;

    CLabelScrollClock() = default;
    ~CLabelScrollClock();
    CLabelScrollClock(const CLabelScrollClock&) = delete;
    CLabelScrollClock& operator=(const CLabelScrollClock&) = delete;

    // The window whose timer ticks; labels added before it is set start ticking once it is.
    void SetHost(HWND host);
    // The label scrolls from the next tick on; added twice it still moves once per tick.
    void Add(CAnimatedLabel& label);
    void Remove(const CAnimatedLabel& label);
    bool Holds(const CAnimatedLabel& label) const;
    // The host's WM_TIMER: true when the id was one of this clock's. A tick moves every label
    // whose wait is over one step; the next tick is set once they are drawn.
    bool OnTimer(UINT_PTR id);
    // The host window is going: its timers go with it.
    void OnHostDestroyed();

    size_t GetLabelCount() const { return m_labels.size(); }
    // Labels the last tick reached.
    size_t GetLastTickReach() const { return m_lastTickReach; }
    // A tick is set: it will come (not while the labels of the last one are still to be drawn).
    bool IsTicking() const { return m_ticking; }

private:
    struct SScrolling {
        CAnimatedLabel* label;
        int ticksLeft;
    };
    void UpdateTimer();
    void StopTimers();
    bool PaintsDone() const;

    HWND m_host = nullptr;
    bool m_ticking = false; // the tick timer is set
    bool m_drawing = false; // the labels of the last tick are still to be drawn
    int m_drawnLooksLeft = 0;
    std::vector<SScrolling> m_labels;
    size_t m_next = 0; // the label the next tick reaches first
    size_t m_lastTickReach = 0;
};

} // namespace nsSkin
