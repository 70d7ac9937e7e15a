// Where an entry's picture lies inside its item rectangle, and hit tests against it.
#include "media/ThumbnailViewer.h"

#include <commctrl.h>

bool CMediaFileThumbnailViewer::ItemRect(int index, RECT* rect) const
{
    *rect = RECT{LVIR_BOUNDS, 0, 0, 0};
    return ::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)) != FALSE;
}

bool CMediaFileThumbnailViewer::GetImagePictureRect(int index, RECT* rect) const
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    RECT item{};
    if (!rect || index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index] ||
        !ItemRect(index, &item))
        return false;
    return ImagePictureRectIn(index, item, rect);
}

bool CMediaFileThumbnailViewer::ImagePictureRectIn(int index, const RECT& item, RECT* rect) const
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (!rect || index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
        return false;
    // An entry not made yet has no size: it is laid out as the placeholder.
    const SIZE picture = m_entries[index]->LayoutSize();
    const int w = picture.cx;
    const int h = picture.cy;
    const int boxW = m_boxWidth > 0 ? m_boxWidth : kThumbWidth;
    const int boxH = m_boxHeight > 0 ? m_boxHeight : kThumbHeight;
    int a = 0;
    int b = 0;
    if (w < MulDiv(h, boxW, boxH)) {
        b = std::min(h, boxH);
        a = MulDiv(b, w, h);
    } else {
        a = std::min(boxW, w);
        b = MulDiv(a, h, w);
    }
    const int x = item.left + (item.right - item.left - a - 3) / 2;
    const int y = item.top + (item.bottom - item.top - b - 3) / 2;
    *rect = RECT{x, y, x + a, y + b};
    return true;
}

bool CMediaFileThumbnailViewer::GetMediaPictureRect(int index, RECT* rect) const
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    RECT item{};
    if (!rect || index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index] ||
        !ItemRect(index, &item))
        return false;
    const int ex = GetSystemMetrics(SM_CXEDGE);
    const int ey = GetSystemMetrics(SM_CYEDGE);
    const int availableW = item.right - item.left - 2 * ex - 2 * m_stripWidth;
    const int availableH = item.bottom - item.top - 2 * ey - 20;
    const SIZE picture = m_entries[index]->LayoutSize();
    const int w = picture.cx;
    const int h = picture.cy;
    int a = 0;
    int b = 0;
    if (w >= h) {
        a = availableW;
        b = MulDiv(availableW, h, w);
        if (b > availableH) {
            b = availableH;
            a = MulDiv(availableH, w, h);
        }
    } else {
        a = MulDiv(availableH, w, h);
        b = availableH;
        if (a > availableW) {
            a = availableW;
            b = MulDiv(availableW, h, w);
        }
    }
    const int x = item.left + (item.right - item.left - a) / 2 + 3;
    const int y = item.top + (availableH - b) / 2 + 3;
    *rect = RECT{x, y, x + a, y + b};
    return true;
}

BOOL CMediaFileThumbnailViewer::HitTestPicture(int index, POINT point) const
{
    int kind = kMediaKindUnknown;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (m_entries.empty() || index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
            return FALSE;
        kind = m_entries[index]->GetKind();
    }
    RECT picture{};
    if (kind == kMediaKindPicture) {
        if (!GetImagePictureRect(index, &picture))
            return FALSE;
    } else if (kind == kMediaKindVideo || kind == kMediaKindAudio) {
        if (!GetMediaPictureRect(index, &picture))
            return FALSE;
    } else {
        return FALSE;
    }
    return PtInRect(&picture, point);
}
