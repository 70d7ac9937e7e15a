// The owner-drawn text label of the skin: a background picture part and a text that scrolls as a
// marquee, one character per tick, when it is wider than the label.
#pragma once

#include "skin/BitmapButton.h"

#include <string>

namespace nsSkin {

class CAnimatedLabel : public CBitmapBtn {
public:
    static constexpr UINT_PTR kScrollTimer = 1;
    static constexpr UINT kScrollMilliseconds = 150;

    void SetText(const std::wstring& text);
    void SetFont(const CSkinFontKey& key) { m_fontKey = key; }
    void SetScrolling(BOOL scrolling) { m_scrollingAllowed = scrolling; }
    void DrawItem(DRAWITEMSTRUCT* item) override;

    std::wstring m_text;
    HBITMAP m_background = nullptr; // borrowed
    RECT m_backgroundSource{};
    int m_scrollOffset = 0;
    int m_visibleCharacters = 0;
    BOOL m_scrollingAllowed = TRUE;
    BOOL m_timerRunning = FALSE;

protected:
    void OnTimer(UINT_PTR id) override;
    void UpdateScrolling();
};

} // namespace nsSkin
