// The profile popup's painting: everything is drawn on an off-screen canvas in WM_ERASEBKGND and
// copied once, so hovering, which repaints the whole window, does not flicker.
#include "shell/views/profiles/ProfilePopup.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>

#include "classlib/DC.h"
#include "common/CaptionLines.h"
#include "common/Gdi.h"
#include "interfaces/LanguageManager.h"
#include "media/OffscreenDC.h"
#include "shell/views/profiles/IconManager.h"

namespace {

// The system's border metrics, read once.
const int kBorderX = GetSystemMetrics(SM_CXBORDER);
const int kBorderY = GetSystemMetrics(SM_CYBORDER);

// A filled triangle through three points.
void DrawSolidTriangle(HDC dc, const POINT (&points)[3], COLORREF colour)
{
    // Destruction runs in reverse order of declaration, so both selections are undone before the
    // brush goes.
    const nsWin::CBrushHandle brush(CreateSolidBrush(colour));
    const nsWin::CScopedSelect selectedBrush(dc, brush);
    const nsWin::CScopedSelect selectedPen(dc, GetStockObject(NULL_PEN));
    BeginPath(dc);
    // Three points draw just two sides; FillPath closes the open figure itself before filling it
    // with the selected brush.
    Polyline(dc, points, 3);
    EndPath(dc);
    FillPath(dc);
}

using nsWin::FillSolid;

} // namespace

// Without a language the text comes back unchanged. Otherwise TranslateText works in place on a
// 260-character buffer, so a name longer than 259 characters is cut before it is looked up.
std::wstring CProfilePopup::Translate(const std::wstring& text) const
{
    if (!m_language)
        return text;
    wchar_t buffer[260] = {};
    lstrcpynW(buffer, text.c_str(), 260);
    m_language->TranslateText(buffer, L"PopupProfile", 260);
    return buffer;
}

BOOL CProfilePopup::OnEraseBkgnd(HDC dc)
{
    const RECT client = GetClientRect();
    // A client area 9 pixels wide or less is left unpainted, and TRUE still tells Windows that the
    // background has been dealt with.
    if (client.right - client.left <= 9)
        return TRUE;
    nsMedia::CMemDC canvas(dc, &client);
    FillRect(canvas, &client, m_backgroundBrush); // the gaps between rows take the popup's colour too
    DrawGroups(canvas);
    DrawItems(canvas);
    // The border comes after the cells because a half-scrolled cell reaches over the top or bottom
    // edge and would otherwise cover the frame.
    DrawBorder(canvas);
    MoveToEx(canvas, m_look.splitLine, 0, nullptr);
    LineTo(canvas, m_look.splitLine, m_height);
    return TRUE;
}

void CProfilePopup::DrawGroups(HDC dc)
{
    for (int i = 0; i < static_cast<int>(m_groups.size()); ++i)
        DrawGroupRow(dc, i);
}

// Rows follow one another at a pitch of m_groupRowHeight, 2 pixels below the window's top, and are
// then inset. With a row height of 24, a split line at 120 and 1-pixel borders, row 1 starts as
// {0, 26, 120, 50} and ends as {4, 27, 116, 49}.
RECT CProfilePopup::GroupRowRect(int index) const
{
    const int r = m_groupRowHeight;
    RECT row{0, index * r + 2, m_look.splitLine, (index + 1) * r + 2};
    InflateRect(&row, -4 * kBorderX, -kBorderY);
    return row;
}

RECT CProfilePopup::GroupTextRect(int index) const
{
    // Right of the icon, and clear of the submenu arrow at the row's right end.
    RECT text = GroupRowRect(index);
    // The icon starts 1 pixel into the row and is 16 wide, so 19 leaves a 2-pixel gap before the
    // name.
    text.left += 19;
    text.right -= kGroupArrowRoom;
    return text;
}

