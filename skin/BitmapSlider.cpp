// The bitmap slider: track geometry, painting, pressing and dragging.
#include "skin/BitmapSlider.h"

#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

#include <algorithm>

namespace nsSkin {

namespace {

constexpr COLORREF kThumbKey = 0xFF0000; // pure blue

void StretchPart(HDC dc, HBITMAP picture, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh)
{
    nsWin::CMemoryDC source(dc);
    nsWin::CScopedSelect select(source.Get(), picture);
    StretchBlt(dc, dx, dy, dw, dh, source.Get(), sx, sy, sw, sh, SRCCOPY);
}

} // namespace

CBitmapSlider::~CBitmapSlider() = default;

BOOL CBitmapSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CSliderCtrl::Create(style, rect, parent, id))
        return FALSE;
    const RECT client = GetClientRect();
    m_trackMin = m_trackMax = POINT{client.right / 2, client.bottom / 2};
    return TRUE;
}

BOOL CBitmapSlider::PreTranslateMessage(MSG* msg)
{
    if (m_toolTip.m_hWnd && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        m_toolTip.RelayEvent(msg);
    return CSliderCtrl::PreTranslateMessage(msg);
}

bool CBitmapSlider::IsVertical() const
{
    return m_hWnd && (GetWindowLongW(m_hWnd, GWL_STYLE) & TBS_VERT);
}

SIZE CBitmapSlider::ThumbSize() const
{
    return m_thumbs[kThumbNormal].IsValid() ? m_thumbs[kThumbNormal].GetSize() : SIZE{};
}

void CBitmapSlider::RecalcTrack()
{
    const RECT client = GetClientRect();
    const SIZE thumb = ThumbSize();
    if (IsVertical()) {
        m_trackMin = POINT{client.right / 2, client.bottom - thumb.cy / 2};
        m_trackMax = POINT{client.right / 2, thumb.cy / 2};
    } else {
        m_trackMin = POINT{thumb.cx / 2, client.bottom / 2};
        m_trackMax = POINT{client.right - thumb.cx / 2, client.bottom / 2};
    }
}

void CBitmapSlider::SetPos(int value)
{
    if (value >= GetRangeMin() && value <= GetRangeMax()) {
        if (value == 0)
            m_highlightStart = m_highlightEnd = 0;
        CSliderCtrl::SetPos(value, TRUE);
    } else {
        const auto bits = static_cast<unsigned>(value);
        m_highlightStart = static_cast<int>((bits >> 24) & 0xFF);
        m_highlightEnd = static_cast<int>((bits >> 16) & 0xFF);
        CSliderCtrl::SetPos(static_cast<int>(bits & 0xFFFF), TRUE);
    }
    Invalidate(FALSE);
}

RECT CBitmapSlider::GetThumbRect() const
{
    const int minimum = GetRangeMin();
    const int range = GetRangeMax() - minimum;
    const int share = GetPos() - minimum;
    POINT centre = m_trackMin;
    // An empty range keeps the thumb at the minimum end.
    if (range > 0) {
        if (IsVertical())
            centre.y = m_trackMin.y - (m_trackMin.y - m_trackMax.y) * share / range;
        else
            centre.x = m_trackMin.x + (m_trackMax.x - m_trackMin.x) * share / range;
    }
    const SIZE thumb = ThumbSize();
    return RECT{centre.x - thumb.cx / 2, centre.y - thumb.cy / 2, centre.x - thumb.cx / 2 + thumb.cx,
                centre.y - thumb.cy / 2 + thumb.cy};
}

int CBitmapSlider::ValueAt(POINT point) const
{
    const int minimum = GetRangeMin();
    const int maximum = GetRangeMax();
    if (IsVertical()) {
        if (point.y > m_trackMin.y || m_trackMin.y == m_trackMax.y)
            return minimum;
        if (point.y < m_trackMax.y)
            return maximum;
        return minimum + (point.y - m_trackMin.y) * (maximum - minimum) / (m_trackMax.y - m_trackMin.y);
    }
    if (point.x < m_trackMin.x || m_trackMin.x == m_trackMax.x)
        return minimum;
    if (point.x > m_trackMax.x)
        return maximum;
    return minimum + (point.x - m_trackMin.x) * (maximum - minimum) / (m_trackMax.x - m_trackMin.x);
}

void CBitmapSlider::NotifyParent(WORD code, int position)
{
    const HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessageW(parent, IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                       MAKEWPARAM(code, static_cast<WORD>(position & 0xFFFF)), reinterpret_cast<LPARAM>(m_hWnd));
}

void CBitmapSlider::OnPaint()
{
    PAINTSTRUCT paint{};
    const HDC target = BeginPaint(m_hWnd, &paint);
    // Composed in a memory picture: the thumb's colour key works there on every display.
    const RECT client = GetClientRect();
    CBitmap canvas;
    if (client.right > 0 && client.bottom > 0 && canvas.CreateDib32(client.right, client.bottom)) {
        nsWin::CMemoryDC memory(target);
        nsWin::CScopedSelect select(memory.Get(), canvas.Get());
        DrawSlider(memory.Get());
        BitBlt(target, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &paint);
}

void CBitmapSlider::DrawSlider(HDC dc)
{
    const RECT client = GetClientRect();
    const SIZE back = m_background.IsValid() ? m_background.GetSize() : SIZE{};
    if (m_background.IsValid())
        StretchPart(dc, m_background.Get(), 0, 0, back.cx, back.cy, 0, 0, client.right, client.bottom);
    const int minimum = GetRangeMin();
    const int range = GetRangeMax() - minimum;
    if (m_filled.IsValid() && range > 0) {
        const float ratio = static_cast<float>(GetPos() - minimum) / static_cast<float>(range);
        StretchPart(dc, m_filled.Get(), 0, 0, static_cast<int>(ratio * back.cx), back.cy, 0, 0,
                    static_cast<int>(ratio * client.right), client.bottom);
    }
    if (m_highlight.IsValid() && range > 0 && m_highlightStart != m_highlightEnd) {
        const int x = static_cast<int>(static_cast<float>(client.right) * m_highlightStart / static_cast<float>(range));
        const int width = static_cast<int>(static_cast<float>(m_highlightEnd - m_highlightStart) * client.right /
                                           static_cast<float>(range));
        StretchPart(dc, m_highlight.Get(), x, 0, width, back.cy, x, 0, width, client.bottom);
    }
    DrawThumb(dc);
}

void CBitmapSlider::DrawThumb(HDC dc)
{
    int image = kThumbNormal;
    if (!IsWindowEnabled())
        image = kThumbDisabled;
    else if (m_dragging)
        image = kThumbDragged;
    else if (m_hover)
        image = kThumbHover;
    const RECT thumb = GetThumbRect();
    DrawTransparentBitmap(dc, m_thumbs[image].Get(), kThumbKey, thumb.left, thumb.top);
}

BOOL CBitmapSlider::OnEraseBkgnd(HDC dc)
{
    DrawThumb(dc);
    return FALSE;
}

void CBitmapSlider::OnSize(UINT type, int cx, int cy)
{
    CSliderCtrl::OnSize(type, cx, cy);
    RecalcTrack();
}

void CBitmapSlider::OnLButtonDown(UINT, POINT point)
{
    m_dragStart = point;
    ::SetFocus(m_hWnd);
    m_dragging = m_hover = FALSE;
    const RECT thumb = GetThumbRect();
    if (PtInRect(&thumb, point)) {
        m_dragStartPosition = GetPos();
    } else {
        SetPos(ValueAt(point));
        m_dragStartPosition = GetPos();
    }
    m_dragging = TRUE;
    if (GetCapture() != m_hWnd)
        SetCapture(m_hWnd);
    m_captured = TRUE;
    Invalidate(FALSE);
}

void CBitmapSlider::OnMouseMove(UINT, POINT point)
{
    if (m_dragging) {
        const int minimum = GetRangeMin();
        const int maximum = GetRangeMax();
        const bool vertical = IsVertical();
        const int moved = vertical ? point.y - m_dragStart.y : point.x - m_dragStart.x;
        const int track = vertical ? m_trackMax.y - m_trackMin.y : m_trackMax.x - m_trackMin.x;
        const int delta = track ? moved * (maximum - minimum) / track : 0;
        const int position = std::clamp(m_dragStartPosition + delta, minimum, maximum);
        SetPos(position);
        NotifyParent(SB_THUMBTRACK, position);
        Invalidate(FALSE);
        return;
    }
    const RECT thumb = GetThumbRect();
    const BOOL over = PtInRect(&thumb, point);
    if (over) {
        if (GetCapture() != m_hWnd)
            SetCapture(m_hWnd);
        m_captured = TRUE;
    } else if (GetCapture() == m_hWnd) {
        ReleaseCapture();
        m_captured = FALSE;
    }
    if (over != m_hover) {
        m_hover = over;
        Invalidate(FALSE);
    }
}

void CBitmapSlider::OnLButtonUp(UINT, POINT)
{
    m_dragging = m_hover = FALSE;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    m_captured = FALSE;
    NotifyParent(SB_ENDSCROLL, 0);
    Invalidate(FALSE);
}

void CBitmapSlider::OnCaptureChanged(HWND)
{
    // No default handling: the system trackbar would report an end of tracking of its own.
    if (m_dragging) {
        m_captured = FALSE;
        Invalidate(FALSE);
    }
}

BOOL CBitmapSlider::OnSetCursor(HWND, UINT, UINT)
{
    if (const HCURSOR cursor = CSkinDialog::GetProcessSkinCursor())
        ::SetCursor(cursor);
    return TRUE;
}

} // namespace nsSkin
