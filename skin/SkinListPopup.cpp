// The combo box's list popup: layout, painting, mouse, keys, scrolling and its end.
#include "skin/SkinListPopup.h"

#include "classlib/DC.h"
#include "common/Gdi.h"
#include "skin/SkinState.h"

#include <algorithm>

namespace nsSkin {

namespace {

HWND g_autocompletePopup = nullptr;

// A property that marks list popups, so a window handle can be checked before its object is used.
const wchar_t* PopupProperty()
{
    return L"Vostrel.SkinListPopup";
}

int SafeRowHeight()
{
    const int height = GetSkinMetrics().popupRowHeight;
    return height > 0 ? height : 18;
}

} // namespace

CSkinListPopup* FindListPopup(HWND window)
{
    if (!window || !::IsWindow(window) || !GetPropW(window, PopupProperty()))
        return nullptr;
    return dynamic_cast<CSkinListPopup*>(CWnd::FromHandlePermanent(window));
}

HWND GetCurrentAutocompletePopup()
{
    if (g_autocompletePopup && !FindListPopup(g_autocompletePopup))
        g_autocompletePopup = nullptr;
    return g_autocompletePopup;
}

void SetCurrentAutocompletePopup(HWND popup)
{
    g_autocompletePopup = popup;
}

CSkinListPopup* CSkinListPopup::Open(const RECT& ownerScreenRect, const std::vector<std::wstring>& strings, int tag,
                                     CWnd* owner, BOOL layered, const SListPopupColors& colors, BOOL keepFocus,
                                     HWND* registerAt)
{
    if (!owner || !owner->m_hWnd)
        return nullptr;
    auto* popup = new CSkinListPopup();
    popup->m_strings = strings;
    popup->m_tag = tag;
    popup->m_owner = owner->m_hWnd;
    popup->m_ownerRect = ownerScreenRect;
    popup->m_keepFocus = keepFocus;
    popup->m_borderColor = colors.border;
    popup->m_textColor = colors.text;
    popup->m_backgroundColor = colors.background;
    popup->m_hotTextColor = colors.hotText;
    popup->m_hotBackgroundColor = colors.hotBackground;
    popup->m_backgroundBrush.CreateSolidBrush(colors.background);
    popup->m_rowHeight = SafeRowHeight();
    const bool translucent = layered && GetOSVersionClass() >= 7;
    static const std::wstring className =
        RegisterWindowClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
    const RECT start{ownerScreenRect.left, ownerScreenRect.bottom, ownerScreenRect.left + 1,
                     ownerScreenRect.bottom + 1};
    if (!popup->CreateEx(WS_EX_TOOLWINDOW | (translucent ? WS_EX_LAYERED : 0), className.c_str(), L"",
                         WS_POPUP | WS_VSCROLL, start, owner->m_hWnd, 0)) {
        delete popup;
        return nullptr;
    }
    popup->SetAutoDelete(true);
    SetPropW(popup->m_hWnd, PopupProperty(), reinterpret_cast<HANDLE>(1));
    if (translucent)
        SetLayeredWindowAttributes(popup->m_hWnd, 0, static_cast<BYTE>(popup->m_opacity * 255 / 100), LWA_ALPHA);
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, static_cast<int>(strings.size()) - 1),
                    static_cast<UINT>(kPopupVisibleRows),
                    0,
                    0};
    SetScrollInfo(popup->m_hWnd, SB_VERT, &info, FALSE);
    popup->Layout(ownerScreenRect);
    popup->ShowWindow(SW_SHOW);
    SetCapture(popup->m_hWnd);
    if (registerAt)
        *registerAt = popup->m_hWnd;
    return popup;
}

