// The viewer's notifications, mouse and keys, and selection with its reports to the listener.
#include "media/ThumbnailViewer.h"

#include "media/ListSelection.h"

#include "classlib/UITask.h"

#include <commctrl.h>
#include <windowsx.h>

LRESULT CMediaFileThumbnailViewer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        RememberPress(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (wParam == MK_LBUTTON)
            AdjustPressPoint(lParam);
        else if (OnShiftPress(wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    case WM_MOUSEWHEEL:
        DefWindowProc(message, wParam, lParam);
        return 0;
    default:
        return COleDragListCtrl::WindowProc(message, wParam, lParam);
    }
}

// A press on an entry beside its picture lands on empty space, so it does not select the entry.
void CMediaFileThumbnailViewer::AdjustPressPoint(LPARAM& lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0 || HitTestPicture(index, point))
        return;
    RECT item{};
    if (!ItemRect(index, &item))
        return;
    const bool upper = point.y - item.top <= item.bottom - point.y;
    if (item.top == 0) {
        point.y = upper ? item.top : item.bottom + 2;
        point.x = (point.x - item.left <= item.right - point.x) ? item.left : item.right;
    } else {
        point.y = upper ? item.top - 1 : item.bottom + 1;
    }
    lParam = MAKELPARAM(point.x, point.y);
}

// Shift+click on an entry's picture selects the range from the anchor, in list order, reported
// once; beside the picture it is a press on empty space, as a plain press is.
bool CMediaFileThumbnailViewer::OnShiftPress(WPARAM keys, POINT point)
{
    if (!(keys & MK_SHIFT))
        return false;
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index < 0 || !HitTestPicture(index, point))
        return false;
    m_bulkSelection = true;
    nsMedia::SelectRangeOnShiftPress(m_hWnd, index, keys);
    m_bulkSelection = false;
    OnSelectionChanged();
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    return true;
}

BOOL CMediaFileThumbnailViewer::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000))
        SelectAll();
    return COleDragListCtrl::PreTranslateMessage(msg);
}

BOOL CMediaFileThumbnailViewer::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(m_hWnd, &cursor);
    LVHITTESTINFO hit{};
    hit.pt = cursor;
    const int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (index >= 0 && HitTestPicture(index, cursor)) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return COleDragListCtrl::OnSetCursor(window, hitTest, message);
}

bool CMediaFileThumbnailViewer::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || !header || header->hwndFrom != m_hWnd)
        return COleDragListCtrl::OnChildNotify(message, wParam, lParam, result);
    result = 0;
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0)
            info->item.pszText[0] = L'\0';
        if (info->item.mask & LVIF_IMAGE) {
            std::lock_guard<std::recursive_mutex> hold(m_itemLock);
            const int index = info->item.iItem;
            const bool made =
                index >= 0 && index < static_cast<int>(m_entries.size()) && m_entries[index] && m_entries[index]->made;
            info->item.iImage = made ? index : static_cast<int>(m_entries.size());
        }
        return true;
    }
    case LVN_ODCACHEHINT:
        return true;
    case NM_CUSTOMDRAW:
        result = OnCustomDraw(reinterpret_cast<NMCUSTOMDRAW*>(lParam));
        return true;
    case NM_CLICK: {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        // Ctrl+click has just taken the entry out: it stays out.
        if (click->iItem >= 0 && nsMedia::IsPlainClick() &&
            !(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(click->iItem), LVIS_SELECTED) & LVIS_SELECTED))
            SetItemState(click->iItem, LVIS_SELECTED, LVIS_SELECTED);
        return true;
    }
    case NM_DBLCLK:
        result = OnActivate(reinterpret_cast<const NMITEMACTIVATE*>(lParam));
        return true;
    case NM_RETURN:
        result = OnActivate(nullptr);
        return true;
    case NM_RCLICK:
        OnRightClickItem(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return true;
    case LVN_KEYDOWN:
        if (m_listener)
            return true;
        return COleDragListCtrl::OnChildNotify(message, wParam, lParam, result);
    case LVN_ITEMCHANGED:
        if (!m_bulkSelection)
            OnSelectionChanged();
        return true;
    default:
        return COleDragListCtrl::OnChildNotify(message, wParam, lParam, result);
    }
}

