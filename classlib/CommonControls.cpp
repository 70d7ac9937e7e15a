// Trackbar, tooltip, list view and image list wrappers.
#include "classlib/CommonControls.h"

#include <vector>

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, TRACKBAR_CLASSW, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    const RECT none{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, none, parent ? parent->m_hWnd : nullptr,
                  0))
        return FALSE;
    return TRUE;
}

TTTOOLINFOW CToolTipCtrl::ToolInfo(HWND window, UINT_PTR id) const
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    info.uId = id;
    return info;
}

BOOL CToolTipCtrl::AddTool(HWND window, const std::wstring& text, const RECT* rect, UINT_PTR id)
{
    TTTOOLINFOW info = ToolInfo(window, id);
    if (rect) {
        info.rect = *rect;
    } else {
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(window);
    }
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(HWND window, UINT_PTR id)
{
    TTTOOLINFOW info = ToolInfo(window, id);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(const std::wstring& text, HWND window, UINT_PTR id)
{
    TTTOOLINFOW info = ToolInfo(window, id);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::wstring CToolTipCtrl::GetText(HWND window, UINT_PTR id) const
{
    std::vector<wchar_t> buffer(1024, L'\0');
    TTTOOLINFOW info = ToolInfo(window, id);
    info.lpszText = buffer.data();
    SendMessage(TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&info));
    buffer.back() = L'\0';
    return buffer.data();
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, WC_LISTVIEWW, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

int CListCtrl::InsertColumn(int index, const std::wstring& heading, int width)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(heading.c_str());
    column.cx = width;
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

int CListCtrl::InsertItem(int index, const std::wstring& text, int image)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0u);
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.iImage = image;
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const std::wstring& text)
{
    LVITEMW entry{};
    entry.iSubItem = subItem;
    entry.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&entry)));
}

std::wstring CListCtrl::GetItemText(int item, int subItem) const
{
    std::vector<wchar_t> buffer(1024, L'\0');
    LVITEMW entry{};
    entry.iSubItem = subItem;
    entry.pszText = buffer.data();
    entry.cchTextMax = static_cast<int>(buffer.size());
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&entry));
    buffer.back() = L'\0';
    return buffer.data();
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMW entry{};
    entry.state = state;
    entry.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&entry)));
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT code) const
{
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(POINT point, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = point;
    const int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return item;
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_list = ImageList_Create(cx, cy, flags, initial, grow);
    return m_list != nullptr;
}

void CImageList::DeleteImageList()
{
    if (m_list)
        ImageList_Destroy(m_list);
    m_list = nullptr;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_list;
    m_list = nullptr;
    return list;
}
