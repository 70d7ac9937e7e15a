// The animated label: marquee scrolling and drawing.
#include "skin/AnimatedLabel.h"

#include "classlib/DC.h"
#include "common/Gdi.h"

#include <algorithm>

namespace nsSkin {

namespace {

// Draws a label's text and moves it along as a marquee when it does not fit. SetText measures the
// text and joins the scroll clock if it is too wide; StepScroll then advances m_scrollOffset and
// repaints, and DrawItem starts the text at that offset. Offsets count UTF-16 units, so a
// surrogate pair is stepped over as one character of two units. The label leaves its clock when
// its window or the object is destroyed, so the clock must still exist then.
int FirstCharacterUnits(const std::wstring& text)
{
    if (text.empty())
        return 0;
    return (text.size() > 1 && IS_HIGH_SURROGATE(text[0]) && IS_LOW_SURROGATE(text[1])) ? 2 : 1;
}

} // namespace

CAnimatedLabel::~CAnimatedLabel()
{
    LeaveClock();
}

void CAnimatedLabel::OnDestroy()
{
    LeaveClock();
    CBitmapBtn::OnDestroy();
}

void CAnimatedLabel::LeaveClock()
{
    if (m_clock)
        m_clock->Remove(*this);
    m_timerRunning = FALSE;
}

void CAnimatedLabel::SetText(const std::wstring& text)
{
    SetWindowText(text);
    m_text = text;
    UpdateScrolling();
}

void CAnimatedLabel::UpdateScrolling()
{
    LeaveClock();
    // The count is put above the text's length, at 1048576 or more, so DrawItem takes neither its
    // repeat nor its ellipsis branch.
    if (!m_scrollingAllowed) {
        // A label that never scrolls shows its whole text in the skin's format.
        m_visibleCharacters = std::max(static_cast<int>(m_text.size()) + 1, 1 << 20);
        m_scrollOffset = 0;
        Invalidate(FALSE);
        return;
    }
    const RECT client = GetClientRect();
    SIZE letter{};
    SIZE whole{};
    {
        CClientDC dc(m_hWnd);
        // Measured in the font DrawItem uses, or the widths would not match what is drawn.
        CFont* font = GetSkinFont(m_fontKey);
        if (font && font->IsValid())
            dc.SelectObject(font->Get());
        letter = dc.GetTextExtent(L"W");
        whole = dc.GetTextExtent(m_text);
    }
    // A rough count based on the wide letter W, doubled to leave room for narrower ones: a width
    // of 100 and a W of 10 give 20.
    m_visibleCharacters = letter.cx > 0 ? 2 * client.right / letter.cx : 0;
    if (client.right < whole.cx && m_clock) {
        m_clock->Add(*this);
        m_timerRunning = TRUE;
    }
    m_scrollOffset = 0;
    Invalidate(FALSE);
}

int CAnimatedLabel::StepScroll()
{
    if (!m_scrollingAllowed)
        return 1;
    const int length = static_cast<int>(m_text.size());
    const std::wstring rest = m_scrollOffset < length ? m_text.substr(m_scrollOffset) : std::wstring();
    const int units = FirstCharacterUnits(rest);
    // At the end of the text one more step wraps round: "ab" runs through offsets 0, 1, 2 and back
    // to 0.
    m_scrollOffset += rest.empty() ? 1 : units;
    if (m_scrollOffset > length)
        m_scrollOffset = 0;
    Invalidate(FALSE);
    return std::max(units, 1);
}

void CAnimatedLabel::DrawItem(DRAWITEMSTRUCT* item)
{
    const HDC dc = item->hDC;
    const RECT client = GetClientRect();
    if (m_background) {
        nsWin::CMemoryDC source(dc);
        nsWin::CScopedSelect select(source.Get(), m_background);
        BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), m_backgroundSource.left, m_backgroundSource.top,
               SRCCOPY);
    }
    const int length = static_cast<int>(m_text.size());
    std::wstring shown = m_scrollOffset < length ? m_text.substr(m_scrollOffset) : std::wstring();
    UINT flags = m_textFormat;
    if (m_visibleCharacters < length) {
        // The text is repeated to fill the gap behind its end: "ABCDE" at offset 3 with 4 visible
        // becomes "DEABCDE".
        while (static_cast<int>(shown.size()) < m_visibleCharacters && length > 0)
            shown += m_text;
        flags = DT_VCENTER;
    }
    if (m_textFormat & DT_WORDBREAK) {
        if (m_textFormat & DT_RIGHT)
            flags = DT_WORDBREAK | DT_RIGHT;
        else if (m_textFormat & 0x800000)
            flags = DT_WORDBREAK;
        else
            flags = DT_WORDBREAK | DT_CENTER;
    }
    // DT_SINGLELINE would ignore line breaks, so it is dropped here for text that has one.
    if (m_text.find(L'\n') != std::wstring::npos)
        flags = (flags & ~DT_SINGLELINE) | DT_WORDBREAK;
    if (length >= m_visibleCharacters) {
        if (m_textFormat & DT_PATH_ELLIPSIS)
            flags |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
        else if (m_textFormat & DT_END_ELLIPSIS)
            flags |= DT_END_ELLIPSIS | DT_SINGLELINE;
    } else {
        // With DT_CALCRECT, DrawTextW would measure and draw nothing.
        flags &= ~DT_CALCRECT;
    }
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    CFont* font = GetSkinFont(m_fontKey);
    if (font && font->IsValid())
        SelectObject(dc, font->Get());
    SetTextColor(dc, m_textColors[kNormal]);
    RECT rect = client;
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &rect, flags);
    RestoreDC(dc, saved);
}

} // namespace nsSkin
