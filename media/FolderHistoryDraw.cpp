// Drawing the folder rows: an icon cell and the wrapped text in the row's colours.
#include "media/FolderHistoryList.h"

#include <algorithm>

#include "common/Gdi.h"

using nsWin::FillSolid;

// A folder icon drawn once (22 x 18, black is transparent).
void CListBoxST::MakeIcons()
{
    m_iconWidth = 22;
    m_iconHeight = 18;
    m_icons = ImageList_Create(m_iconWidth, m_iconHeight, ILC_COLOR32 | ILC_MASK, 1, 1);
    const nsWin::CWindowDC screen(nullptr);
    const nsWin::CBitmapHandle bitmap(CreateCompatibleBitmap(screen, m_iconWidth, m_iconHeight));
    {
        const nsWin::CMemoryDC dc(screen);
        const nsWin::CScopedSelect selected(dc, bitmap);
        FillSolid(dc, RECT{0, 0, m_iconWidth, m_iconHeight}, RGB(0, 0, 0));
        FillSolid(dc, RECT{2, 2, 10, 5}, RGB(214, 160, 40));  // tab
        FillSolid(dc, RECT{2, 4, 20, 16}, RGB(214, 160, 40)); // back
        FillSolid(dc, RECT{3, 7, 19, 15}, RGB(250, 206, 90)); // front
    }
    ImageList_AddMasked(m_icons, bitmap, RGB(0, 0, 0));
}

int CListBoxST::MeasureItem(int row)
{
    const nsWin::CWindowDC dc(m_hWnd);
    return RowHeight(dc.Get(), GetText(row));
}

int CListBoxST::RowHeight(HDC dc, const std::wstring& text)
{
    const RECT client = GetClientRect();
    HGDIOBJ old =
        SelectObject(dc, m_font.IsValid() ? static_cast<HGDIOBJ>(m_font.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    RECT bounds{0, 0, client.right - (m_iconWidth + 2 * GetSystemMetrics(SM_CXEDGE)), 0};
    DrawTextW(dc, text.c_str(), -1, &bounds, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    int height = bounds.bottom - bounds.top;
    if (m_icons)
        height = std::max(height, m_iconHeight + 2 * GetSystemMetrics(SM_CYEDGE));
    return height + 2 * GetSystemMetrics(SM_CYEDGE);
}

void CListBoxST::DrawTextBackground(HDC dc, const RECT& rect, COLORREF color)
{
    FillSolid(dc, rect, color);
}

void CListBoxST::DrawIconBackground(HDC dc, const RECT& rect, COLORREF color)
{
    FillSolid(dc, rect, color);
}

void CListBoxST::DrawIcon(HDC dc, const RECT& cell, int icon, bool disabled)
{
    HICON handle = ImageList_GetIcon(m_icons, icon, ILD_TRANSPARENT);
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(handle), 0, cell.left + GetSystemMetrics(SM_CXEDGE),
               cell.top + GetSystemMetrics(SM_CYEDGE), m_iconWidth, m_iconHeight,
               DST_ICON | (disabled ? DSS_DISABLED : 0u));
    DestroyIcon(handle);
}

void CListBoxST::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || static_cast<int>(item->itemID) < 0)
        return;
    const SListBoxSTItem* record = ItemOf(static_cast<int>(item->itemID));
    if (!record)
        return;
    HDC dc = item->hDC;
    const RECT row = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) || record->disabled;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int ex = GetSystemMetrics(SM_CXEDGE);
    const int ey = GetSystemMetrics(SM_CYEDGE);
    RECT icon{};
    if (m_icons)
        icon = RECT{row.left, row.top, row.left + m_iconWidth + 2 * ex, row.top + m_iconHeight + 2 * ey};
    const RECT textArea{m_icons ? icon.right : row.left, row.top, row.right, row.bottom};
    const std::wstring text = GetText(static_cast<int>(item->itemID));
    HGDIOBJ oldFont =
        SelectObject(dc, m_font.IsValid() ? static_cast<HGDIOBJ>(m_font.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    RECT textRect = textArea;
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | record->extraFlags);
    const int shift = ((textArea.bottom - textArea.top) - (textRect.bottom - textRect.top)) / 2;
    OffsetRect(&textRect, 0, shift);
    if (m_icons)
        DrawIconBackground(dc, RECT{icon.left, row.top, icon.right, row.bottom},
                           selected && !disabled && m_rowStyle == 0 ? m_colors[1] : m_colors[0]);
    COLORREF textColor = m_colors[2];
    COLORREF background = m_colors[0];
    if (disabled) {
        textColor = GetSysColor(COLOR_GRAYTEXT);
    } else if (selected) {
        textColor = m_colors[3];
        background = m_colors[1];
    }
    DrawTextBackground(dc, m_rowStyle == 2 ? textRect : textArea, background);
    if (m_icons)
        DrawIcon(dc, icon, record->icon, disabled);
    const COLORREF oldColor = SetTextColor(dc, textColor);
    DrawTextW(dc, text.c_str(), -1, &textRect, DT_WORDBREAK | DT_EXPANDTABS | record->extraFlags);
    SetTextColor(dc, oldColor);
    if (focused && !disabled) {
        const RECT focus = m_rowStyle == 1 ? textArea : (m_rowStyle == 2 ? textRect : row);
        DrawFocusRect(dc, &focus);
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

BOOL CListBoxST::OnEraseBkgnd(HDC dc)
{
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, m_colors[0]);
    FillSolid(dc, GetClientRect(), m_colors[0]);
    return TRUE;
}
