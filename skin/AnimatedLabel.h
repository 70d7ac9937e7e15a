// The owner-drawn text label of the skin: a background picture part and a text that scrolls as a
// marquee, one character per tick of its window's scroll clock, when it is wider than the label.
#pragma once

#include "skin/BitmapButton.h"
#include "skin/LabelScrollClock.h"

#include <string>

namespace nsSkin {

class CAnimatedLabel : public CBitmapBtn {
public:
    ~CAnimatedLabel() override;

    // The clock of the label's window (not owned, outlives the label); without one the text
    // stands still.
    void SetScrollClock(CLabelScrollClock* clock) { m_clock = clock; }
    void SetText(const std::wstring& text);
    void SetFont(const CSkinFontKey& key) { m_fontKey = key; }
    void SetScrolling(BOOL scrolling) { m_scrollingAllowed = scrolling; }
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // One tick of the marquee: the text moves by one character; gives the ticks to wait before
    // the next step (a character of two UTF-16 units waits two).
    int StepScroll();

    std::wstring m_text;
    HBITMAP m_background = nullptr; // borrowed
    RECT m_backgroundSource{};
    int m_scrollOffset = 0;
    int m_visibleCharacters = 0;
    BOOL m_scrollingAllowed = TRUE;
    BOOL m_timerRunning = FALSE; // on the clock

protected:
    void OnDestroy() override;
    void UpdateScrolling();

private:
    void LeaveClock();

    CLabelScrollClock* m_clock = nullptr;
};

} // namespace nsSkin
