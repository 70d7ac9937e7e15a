// The profile popup's life: creation, selection, the mouse, the keyboard, scrolling and closing.
#include "shell/views/profiles/ProfilePopup.h"

#include <windowsx.h>

#include <algorithm>

#include "interfaces/LanguageManager.h"
#include "interfaces/SkinScrollBar.h"

namespace {

constexpr DWORD kPopupStyle = 0x94200048; // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | 0x48
// AddTool and UpdateTipText must use the same id, or a new text would not reach the tool.
constexpr UINT_PTR kToolId = 1;

} // namespace

// The owner's handle is kept beside its pointer because a handle can still be tested with IsWindow
// after the owner is gone.
CProfilePopup::CProfilePopup(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                             const RECT* anchor)
    : m_settings(settings), m_owner(owner), m_ownerWindow(owner ? owner->GetSafeHwnd() : nullptr), m_groups(groups)
{
    if (anchor)
        m_anchor = *anchor;
}

CProfilePopup::~CProfilePopup() = default;

// Returns a popup that is already shown and that deletes itself when its window goes, so the
// caller must not delete it or hold the pointer past its closing. The skin comes first because the
// brush and the width depend on it; position and size are settled before the popup is shown.
CProfilePopup* CProfilePopup::Create(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                                     const RECT* anchor, const RECT* bounds)
{
    auto* popup = new CProfilePopup(groups, owner, settings, anchor);
    popup->LoadSkin();
    popup->m_backgroundBrush.CreateSolidBrush(popup->m_look.background);
    if (bounds)
        popup->FitWidth(bounds->right - bounds->left);

    // An anchored popup starts at the top right corner of its anchor, another one at the bottom
    // left corner of its owner's window, and one with neither at the screen's origin.
    POINT at{};
    if (popup->IsAnchored()) {
        at = POINT{popup->m_anchor.right, popup->m_anchor.top};
    } else if (popup->m_ownerWindow) {
        RECT window{};
        ::GetWindowRect(popup->m_ownerWindow, &window);
        at = POINT{window.left, window.bottom};
    }
    const std::wstring windowClass = RegisterWindowClass(CS_HREDRAW | CS_VREDRAW);
    popup->SetAutoDelete(true);
    // Made hidden and shown once it has its size: a popup that took the focus at creation would
    // lose it again while being hidden for the fitting, and close at once.
    if (!popup->CreateEx(0, windowClass.c_str(), L"", kPopupStyle & ~WS_VISIBLE, RECT{at.x, at.y, at.x + 1, at.y + 1},
                         popup->m_ownerWindow, 0)) {
        delete popup; // no window: nothing shows and nothing is sent
        return nullptr;
    }
    popup->MeasureRows();
    if (bounds && popup->IsAnchored()) {
        // Beside its anchor as far as the bounds let it be, inside them.
        const int height = std::min<int>(popup->m_height, bounds->bottom - bounds->top);
        popup->m_height = std::max(height, 1);
        at.x = std::max(at.x, bounds->left);
        at.y = std::max(at.y, bounds->top);
        // The right edge is brought inside first, and the left bound wins when the popup is wider
        // than the bounds. With bounds 0 to 800, a width of 300 and an anchor ending at 600, x
        // becomes 500.
        at.x = std::max<LONG>(bounds->left, std::min<LONG>(at.x, bounds->right - popup->m_width));
        at.y = std::max<LONG>(bounds->top, std::min<LONG>(at.y, bounds->bottom - popup->m_height));
        popup->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    popup->FitWindow();
    // Showing activates the popup. It needs the focus from here on, because losing it is what
    // closes it.
    popup->ShowWindow(SW_SHOW);
    return popup;
}

// The anchored form always starts in the first group. Its owner is sent a profile id instead of an
// item index, and also a notice that the popup has closed.
bool CProfilePopup::OpenAnchored(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                                 ILanguageManager* language, const RECT& anchor, const RECT& bounds, int item)
{
    CProfilePopup* popup = Create(groups, owner, settings, &anchor, &bounds);
    if (!popup)
        return false;
    popup->SetLanguage(language);
    popup->Select(0, item);
    return true;
}

int CProfilePopup::OnCreate(CREATESTRUCTW* create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    SkinSB_InitializeScrollBar(m_hWnd); // without the library the system's scroll bar stays
    // With an empty range the bar stands disabled until a group needs scrolling.
    SetScrollRange(0);
    return 0;
}

void CProfilePopup::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // This height is the page size for all the scrolling below.
    m_visibleHeight = cy;
}

