// Painting of a skin dialog: the frame or the background picture, and the texts it draws itself.
#include "skin/SkinDialog.h"

#include "classlib/DC.h"
#include "skin/SkinBitmaps.h"

namespace nsSkin {

void CSkinDialog::OnPaint()
{
    // Everything is drawn in WM_ERASEBKGND and by the controls; this only validates.
    CPaintDC dc(m_hWnd);
}

void CSkinDialog::GetSkinClientRect(RECT* rect) const
{
    if (!rect)
        return;
    *rect = GetClientRect();
    if (m_windowType == 0) {
        rect->left += m_frame.Left();
        rect->top += m_frame.Top();
        rect->right -= m_frame.Right();
        rect->bottom -= m_frame.Bottom();
    }
}

void CSkinDialog::DrawFrame(HDC dc)
{
    const RECT window = GetWindowRect();
    if (dc) {
        m_frame.Draw(dc, window.right - window.left, window.bottom - window.top, m_otherColor);
        return;
    }
    CWindowAreaDC own(m_hWnd);
    m_frame.Draw(own, window.right - window.left, window.bottom - window.top, m_otherColor);
}

BOOL CSkinDialog::OnEraseBkgnd(HDC dc)
{
    if (m_windowType == 1) {
        const RECT client = GetClientRect();
        DrawBitmap(dc, m_noAdvancedPanel.IsValid() ? m_noAdvancedPanel.Get() : m_main.Get(), client, false);
        PaintStrings(dc, false);
        return TRUE;
    }
    if (m_main.IsValid()) {
        DrawFrame(dc);
    } else {
        const RECT window = GetWindowRect();
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        CMemDC memory(dc);
        CBitmap canvas;
        if (memory.IsValid() && canvas.CreateCompatibleBitmap(dc, width, height)) {
            memory.SelectObject(canvas);
            memory.FillSolidRect(RECT{0, 0, width, height}, m_bkColor);
            ::BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        }
    }
    PaintStrings(dc, true);
    return TRUE;
}

void CSkinDialog::PaintStrings(HDC dc, bool framed)
{
    for (const auto& entry : m_strings) {
        const int width = entry->rect.right - entry->rect.left;
        const int height = entry->rect.bottom - entry->rect.top;
        if (!framed || !entry->background.IsValid()) {
            CDC target(dc);
            target.SelectObject(entry->font);
            target.SetTextColor(entry->color);
            target.SetBkMode(TRANSPARENT);
            RECT rect = entry->rect;
            target.DrawText(entry->text, rect, static_cast<UINT>(entry->format));
            continue;
        }
        // The text goes on a copy of the stored piece, so a changed text never lies over the old.
        CMemDC source(dc);
        CMemDC canvas(dc);
        CBitmap copy;
        if (!source.IsValid() || !canvas.IsValid() || !copy.CreateCompatibleBitmap(dc, width, height))
            continue;
        source.SelectObject(entry->background);
        canvas.SelectObject(copy);
        canvas.BitBlt(0, 0, width, height, source, 0, 0);
        canvas.SelectObject(entry->font);
        canvas.SetTextColor(entry->color);
        canvas.SetBkMode(TRANSPARENT);
        RECT rect{0, 0, width, height};
        canvas.DrawText(entry->text, rect, static_cast<UINT>(entry->format));
        ::BitBlt(dc, entry->rect.left, entry->rect.top, width, height, canvas, 0, 0, SRCCOPY);
    }
}

} // namespace nsSkin
