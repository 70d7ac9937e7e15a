// The skin list box: background picture, transparent items, repaint on scroll and selection.
#include "skin/BitmapListBox.h"

#include "classlib/DC.h"
#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"

#include <algorithm>
#include <cstdlib>

namespace nsSkin {

void CBitmapListBox::SetTextColor(COLORREF color)
{
    m_textColor = color;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBitmapListBox::SetBackgroundBitmap(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return;
    m_background.Attach(bitmap);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBitmapListBox::CropBackgroundToClient()
{
    if (!m_background.IsValid() || !m_hWnd)
        return;
    const RECT client = GetClientRect();
    if (client.right <= 0 || client.bottom <= 0)
        return;
    if (HBITMAP cropped = CropBitmap(m_background.Get(), client.right, client.bottom))
        m_background.Attach(cropped); // the replaced picture is freed
}

void CBitmapListBox::SetRowPictures(SIZE box, std::function<HBITMAP(int row)> picture)
{
    m_pictureBox = box;
    m_rowPicture = std::move(picture);
    if (m_hWnd)
        Invalidate(TRUE);
}

namespace {

constexpr int kPictureMargin = 6;

} // namespace

RECT CBitmapListBox::RowPictureRect(int index)
{
    RECT row{};
    if (m_pictureBox.cx <= 0 || !m_hWnd ||
        SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        return RECT{};
    const LONG top = row.top + (row.bottom - row.top - m_pictureBox.cy) / 2;
    return RECT{row.left + kPictureMargin, top, row.left + kPictureMargin + m_pictureBox.cx, top + m_pictureBox.cy};
}

bool CBitmapListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORLISTBOX) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, m_textColor);
        result = reinterpret_cast<LRESULT>(m_nullBrush);
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        m_dirty = TRUE;
        Invalidate(TRUE);
        result = 0;
        return true;
    }
    return CListBox::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CBitmapListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_MOUSEWHEEL) {
        Invalidate(TRUE);
        return CListBox::WindowProc(message, wParam, lParam);
    }
    if (message == WM_KEYDOWN || message == LB_SETCURSEL || message == LB_SETSEL || message == LB_SETTOPINDEX) {
        // The system list box draws the new selection straight away; the picture is painted again.
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        if (m_hWnd)
            Invalidate(TRUE);
        return result;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CBitmapListBox::OnLButtonDown(UINT flags, POINT point)
{
    if (m_dirty) {
        m_dirty = FALSE;
        Invalidate(TRUE);
    }
    CListBox::OnLButtonDown(flags, point);
}

void CBitmapListBox::PaintBackground(HDC dc, const RECT& client)
{
    m_paintedBackground = m_background.Get();
    if (!m_background.IsValid()) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    const SIZE size = m_background.GetSize();
    nsWin::CMemoryDC source(dc);
    nsWin::CScopedSelect select(source.Get(), m_background.Get());
    BitBlt(dc, 0, 0, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
    // A picture smaller than the list leaves the rest to the colour of its last row and column.
    if (size.cx < client.right) {
        RECT rest{size.cx, 0, client.right, client.bottom};
        nsWin::CGdiObject<HBRUSH> brush(CreateSolidBrush(GetPixel(source.Get(), size.cx - 1, 0)));
        FillRect(dc, &rest, brush.Get());
    }
    if (size.cy < client.bottom) {
        RECT rest{0, size.cy, std::min<LONG>(size.cx, client.right), client.bottom};
        nsWin::CGdiObject<HBRUSH> brush(CreateSolidBrush(GetPixel(source.Get(), 0, size.cy - 1)));
        FillRect(dc, &rest, brush.Get());
    }
}

void CBitmapListBox::PaintItems(HDC dc, const RECT& client)
{
    const int count = GetCount();
    if (count <= 0)
        return;
    const int saved = SaveDC(dc);
    if (HFONT font = GetFont())
        SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_textColor);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    for (int index = GetTopIndex(); index < count; ++index) {
        RECT row{};
        if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row)) == LB_ERR)
            break;
        if (row.top >= client.bottom)
            break;
        const bool selected = SendMessage(LB_GETSEL, static_cast<WPARAM>(index)) > 0;
        if (selected) {
            // A wash of the text colour over the picture marks the selected row.
            nsWin::CMemoryDC wash(dc);
            CBitmap dot;
            dot.CreateCompatibleBitmap(dc, 1, 1);
            nsWin::CScopedSelect select(wash.Get(), dot.Get());
            SetPixel(wash.Get(), 0, 0, m_textColor);
            BLENDFUNCTION blend{AC_SRC_OVER, 0, 72, 0};
            AlphaBlend(dc, row.left, row.top, row.right - row.left, row.bottom - row.top, wash.Get(), 0, 0, 1, 1,
                       blend);
        }
        RECT text = row;
        text.left += 3;
        if (m_pictureBox.cx > 0) {
            const RECT box = RowPictureRect(index);
            const HBITMAP picture = m_rowPicture ? m_rowPicture(index) : nullptr;
            BITMAP info{};
            if (picture && GetObjectW(picture, sizeof(info), &info)) {
                nsWin::CMemoryDC source(dc);
                nsWin::CScopedSelect select(source.Get(), picture);
                const int width = std::min<int>(info.bmWidth, box.right - box.left);
                const int height = std::min<int>(std::abs(info.bmHeight), box.bottom - box.top);
                BitBlt(dc, box.left + (box.right - box.left - width) / 2, box.top + (box.bottom - box.top - height) / 2,
                       width, height, source.Get(), 0, 0, SRCCOPY);
            }
            text.left = box.right + 2 * kPictureMargin;
        }
        const std::wstring item = GetText(index);
        DrawTextW(dc, item.c_str(), static_cast<int>(item.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (selected && ::GetFocus() == m_hWnd)
            DrawFocusRect(dc, &row);
    }
    RestoreDC(dc, saved);
}

BOOL CBitmapListBox::OnEraseBkgnd(HDC dc)
{
    // Painting draws the picture and the rows in one go, so the erase does nothing.
    return TRUE;
}

void CBitmapListBox::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    const RECT client = GetClientRect();
    if (client.right > 0 && client.bottom > 0) {
        CBitmap frame;
        frame.CreateCompatibleBitmap(dc, client.right, client.bottom);
        nsWin::CMemoryDC memory(dc);
        nsWin::CScopedSelect select(memory.Get(), frame.Get());
        PaintBackground(memory.Get(), client);
        PaintItems(memory.Get(), client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &paint);
}

} // namespace nsSkin