// Null stands both for no selection and for an index outside the list, so callers need only one
// test.
const SProfileGroup* CProfilePopup::SelectedGroup() const
{
    if (m_selectedGroup < 0 || m_selectedGroup >= static_cast<int>(m_groups.size()))
        return nullptr;
    return &m_groups[static_cast<size_t>(m_selectedGroup)];
}

// The group goes first because changing it clears the highlighted item. A refused group leaves
// everything alone, and choosing the present group again keeps its scroll position.
void CProfilePopup::Select(int group, int item)
{
    if (group != m_selectedGroup) {
        SelectGroup(group);
        if (group != m_selectedGroup)
            return;
    }
    if (item != m_hoveredItem)
        HighlightItem(item);
}

void CProfilePopup::SelectGroup(int index)
{
    if (index < 0 || index >= static_cast<int>(m_groups.size()))
        return;
    m_selectedGroup = index;
    // The highlight and the scroll position belong to the old group's items. They are reset before
    // the range is worked out, since the new group may be shorter.
    m_hoveredItem = -1;
    m_scrollPosition = 0;
    SetScrollPos(m_hWnd, SB_VERT, 0, TRUE);
    UpdateScrollRange();
    Invalidate(TRUE);
}

// A bad index keeps the old highlight instead of clearing it; clearing is done by SelectGroup and
// by the left arrow key.
void CProfilePopup::HighlightItem(int index)
{
    const SProfileGroup* group = SelectedGroup();
    if (!group || index < 0 || index >= static_cast<int>(group->items.size()))
        return;
    m_hoveredItem = index;
    Invalidate(TRUE);
}

int CProfilePopup::ItemFromPoint(POINT point) const
{
    const SProfileGroup* group = SelectedGroup();
    const int pitchX = m_look.spanH + m_look.itemWidth;
    const int pitchY = m_look.spanV + m_look.itemHeight;
    if (!group || pitchX <= 0 || pitchY <= 0 || m_look.maxColumn <= 0)
        return -1; // a skin without a grid has no cells to hit
    // A column is one cell plus one gap wide, so a point in the gap after a cell still hits that
    // cell. With a split at 100, gaps of 10 and 5, cells of 90 by 45 and three columns, the
    // unscrolled point (215, 60) gives column 105 / 100 = 1 and row 55 / 50 = 1, which is item 4.
    const int column = (point.x - m_look.splitLine - m_look.spanH) / pitchX;
    const int row = (point.y + m_scrollPosition - m_look.spanV) / pitchY;
    if (column < 0 || column >= m_look.maxColumn || row < 0)
        return -1;
    const int item = row * m_look.maxColumn + column;
    return item < static_cast<int>(group->items.size()) ? item : -1;
}

// Scrolling: only the grid scrolls, by whole pages.

void CProfilePopup::UpdateScrollRange()
{
    int content = 0;
    if (const SProfileGroup* group = SelectedGroup()) {
        const int columns = std::max(m_look.maxColumn, 1);
        // The division rounds up so that a part-filled last row counts: 7 items in 3 columns give
        // (7 + 2) / 3 = 3 rows.
        const int rows = (static_cast<int>(group->items.size()) + columns - 1) / columns;
        content = rows * (m_look.itemHeight + m_look.spanV) + m_look.itemTop;
    }
    if (m_visibleHeight < content) {
        SetScrollRange(content);
    } else {
        SetScrollRange(0);
        m_scrollPosition = 0;
    }
}

