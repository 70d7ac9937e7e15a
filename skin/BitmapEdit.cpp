// The skin edit: background copy, text colour and its own tooltip.
#include "skin/BitmapEdit.h"

#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"

namespace nsSkin {

void CBitmapEdit::SetBackground(RECT part, CBitmap* source)
{
    if (source && source->IsValid()) {
        const nsWin::CWindowDC screen(nullptr);
        HBITMAP copy = nullptr;
        // A copy that was made is used even when the call reports failure. The source stays the
        // caller's.
        if (CopyBitmapPart(screen, &copy, source->Get(), &part) || copy) {
            CBitmap bitmap;
            bitmap.Attach(copy);
            // The handle is detached from the local object on success, so the edit keeps the copy
            // after this scope ends.
            SetBackgroundBitmap(&bitmap);
        }
    }
    // Windows caches the frame, so dropping the border shows only with SWP_FRAMECHANGED.
    if (m_hWnd)
        ModifyStyle(WS_BORDER | WS_TABSTOP, 0, SWP_FRAMECHANGED);
}

void CBitmapEdit::SetBackgroundBitmap(CBitmap* bitmap)
{
    BITMAP info{};
    // A rejected bitmap is not detached and remains the caller's.
    if (!bitmap || !bitmap->IsValid() || !GetObjectW(bitmap->Get(), sizeof(info), &info))
        return;
    m_background.Attach(bitmap->Detach());
    // The pattern brush was made from the old picture; deleting it makes BackgroundBrush build a
    // new one at the next paint.
    m_backgroundBrush.Delete();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBitmapEdit::SetTextColor(COLORREF color)
{
    m_textColor = color;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBitmapEdit::EnsureTooltip()
{
    if (m_toolTip.m_hWnd || !m_hWnd)
        return;
    // The tooltip starts inactive and stays so until SetTooltip switches it on.
    if (m_toolTip.Create(this, 0))
        m_toolTip.Activate(FALSE);
}

void CBitmapEdit::SetTooltip(const std::wstring* text, BOOL activate)
{
    if (!text)
        return;
    EnsureTooltip();
    if (!m_toolTip.m_hWnd)
        return;
    // The single tool has id 1 and is added once; later calls only replace its text.
    if (m_toolTip.GetToolCount() == 0) {
        const RECT client = GetClientRect();
        m_toolTip.AddTool(m_hWnd, *text, &client, 1);
    }
    m_toolTip.UpdateTipText(*text, m_hWnd, 1);
    m_toolTip.Activate(activate);
}

BOOL CBitmapEdit::PreTranslateMessage(MSG* msg)
{
    EnsureTooltip();
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(msg);
    return CEdit::PreTranslateMessage(msg);
}

HBRUSH CBitmapEdit::BackgroundBrush()
{
    if (!m_backgroundBrush.IsValid() && m_background.IsValid())
        m_backgroundBrush.Attach(CreatePatternBrush(m_background.Get()));
    return m_backgroundBrush.Get();
}

bool CBitmapEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A read-only or disabled edit sends WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT, so both are
    // handled.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
        // The text goes over the picture in the skin's colour; without a picture the system
        // colours stay.
        const HBRUSH brush = BackgroundBrush();
        if (!brush)
            return false;
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, m_textColor);
        // Otherwise each character would be drawn on a solid box hiding the picture.
        SetBkMode(dc, TRANSPARENT);
        // The pattern starts at the client corner, which keeps the copied picture in place.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        // The brush still belongs to the edit, which reuses it for later paints.
        result = reinterpret_cast<LRESULT>(brush);
        return true;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CBitmapEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Scrolling the text sideways repaints the whole line, so the picture never smears.
    if (message == WM_CHAR || message == WM_KEYDOWN || message == WM_PASTE || message == WM_CUT ||
        message == WM_CLEAR || message == WM_UNDO || message == WM_SETTEXT || message == EM_REPLACESEL) {
        // The base class changes the text first, so the repaint shows the new state.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (m_background.IsValid() && m_hWnd)
            Invalidate(TRUE);
        return result;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

} // namespace nsSkin