HFONT CSkinListPopup::OwnerFont() const
{
    HWND parent = m_owner && ::IsWindow(m_owner) ? ::GetParent(m_owner) : nullptr;
    HFONT font = parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void CSkinListPopup::Layout(const RECT& ownerScreenRect)
{
    int widest = 0;
    {
        CClientDC dc(m_hWnd);
        nsWin::CScopedSelect font(dc.m_hDC, OwnerFont());
        for (const std::wstring& text : m_strings) {
            SIZE size{};
            GetTextExtentPoint32W(dc.m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
        }
    }
    const int width = std::max(widest + 2 * GetSkinMetrics().popupTextMargin,
                               static_cast<int>(ownerScreenRect.right - ownerScreenRect.left));
    const int rows = std::min(static_cast<int>(m_strings.size()), kPopupVisibleRows);
    const int height = std::max(1, rows) * m_rowHeight;
    m_region.Attach(CreateRectRgn(0, 0, width, height));
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    nsWin::CRegionHandle copy(CreateRectRgn(0, 0, width, height));
    if (SetWindowRgn(m_hWnd, copy, FALSE))
        copy.Detach(); // the window owns it now
    const RECT window = GetWindowRect();
    if (window.bottom > GetSystemMetrics(SM_CYFULLSCREEN))
        SetWindowPos(nullptr, window.left, ownerScreenRect.top - height, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

int CSkinListPopup::GetScrollPosition() const
{
    return m_hWnd ? GetScrollPos(m_hWnd, SB_VERT) : 0;
}

bool CSkinListPopup::ShowsScrollBar() const
{
    return static_cast<int>(m_strings.size()) > kPopupVisibleRows;
}

void CSkinListPopup::ScrollTo(int position)
{
    const int last = std::max(0, static_cast<int>(m_strings.size()) - kPopupVisibleRows);
    position = std::clamp(position, 0, last);
    if (position == GetScrollPosition())
        return;
    SetScrollPos(m_hWnd, SB_VERT, position, TRUE);
    Invalidate(FALSE);
}

void CSkinListPopup::DrawItem(DRAWITEMSTRUCT* item)
{
    const int index = static_cast<int>(item->itemID);
    const int position = GetScrollPosition();
    if (index < position || index > position + kPopupVisibleRows)
        return;
    const SSkinMetrics& metrics = GetSkinMetrics();
    RECT row = item->rcItem;
    OffsetRect(&row, 0, -position * m_rowHeight);
    InflateRect(&row, -4 * metrics.borderWidth, -2 * metrics.borderHeight);
    const bool hot = (item->itemState & ODS_SELECTED) != 0;
    nsWin::CGdiObject<HBRUSH> hotBrush(hot ? CreateSolidBrush(m_hotBackgroundColor) : nullptr);
    FillRect(item->hDC, &row, hot ? hotBrush.Get() : m_backgroundBrush.Get());
    const int saved = SaveDC(item->hDC);
    SelectObject(item->hDC, OwnerFont());
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, hot ? m_hotTextColor : m_textColor);
    const auto* text = reinterpret_cast<const wchar_t*>(item->itemData);
    RECT textRect = row;
    textRect.left += 4;
    DrawTextW(item->hDC, text, -1, &textRect, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    RestoreDC(item->hDC, saved);
}

BOOL CSkinListPopup::OnEraseBkgnd(HDC)
{
    return TRUE;
}

void CSkinListPopup::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    const RECT client = GetClientRect();
    CBitmap frame;
    frame.CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    nsWin::CMemoryDC memory(dc);
    {
        nsWin::CScopedSelect select(memory.Get(), frame.Get());
        FillRect(memory.Get(), &client, m_backgroundBrush.Get());
        for (size_t i = 0; i < m_strings.size(); ++i) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_LISTBOX;
            item.itemID = static_cast<UINT>(i);
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = static_cast<int>(i) == m_hotItem ? ODS_SELECTED : ODS_DEFAULT;
            item.hwndItem = m_hWnd;
            item.hDC = memory.Get();
            item.rcItem =
                RECT{0, static_cast<LONG>(i) * m_rowHeight, client.right, static_cast<LONG>(i + 1) * m_rowHeight};
            item.itemData = reinterpret_cast<ULONG_PTR>(m_strings[i].c_str());
            DrawItem(&item);
        }
        nsWin::CGdiObject<HBRUSH> border(CreateSolidBrush(m_borderColor));
        const SSkinMetrics& metrics = GetSkinMetrics();
        FrameRgn(memory.Get(), m_region.Get(), border.Get(), std::max(1, metrics.borderWidth),
                 std::max(1, metrics.borderHeight));
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    }
    EndPaint(m_hWnd, &paint);
}

void CSkinListPopup::OnMouseMove(UINT, POINT point)
{
    const RECT client = GetClientRect();
    if (!PtInRect(&client, point) || m_strings.empty())
        return;
    const int row = std::min(static_cast<int>(m_strings.size()) - 1, static_cast<int>(point.y) / m_rowHeight);
    const int hot = GetScrollPosition() + row;
    if (hot < 0 || hot >= static_cast<int>(m_strings.size()) || hot == m_hotItem)
        return;
    m_hotItem = hot;
    Invalidate(FALSE);
    UpdateWindow();
}

void CSkinListPopup::OnClickAt(POINT* point)
{
    const RECT client = GetClientRect();
    if (ShowsScrollBar() && point->x >= client.right && point->y >= 0 && point->y < client.bottom) {
        // The scroll bar strip: arrows at the ends, the rest sets the position.
        const int arrow = std::max(1, GetSkinMetrics().scrollArrowHeight);
        const int last = static_cast<int>(m_strings.size()) - kPopupVisibleRows;
        if (point->y < arrow) {
            ScrollTo(GetScrollPosition() - 1);
        } else if (point->y >= client.bottom - arrow) {
            ScrollTo(GetScrollPosition() + 1);
        } else {
            const int track = std::max(1, static_cast<int>(client.bottom) - 2 * arrow);
            ScrollTo((static_cast<int>(point->y) - arrow) * last / track);
        }
        return;
    }
    POINT screen = *point;
    ClientToScreen(m_hWnd, &screen);
    const RECT window = GetWindowRect();
    SelectItem(PtInRect(&window, screen) ? m_hotItem : -1);
}

void CSkinListPopup::OnLButtonUp(UINT, POINT point)
{
    OnClickAt(&point);
}
void CSkinListPopup::OnRButtonUp(UINT, POINT point)
{
    OnClickAt(&point);
}

void CSkinListPopup::SelectItem(int index)
{
    m_hotItem = index;
    m_keepFocus = FALSE;
    const HWND owner = m_owner;
    const bool focused = ::GetFocus() == m_hWnd;
    if (owner && ::IsWindow(owner))
        ::SetFocus(owner); // the popup loses the focus, which ends it
    // A popup that never had the focus (the owner kept it) ends here.
    if (!focused && m_hWnd && !m_closing)
        Close();
}

void CSkinListPopup::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_UP:
        ScrollTo(GetScrollPosition() - 1);
        return;
    case VK_DOWN:
        ScrollTo(GetScrollPosition() + 1);
        return;
    case VK_RETURN:
        SelectItem(m_hotItem);
        return;
    case VK_ESCAPE:
        SelectItem(-1);
        return;
    case VK_F10:
        if (m_owner && ::IsWindow(m_owner) && m_hotItem >= 0 && m_hotItem < static_cast<int>(m_strings.size()))
            ::SendMessageW(m_owner, kComboTextMessage, static_cast<WPARAM>(m_hotItem),
                           reinterpret_cast<LPARAM>(m_strings[static_cast<size_t>(m_hotItem)].c_str()));
        return;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
    }
}