void CProfilePopup::SetScrollRange(int maximum)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_DISABLENOSCROLL greys the bar instead of removing it when all fits, so the client width
    // does not change from group to group.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = static_cast<UINT>(std::max(m_visibleHeight, 0));
    // The thumb keeps its place only when the range grows; otherwise it goes to the top.
    info.nPos = maximum > m_scrollMaximum ? m_scrollPosition : 0;
    SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    m_scrollMaximum = maximum;
}

// The step is signed and stops at the ends. With a page of 200 and a maximum of 450 the limit is
// 250: going down from 0 gives 200, then 50, then 0, and going up from 250 gives -200, then -50. A
// range of 0 gives no step.
int CProfilePopup::PageStep(bool down) const
{
    const int page = m_visibleHeight;
    const int limit = m_scrollMaximum - page;
    if (down)
        return m_scrollPosition < limit ? std::min(limit - m_scrollPosition, page) : 0;
    return m_scrollPosition > 0 ? -std::min(m_scrollPosition, page) : 0;
}

// The position is stored as given; PageStep and EnsureItemVisible limit theirs beforehand.
void CProfilePopup::ScrollTo(int position)
{
    m_scrollPosition = position;
    SetScrollPos(m_hWnd, SB_VERT, m_scrollPosition, TRUE);
    Invalidate(TRUE);
}

void CProfilePopup::OnVScroll(UINT code, UINT position, HWND)
{
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        ScrollTo(m_scrollPosition + PageStep(false));
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(m_scrollPosition + PageStep(true));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollTo(static_cast<int>(position) >= 0 ? static_cast<int>(position) : m_scrollPosition);
        break;
    default:
        break;
    }
}

BOOL CProfilePopup::OnMouseWheel(UINT flags, short delta, POINT screenPoint)
{
    // Wheel messages carry screen coordinates, so the grid is measured from the window rectangle,
    // not the client one. Each message moves one page whatever the size of delta, and a negative
    // delta goes down.
    RECT grid = GetWindowRect();
    grid.left += m_look.splitLine;
    if (PtInRect(&grid, screenPoint))
        ScrollTo(m_scrollPosition + PageStep(delta < 0));
    return CWnd::OnMouseWheel(flags, delta, screenPoint);
}

void CProfilePopup::EnsureItemVisible(int index)
{
    const RECT cell = ItemRect(index);
    if (cell.top >= 0 && cell.bottom <= m_visibleHeight)
        return;
    const int top = static_cast<int>(cell.top) + m_scrollPosition - m_look.itemTop;
    const int limit = std::max(m_scrollMaximum - m_visibleHeight, 0);
    // The cell is moved only as far as needed. In a view 200 high, a cell from 230 to 275 at
    // scroll 0 wants 275 - 200 = 75, which puts its bottom on the lower edge; a cell above the
    // view is aligned by its top. The clamp keeps the result inside the range.
    const int wanted = cell.top < 0 ? top : static_cast<int>(cell.bottom) + m_scrollPosition - m_visibleHeight;
    ScrollTo(std::clamp(wanted, 0, limit));
}

// The mouse: hovering a group selects it, hovering a cell highlights it, a release picks it.

void CProfilePopup::OnMouseMove(UINT flags, POINT point)
{
    const RECT client = GetClientRect();
    if (!PtInRect(&client, point))
        return;
    if (point.x > m_look.splitLine) {
        const int item = ItemFromPoint(point);
        const SProfileGroup* group = SelectedGroup();
        // Acting only on a change of cell avoids a repaint and a new tooltip text at every mouse
        // move.
        if (group && item >= 0 && item < static_cast<int>(group->items.size()) && item != m_hoveredItem) {
            HighlightItem(item);
            m_tipText = Translate(group->items[static_cast<size_t>(item)].desc);
            if (m_toolTip.m_hWnd) {
                m_toolTip.UpdateTipText(m_tipText, m_hWnd, kToolId);
                m_toolTip.Activate(TRUE);
            }
        } else if (item == -1 && m_toolTip.m_hWnd) {
            // Off the cells only the tooltip goes; the last highlight stays.
            m_toolTip.Activate(FALSE);
        }
    } else if (m_groupRowHeight > 0) {
        // The row is a plain division: y = 70 with rows 30 high is row 2. Rows below the last
        // group do nothing.
        const int row = point.y / m_groupRowHeight;
        if (row != m_selectedGroup && row < static_cast<int>(m_groups.size()))
            SelectGroup(row);
    }
    CWnd::OnMouseMove(flags, point);
}