// A double click at the picture, or Return on the focused entry, opens a picture.
LRESULT CMediaFileThumbnailViewer::OnActivate(const NMITEMACTIVATE* notice)
{
    int index = -1;
    if (notice) {
        index = notice->iItem;
        if (index < 0 || !HitTestPicture(index, notice->ptAction))
            return 0;
    } else {
        index = GetNextItem(-1, LVNI_FOCUSED);
        if (index < 0)
            return 0;
    }
    SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    int kind = kMediaKindUnknown;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (index < static_cast<int>(m_entries.size()) && m_entries[index])
            kind = m_entries[index]->GetKind();
    }
    if (kind == kMediaKindPicture && m_listener)
        m_listener->OnItemActivated();
    return 0;
}

void CMediaFileThumbnailViewer::ReportPreview(const CThumbItem& entry)
{
    if (!m_listener)
        return;
    const std::wstring path = entry.GetPath();
    m_listener->PreviewFile(path.c_str(), &entry.created, entry.storedWidth, entry.storedHeight, entry.sizeLow,
                            entry.sizeHigh);
}

// The rows are selected in one step (index -1): row by row, each selection is a notification and
// a repaint, and a few thousand rows took seconds.
void CMediaFileThumbnailViewer::SelectAll()
{
    m_bulkSelection = true;
    const int rows = GetItemCount();
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        for (auto& entry : m_entries)
            if (entry)
                entry->selected |= 1;
    }
    // The focus stays on its entry: moving it to the last row scrolled the view there.
    nsMedia::SelectEveryItem(m_hWnd);
    m_bulkSelection = false;
    ++m_selectionTurn;
    if (rows > 0 && m_listener) {
        m_listener->OnSelectionChanged(rows);
        // The preview reads its picture (half of the 100 ms Ctrl+A held the thread for): it comes
        // at a message of its own, unless the selection changed again by then.
        const unsigned turn = m_selectionTurn;
        const std::weak_ptr<char> alive = m_alive;
        const auto preview = [this, turn, alive] {
            if (alive.expired() || turn != m_selectionTurn || !m_listener)
                return;
            std::lock_guard<std::recursive_mutex> hold(m_itemLock);
            if (!m_entries.empty() && m_entries[0] && (m_entries[0]->selected & 1))
                ReportPreview(*m_entries[0]);
        };
        if (!m_tasks || !m_tasks->IsRunning() || !m_tasks->Post(preview))
            preview();
    }
    ::SetFocus(m_hWnd);
    // Painted at its own message: at once, the repaint of a full pane came on top of the above.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CMediaFileThumbnailViewer::SelectNone()
{
    m_bulkSelection = true;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        for (auto& entry : m_entries)
            if (entry)
                entry->selected &= ~1u;
    }
    SetItemState(-1, 0, LVIS_SELECTED);
    m_bulkSelection = false;
    ++m_selectionTurn;
    if (m_listener)
        m_listener->OnSelectionChanged(0);
    ::SetFocus(m_hWnd);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CMediaFileThumbnailViewer::OnSelectionChanged()
{
    ++m_selectionTurn;
    std::unique_lock<std::recursive_mutex> hold(m_itemLock);
    for (auto& entry : m_entries)
        if (entry)
            entry->selected &= ~1u;
    int last = -1;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        if (row < static_cast<int>(m_entries.size()) && m_entries[row]) {
            m_entries[row]->selected |= 1;
            last = row;
        }
    }
    if (last >= 0 && m_listener)
        ReportPreview(*m_entries[last]);
}

BOOL CMediaFileThumbnailViewer::GetSelectedFiles(IMediaFileList* out)
{
    if (!out)
        return FALSE;
    out->Clear();
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    for (const auto& entry : m_entries)
        if (entry && (entry->selected & 1) && entry->file)
            out->AddName(entry->file->GetFileName());
    return TRUE;
}

int CMediaFileThumbnailViewer::DeleteSelected()
{
    std::vector<int> selected;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i] && (m_entries[i]->selected & 1))
                selected.push_back(static_cast<int>(i));
    }
    DeleteItems(selected);
    return 1;
}