BOOL CSkinListPopup::OnMouseWheel(UINT, short delta, POINT)
{
    ScrollTo(GetScrollPosition() + (delta < 0 ? 1 : -1));
    return TRUE;
}

void CSkinListPopup::OnVScroll(UINT code, UINT position, HWND)
{
    const int now = GetScrollPosition();
    switch (code) {
    case SB_LINEUP:
        ScrollTo(now - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(now + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(now - 5);
        break;
    case SB_PAGEDOWN:
        ScrollTo(now + 5);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        ScrollTo(static_cast<int>(position));
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(static_cast<int>(m_strings.size()));
        break;
    default:
        break;
    }
}

void CSkinListPopup::OnKillFocus(HWND next)
{
    CWnd::OnKillFocus(next);
    if (m_closing)
        return;
    if (m_keepFocus && next == m_owner) {
        if (::GetCapture() == m_hWnd)
            ReleaseCapture();
        return;
    }
    Close();
}

void CSkinListPopup::Close()
{
    if (m_closing || !m_hWnd)
        return;
    m_closing = true;
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    DestroyWindow();
}

void CSkinListPopup::CloseSilently()
{
    m_silent = true;
    Close();
}

LRESULT CSkinListPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSKEYDOWN && wParam == VK_F10) {
        OnKeyDown(VK_F10, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == WM_NCDESTROY) {
        m_closing = true;
        RemovePropW(m_hWnd, PopupProperty());
        if (g_autocompletePopup == m_hWnd)
            g_autocompletePopup = nullptr;
        if (!m_silent && m_owner && ::IsWindow(m_owner))
            ::PostMessageW(m_owner, kPopupClosedMessage, static_cast<WPARAM>(m_hotItem), static_cast<LPARAM>(m_tag));
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace nsSkin