void CProfilePopup::OnButtonUp(POINT point)
{
    // The default handling comes first because OnItemClick can destroy the window through the
    // change of focus.
    Default();
    OnItemClick(point);
}

// Nothing is sent from here. Giving the focus to the owner leads to OnKillFocus, which destroys
// the window, and OnNcDestroy then sends the pick. Releases in the group column or off the cells
// leave the popup open.
void CProfilePopup::OnItemClick(POINT point)
{
    const RECT groupColumn{0, 0, m_look.splitLine, GetClientRect().bottom};
    if (PtInRect(&groupColumn, point))
        return;
    if (ItemFromPoint(point) >= 0 && m_ownerWindow && ::IsWindow(m_ownerWindow))
        ::SetFocus(m_ownerWindow); // the popup loses the focus and closes
}

// The keyboard: the arrows walk the groups and the cells, Enter picks, Escape closes.

void CProfilePopup::MoveHighlight(UINT key)
{
    const SProfileGroup* group = SelectedGroup();
    const int count = group ? static_cast<int>(group->items.size()) : 0;
    // At least one column, since the left key divides by this number.
    const int columns = std::max(m_look.maxColumn, 1);
    // No highlighted item means that the keys act on the group column.
    if (m_hoveredItem < 0) {
        // In the group column: up and down change the group, right enters the grid.
        const int groups = static_cast<int>(m_groups.size());
        if (key == VK_UP || key == VK_DOWN) {
            // With no group selected, both keys go to the first one. The clamp stops at the ends
            // without wrapping.
            const int next = m_selectedGroup < 0 ? 0 : m_selectedGroup + (key == VK_UP ? -1 : 1);
            SelectGroup(std::clamp(next, 0, std::max(groups - 1, 0)));
        } else if ((key == VK_RIGHT || key == VK_HOME) && count > 0) {
            HighlightItem(0);
        } else if (key == VK_END && count > 0) {
            HighlightItem(count - 1);
        }
    } else {
        int next = m_hoveredItem;
        switch (key) {
        case VK_LEFT:
            // With three columns, left from item 4 goes to 3, but left from 3 leaves the grid.
            // Right has no such edge: from item 2 it goes on to 3 in the next row.
            if (m_hoveredItem % columns == 0) {
                m_hoveredItem = -1; // back to the group column
                Invalidate(TRUE);
                return;
            }
            next = m_hoveredItem - 1;
            break;
        case VK_RIGHT:
            next = m_hoveredItem + 1;
            break;
        case VK_UP:
            next = m_hoveredItem - columns;
            break;
        case VK_DOWN:
            next = m_hoveredItem + columns;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = count - 1;
            break;
        default:
            break;
        }
        // A step that leaves the list is dropped, not shortened: with 7 items in 3 columns, down
        // from item 5 would be 8, so the highlight stays.
        if (next >= 0 && next < count && next != m_hoveredItem)
            HighlightItem(next);
    }
    if (m_hoveredItem >= 0)
        EnsureItemVisible(m_hoveredItem);
}

void CProfilePopup::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        MoveHighlight(key);
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (m_hoveredItem < 0)
            return;
        // Set before the focus moves, because SetFocus destroys the popup before it returns and
        // OnNcDestroy reads the flag during that call.
        m_pickedByKeyboard = true;
        if (m_ownerWindow && ::IsWindow(m_ownerWindow))
            ::SetFocus(m_ownerWindow);
        else
            DestroyWindow();
        return;
    case VK_ESCAPE:
        // This too must be set before the focus moves, or closing with the pointer over the popup
        // would count as a pick.
        m_cancelled = true;
        if (m_ownerWindow && ::IsWindow(m_ownerWindow))
            ::SetFocus(m_ownerWindow);
        else
            DestroyWindow();
        return;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
    }
}

