// The bitmap progress bar: painting from its four slots, press, drag and release.
#include "skin/BitmapProgress.h"

#include "common/Gdi.h"
#include "skin/SkinPictureCache.h"

#include <algorithm>

namespace nsSkin {

namespace {

bool IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// value * part / whole without overflow; nothing for a zero whole.
unsigned Share(unsigned value, unsigned part, unsigned whole)
{
    if (whole == 0)
        return 0;
    return static_cast<unsigned>(static_cast<unsigned long long>(value) * part / whole);
}

} // namespace

void TransparentStretchBlt(HDC dest, const RECT& destRect, HDC source, const RECT& sourceRect, COLORREF key)
{
    const int width = destRect.right - destRect.left;
    const int height = destRect.bottom - destRect.top;
    const int sourceWidth = sourceRect.right - sourceRect.left;
    const int sourceHeight = sourceRect.bottom - sourceRect.top;
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    nsWin::CMemoryDC colorDC(dest);
    nsWin::CMemoryDC maskDC(dest);
    nsWin::CGdiObject<HBITMAP> color(CreateCompatibleBitmap(dest, width, height));
    nsWin::CGdiObject<HBITMAP> mask(CreateBitmap(width, height, 1, 1, nullptr));
    if (!color.Get() || !mask.Get())
        return;
    nsWin::CScopedSelect selectColor(colorDC.Get(), color.Get());
    nsWin::CScopedSelect selectMask(maskDC.Get(), mask.Get());
    if (width == sourceWidth && height == sourceHeight)
        BitBlt(colorDC.Get(), 0, 0, width, height, source, sourceRect.left, sourceRect.top, SRCCOPY);
    else
        StretchBlt(colorDC.Get(), 0, 0, width, height, source, sourceRect.left, sourceRect.top, sourceWidth,
                   sourceHeight, SRCCOPY);
    // Key pixels become set in the mask.
    SetBkColor(colorDC.Get(), key);
    BitBlt(maskDC.Get(), 0, 0, width, height, colorDC.Get(), 0, 0, SRCCOPY);
    // Clear the key pixels in the colour copy.
    SetBkColor(colorDC.Get(), RGB(0, 0, 0));
    SetTextColor(colorDC.Get(), RGB(255, 255, 255));
    BitBlt(colorDC.Get(), 0, 0, width, height, maskDC.Get(), 0, 0, 0x00220326); // DSna
    // Clear the non-key pixels of the destination, then lay the colour copy in.
    const COLORREF oldBack = SetBkColor(dest, RGB(255, 255, 255));
    const COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
    BitBlt(dest, destRect.left, destRect.top, width, height, maskDC.Get(), 0, 0, SRCAND);
    SetBkColor(dest, oldBack);
    SetTextColor(dest, oldText);
    BitBlt(dest, destRect.left, destRect.top, width, height, colorDC.Get(), 0, 0, SRCPAINT);
}

void CBitmapProgress::LoadBitmap(const std::wstring& path)
{
    CBitmap* picture = LoadCachedBitmap(path);
    BITMAP info{};
    if (!picture || !picture->IsValid() || !GetObjectW(picture->Get(), sizeof(info), &info))
        return;
    const RECT client = GetClientRect();
    RECT background{0, 0, info.bmWidth, info.bmHeight};
    RECT played = background;
    if (client.bottom == info.bmHeight) {
        background.right = info.bmWidth / 2;
        played.left = info.bmWidth / 2;
    } else {
        background.bottom = info.bmHeight / 2;
        played.top = info.bmHeight / 2;
    }
    const HBITMAP image = picture->Get();
    SetStatePictures({image, image, image, image}, {background, RECT{}, played, RECT{}});
    Invalidate(FALSE);
}

void CBitmapProgress::SetPos(unsigned value)
{
    if (m_tracking || value == m_position || (HasLimit() && value > m_limit))
        return;
    m_position = std::min(value, m_maximum);
    m_accepted = TRUE;
    Invalidate(FALSE);
}

unsigned CBitmapProgress::PositionAt(POINT point) const
{
    const RECT client = GetClientRect();
    long long value = 0;
    if (m_horizontal) {
        if (client.right > 0)
            value = static_cast<long long>(point.x) * static_cast<int>(m_maximum) / client.right;
    } else if (client.bottom > 0) {
        value = static_cast<long long>(client.bottom - point.y) * static_cast<int>(m_maximum) / client.bottom;
    }
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

unsigned CBitmapProgress::Clamp(unsigned value) const
{
    if (HasLimit())
        value = std::min(value, m_limit);
    return std::min(value, m_maximum);
}

BOOL CBitmapProgress::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CBitmapProgress::OnPaint()
{
    nsWin::CPaintDC paint(m_hWnd);
    const HDC dc = paint.Get();
    if (m_clip.IsValid())
        SelectClipRgn(dc, m_clip.Get());
    const RECT client = GetClientRect();
    const unsigned cw = static_cast<unsigned>(std::max<LONG>(client.right, 0));
    const unsigned ch = static_cast<unsigned>(std::max<LONG>(client.bottom, 0));
    nsWin::CMemoryDC source(dc);
    auto blit = [&](int slot, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        if (!m_images[slot] || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
            return;
        nsWin::CScopedSelect select(source.Get(), m_images[slot]);
        StretchBlt(dc, x, y, w, h, source.Get(), sx, sy, sw, sh, SRCCOPY);
    };
    const RECT& back = m_sources[kBackground];
    blit(kBackground, 0, 0, cw, ch, back.left, back.top, back.right - back.left, back.bottom - back.top);

    if (m_maximum > 0) {
        const RECT& reach = m_sources[kReachable];
        const int reachWidth = reach.right - reach.left;
        const int reachHeight = reach.bottom - reach.top;
        if (HasLimit() && m_limit <= m_maximum) {
            if (m_horizontal) {
                blit(kReachable, 0, 0, Share(cw, m_limit, m_maximum), ch, reach.left, reach.top,
                     Share(reachWidth, m_limit, m_maximum), reachHeight);
            } else {
                const int d = Share(ch, m_limit, m_maximum);
                blit(kReachable, 0, ch - d, cw, d, reach.left, reach.top, reachWidth, reachHeight);
            }
        }
        const unsigned position = std::min(m_position, m_maximum);
        const RECT& played = m_sources[kPlayed];
        const int playedWidth = played.right - played.left;
        const int playedHeight = played.bottom - played.top;
        if (m_horizontal) {
            blit(kPlayed, 0, 0, Share(cw, position, m_maximum), ch, played.left, played.top,
                 Share(playedWidth, position, m_maximum), playedHeight);
        } else {
            // The played part grows from the bottom of its own picture part, whatever the bar's height.
            const int d = Share(ch, position, m_maximum);
            const int sourceHeight = Share(std::max(playedHeight, 0), position, m_maximum);
            blit(kPlayed, 0, ch - d, cw, d, played.left, played.top + (playedHeight - sourceHeight), playedWidth,
                 sourceHeight);
        }

        const RECT& thumb = m_sources[kThumb];
        if (m_images[kThumb] && !IsEmptyRect(thumb) && IsWindowEnabled()) {
            const int tw = thumb.right - thumb.left;
            const int th = thumb.bottom - thumb.top;
            int x = 0;
            int y = 0;
            if (m_horizontal) {
                x = std::clamp(static_cast<int>(Share(std::max<int>(cw - tw, 0), position, m_maximum)), 0,
                               std::max<int>(cw - tw, 0));
            } else {
                const int room = std::max<int>(ch - th, 0);
                y = std::clamp(room - static_cast<int>(Share(room, position, m_maximum)), 0, room);
            }
            m_thumbRect = RECT{x, y, x + tw, y + th};
            nsWin::CScopedSelect select(source.Get(), m_images[kThumb]);
            TransparentStretchBlt(dc, m_thumbRect, source.Get(), thumb, RGB(0, 0, 0));
        }
    }
    DrawBtnText(dc, client, m_textColors[kNormal], m_textFormat);
}

void CBitmapProgress::OnLButtonDown(UINT, POINT point)
{
    if (!m_clickable)
        return;
    unsigned value = PositionAt(point);
    if (!IsEmptyRect(m_thumbRect) && PtInRect(&m_thumbRect, point))
        value = m_position;
    m_accepted = !(HasLimit() && value > m_limit);
    m_tracking = TRUE;
    Invalidate(FALSE);
}

void CBitmapProgress::OnMouseMove(UINT flags, POINT point)
{
    if (!m_clickable)
        return;
    CBitmapBtn::OnMouseMove(flags, point);
    if (m_tracking && m_accepted) {
        m_position = Clamp(PositionAt(point));
        Invalidate(FALSE);
    }
}

void CBitmapProgress::OnLButtonUp(UINT, POINT point)
{
    if (!m_accepted || !m_clickable) {
        m_tracking = FALSE;
        m_accepted = TRUE;
        return;
    }
    m_position = Clamp(PositionAt(point));
    m_tracking = FALSE;
    Invalidate(FALSE);
    m_accepted = TRUE;
}

} // namespace nsSkin