void CProfilePopup::DrawGroupRow(HDC dc, int index)
{
    const RECT row = GroupRowRect(index);
    const bool selected = index == m_selectedGroup;
    if (selected)
        FillSolid(dc, row, m_look.highlightBackground);
    else
        FillRect(dc, &row, m_backgroundBrush);

    // The arrow points right, 6 pixels wide and 12 high. In a row {4, 27, 116, 49} the middle is
    // 38, the tip is at (110, 38) and the base runs from (104, 32) to (104, 44).
    const int middle = (row.top + row.bottom) / 2;
    const POINT arrow[3] = {{row.right - 6, middle}, {row.right - 12, middle - 6}, {row.right - 12, middle + 6}};
    // In the row's text colour: a black arrow vanishes on a dark skin.
    DrawSolidTriangle(dc, arrow, selected ? m_look.highlightText : m_look.text);

    const SProfileGroup& group = m_groups[static_cast<size_t>(index)];
    // The 16-pixel icon is centred vertically: a row 22 high puts it 3 pixels below the row's top.
    // A group without an icon keeps the same text indent, since GroupTextRect does not depend on
    // it.
    if (HICON icon = CIconManager::GetInstance().GetIcon(group.icon))
        DrawIconEx(dc, row.left + 1, row.top + (row.bottom - row.top - 16) / 2, icon, 16, 16, 0, nullptr, DI_NORMAL);

    SetBkMode(dc, TRANSPARENT);
    // A name too long for its room ends in an ellipsis rather than under the arrow.
    DrawLabel(dc, m_groupFont, Translate(group.title), GroupTextRect(index),
              DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX, selected);
}

// The background mode is left to the caller. DrawGroupRow and DrawProfileItem set TRANSPARENT
// first; in opaque mode the text would paint a box over the highlight.
void CProfilePopup::DrawLabel(HDC dc, HFONT font, const std::wstring& text, RECT rect, UINT format, bool highlighted)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, highlighted ? m_look.highlightText : m_look.text);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    // The font belongs to the popup and outlives this DC, so it must not stay selected in it.
    SelectObject(dc, old);
}

void CProfilePopup::DrawItems(HDC dc)
{
    const SProfileGroup* group = SelectedGroup();
    if (!group)
        return;
    // Shrinking by a pixel keeps this fill off the split line, which is the grid's left edge, and
    // off the window's outermost pixels.
    RECT grid{m_look.splitLine, 0, m_width, m_height};
    InflateRect(&grid, -1, -1);
    FillRect(dc, &grid, m_backgroundBrush);
    for (int i = 0; i < static_cast<int>(group->items.size()); ++i)
        DrawProfileItem(dc, i);
}

// Items run left to right, then down. With 3 columns, item 7 is in column 1 of row 2; for a grid
// left of 130, cells 80 by 70, gaps of 10 and 6, an item top of 10 and a scroll position of 50,
// its left is 130 + 90 = 220 and its top 10 + 152 - 50 = 112. At least one column is assumed, so a
// zero MaxColumn cannot divide by zero.
RECT CProfilePopup::ItemRect(int index) const
{
    const int columns = std::max(m_look.maxColumn, 1);
    const int column = index % columns;
    const int row = index / columns;
    const int left = m_gridLeft + column * (m_look.itemWidth + m_look.spanH);
    const int top = m_look.itemTop + row * (m_look.itemHeight + m_look.spanV) - m_scrollPosition;
    return RECT{left, top, left + m_look.itemWidth, top + m_look.itemHeight};
}