// Closing.

void CProfilePopup::OnKillFocus(HWND next)
{
    CWnd::OnKillFocus(next);
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CProfilePopup::OnNcDestroy(LRESULT& result)
{
    // The rectangle is read before the default handling, while the window still exists. The
    // members may be used after it, since the object is deleted only when the handlers have
    // returned.
    const RECT window = GetWindowRect();
    POINT cursor{};
    GetCursorPos(&cursor);
    const int group = m_selectedGroup;
    const int item = m_hoveredItem;
    result = Default();
    // Posted, not sent, so it waits in the owner's queue while a pick is sent below. It goes out
    // after Escape as well.
    if (IsAnchored() && m_ownerWindow && ::IsWindow(m_ownerWindow))
        ::PostMessageW(m_ownerWindow, kProfilePopupClosed, 0, 0);

    // An owner that is itself going away (hidden first, then destroyed) hears nothing: the popup
    // only dies with it.
    if (!m_ownerWindow || !::IsWindow(m_ownerWindow) || !::IsWindowVisible(m_ownerWindow) || m_cancelled)
        return;
    // A close by mouse is a pick only with the pointer over the popup; a click elsewhere just
    // closes it.
    if (!m_pickedByKeyboard && !PtInRect(&window, cursor))
        return;
    // This form sends the item index unchecked, and it can be -1; the receiver has to test it.
    if (!IsAnchored()) {
        ::SendMessageW(m_ownerWindow, kProfilePopupPick, static_cast<WPARAM>(group), static_cast<LPARAM>(item));
        return;
    }
    const SProfileGroup* chosen = SelectedGroup();
    // Here the second value is the profile's id, and without a highlighted item nothing is sent.
    if (chosen && item >= 0 && item < static_cast<int>(chosen->items.size()))
        ::SendMessageW(m_ownerWindow, kProfilePopupPick, static_cast<WPARAM>(group),
                       static_cast<LPARAM>(chosen->items[static_cast<size_t>(item)].profileId));
}

// The tooltip shows the hovered profile's description.

void CProfilePopup::EnsureToolTip()
{
    if (!m_toolTip.m_hWnd) {
        if (!m_toolTip.Create(this, TTS_ALWAYSTIP))
            return;
        m_toolTip.SetDelayTime(TTDT_AUTOMATIC, 100);
        // Descriptions are sentences: wrapped at the grid's width instead of one screen-wide line.
        m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, std::max(m_width - m_look.splitLine, 200));
        m_toolTip.Activate(FALSE);
    }
    if (m_toolTip.GetToolCount() == 0) {
        // One tool covers the whole client area, and OnMouseMove changes its text from cell to
        // cell.
        const RECT client = GetClientRect();
        m_toolTip.AddTool(m_hWnd, m_tipText, &client, kToolId);
    }
}

BOOL CProfilePopup::PreTranslateMessage(MSG* msg)
{
    // The tooltip learns of the mouse only through messages relayed before they are dispatched,
    // and only this window's own are passed on.
    if (msg->hwnd == m_hWnd && m_hWnd) {
        EnsureToolTip();
        if (m_toolTip.m_hWnd)
            m_toolTip.RelayEvent(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

BOOL CProfilePopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->hwndFrom == m_toolTip.m_hWnd && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The tooltip receives a pointer, not a copy, so the text has to live in a member that
        // outlasts this call.
        info->lpszText = const_cast<wchar_t*>(m_tipText.c_str());
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CProfilePopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCDESTROY: {
        LRESULT result = 0;
        OnNcDestroy(result);
        return result; // the base deletes the popup once every handler has returned
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Both buttons pick. The signed macros keep coordinates left of or above the client area
        // negative.
        OnButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