void CProfilePopup::DrawProfileItem(HDC dc, int index)
{
    const RECT cell = ItemRect(index);
    // Cells scrolled wholly out of view are skipped before any picture or text work is done for
    // them.
    if (cell.bottom < 0 || cell.top > m_height)
        return;
    const bool hovered = index == m_hoveredItem;
    FillSolid(dc, cell, hovered ? m_look.highlightBackground : m_look.background);

    // SelectedGroup() is not checked here: DrawItems has already returned if it is null, and its
    // loop keeps the index in range.
    const SProfileItem& item = SelectedGroup()->items[static_cast<size_t>(index)];
    // The picture is stretched to the cell's width and the skin's icon height, whatever its own
    // proportions. The Graphics object ends with this block, before GDI draws the label on the
    // same DC.
    if (Gdiplus::Image* picture = CIconManager::GetInstance().GetImage(item.icon)) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.DrawImage(picture, static_cast<INT>(cell.left), static_cast<INT>(cell.top), m_look.itemWidth,
                           m_look.iconHeight);
    }
    SetBkMode(dc, TRANSPARENT);
    for (const LabelLine& line : LayOutLabel(dc, Translate(item.name), LabelRect(cell)))
        DrawLabel(dc, m_listFont, line.text, line.rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX, hovered);
}

std::vector<CProfilePopup::LabelLine> CProfilePopup::ItemLabelLines(int index) const
{
    // No window, no selected group or an index out of range gives an empty list. Otherwise the
    // lines come from the same translation, rectangle and layout as in DrawProfileItem; the
    // window's DC serves for measuring, and LayOutLabel selects the list font into it.
    const SProfileGroup* group = SelectedGroup();
    if (!group || index < 0 || index >= static_cast<int>(group->items.size()) || !m_hWnd)
        return {};
    CClientDC dc(m_hWnd);
    return LayOutLabel(dc, Translate(group->items[static_cast<size_t>(index)].name), LabelRect(ItemRect(index)));
}

RECT CProfilePopup::LabelRect(const RECT& cell) const
{
    // The label gets what the picture leaves: a cell 80 high with an icon height of 48 has 32
    // pixels for text.
    return RECT{cell.left, cell.top + m_look.iconHeight, cell.right, cell.bottom};
}

std::vector<CProfilePopup::LabelLine> CProfilePopup::LayOutLabel(HDC dc, const std::wstring& text,
                                                                 const RECT& label) const
{
    // A long name ("Set-top Box (MPEG-TS)") goes on as many lines as the label holds, broken at
    // spaces, rather than ending in an ellipsis on the first.
    HGDIOBJ old = SelectObject(dc, m_listFont ? static_cast<HGDIOBJ>(m_listFont) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // If the metrics cannot be read the height stays zero, and the minimum of 1 keeps the division
    // below valid.
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    // A label 32 pixels high with 13-pixel lines holds 2. The minimum is applied before the cast,
    // because a negative height turned into size_t would become a huge line count.
    const size_t fitting = static_cast<size_t>(std::max(1, static_cast<int>((label.bottom - label.top) / lineHeight)));
    const nsWin::TextMeasure measure = [dc](const std::wstring& part) {
        SIZE size{};
        GetTextExtentPoint32W(dc, part.c_str(), static_cast<int>(part.size()), &size);
        return static_cast<float>(size.cx);
    };
    const std::vector<std::wstring> lines =
        nsWin::CaptionLines(text, static_cast<float>(label.right - label.left), fitting, measure);
    // The measure function uses whatever font is selected in the DC, so the old one may return
    // only after CaptionLines has finished.
    SelectObject(dc, old);
    std::vector<LabelLine> laid;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines are stacked from the label's top without vertical centring: with a top of 160 and
        // a height of 13, the second line spans 173 to 186.
        const int top = static_cast<int>(label.top) + static_cast<int>(i) * lineHeight;
        laid.push_back({lines[i], RECT{label.left, top, label.right, top + lineHeight}});
    }
    return laid;
}

void CProfilePopup::DrawBorder(HDC dc)
{
    // FitWindow sets this flag once the window has accepted its region; until then there is no
    // outline to trace.
    if (!m_hasRegion)
        return;
    // GetWindowRgn copies into a region that must already exist, hence the empty one.
    const nsWin::CRegionHandle region(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(m_hWnd, region) != ERROR) {
        const nsWin::CBrushHandle brush(CreateSolidBrush(m_look.border));
        FrameRgn(dc, region, brush, kBorderX, kBorderY);
    }
}
