#include "media/OleDragListCtrl.h"

#include "classlib/DroppedFiles.h"

#include <commctrl.h>

namespace {

// Paints again the part of one shown top-level window that lies under the rectangle of `data`.
BOOL CALLBACK RepaintPartUnder(HWND window, LPARAM data)
{
    const RECT& passed = *reinterpret_cast<const RECT*>(data);
    RECT frame{};
    RECT both{};
    if (!IsWindowVisible(window) || !GetWindowRect(window, &frame) || !IntersectRect(&both, &frame, &passed))
        return TRUE;
    // In the client's coordinates, as the redraw takes them (the frame lies at negative ones).
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&both, -origin.x, -origin.y);
    // Invalidated only: each window paints from its own paint message, so that the drop does not
    // hold the thread while the whole screen under the drag's path is drawn again.
    RedrawWindow(window, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// Every shown top-level window over the screen rectangle, whichever program it belongs to, paints
// that part of itself again (the desktop's own invalidation does not reach them under Wine).
// A named stdcall function: the system calls it, and a lambda does not convert in 32 bits.
void RepaintWindowsUnder(const RECT& screen)
{
    if (IsRectEmpty(&screen))
        return;
    EnumWindows(&RepaintPartUnder, reinterpret_cast<LPARAM>(&screen));
}

} // namespace

COleDragListCtrl::COleDragListCtrl() : m_dropTarget(*this) {}

COleDragListCtrl::~COleDragListCtrl()
{
    m_dragThread.Stop();
    m_dropTarget.Revoke();
    if (m_dragImage)
        ImageList_Destroy(m_dragImage);
}

int COleDragListCtrl::OnCreate(CREATESTRUCTW* create)
{
    if (CListCtrl::OnCreate(create) == -1)
        return -1;
    m_dropTarget.Register(m_hWnd);
    return 0;
}

void COleDragListCtrl::OnDestroy()
{
    m_dragThread.Stop();
    m_dropTarget.Revoke();
    CListCtrl::OnDestroy();
}

void COleDragListCtrl::RememberPress(POINT point)
{
    m_pressPoint = point;
    m_pressTime = GetTickCount();
    m_pressScroll = GetScrollPos(m_hWnd, SB_VERT);
}

void COleDragListCtrl::OnLButtonDown(UINT flags, POINT point)
{
    RememberPress(point);
    CListCtrl::OnLButtonDown(flags, point);
}

DROPEFFECT COleDragListCtrl::CListCtrlDropTarget::OnDragEnter(HWND, IDataObject* data, DWORD keyState, POINT point)
{
    return m_owner.OnDragOver(data, keyState, point, GetAllowedEffects());
}

DROPEFFECT COleDragListCtrl::CListCtrlDropTarget::OnDragOver(HWND, IDataObject* data, DWORD keyState, POINT point)
{
    return m_owner.OnDragOver(data, keyState, point, GetAllowedEffects());
}

BOOL COleDragListCtrl::CListCtrlDropTarget::OnDrop(HWND, IDataObject* data, DROPEFFECT, POINT)
{
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&format, &medium)))
        return FALSE;
    const std::vector<std::wstring> names = ReadNames(static_cast<HDROP>(medium.hGlobal));
    ReleaseStgMedium(&medium);
    m_owner.OnFilesDropped(names);
    return TRUE;
}

DROPEFFECT COleDragListCtrl::OnDragOver(IDataObject* data, DWORD, POINT, DWORD allowedEffects)
{
    if (!HasFileList(data))
        return DROPEFFECT_NONE;
    return (allowedEffects & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// The user's order: a selection dragged from the pane lands as the pane showed it.
std::vector<std::wstring> COleDragListCtrl::ReadNames(HDROP drop)
{
    return ReadDroppedFiles(drop).names;
}

void COleDragListCtrl::OnDropFiles(HDROP drop)
{
    const std::vector<std::wstring> names = ReadNames(drop);
    DragFinish(drop);
    OnFilesDropped(names);
}

std::wstring COleDragListCtrl::GetItemPath(int)
{
    return {};
}
void COleDragListCtrl::OnFilesDropped(const std::vector<std::wstring>&) {}
HIMAGELIST COleDragListCtrl::CreateDragImage(POINT*)
{
    return nullptr;
}
HBITMAP COleDragListCtrl::GetItemBitmap(int)
{
    return nullptr;
}

bool COleDragListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == m_hWnd && header->code == LVN_BEGINDRAG) {
            result = BeginDrag(*reinterpret_cast<const NMLISTVIEW*>(lParam));
            return true;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT COleDragListCtrl::BeginDrag(const NMLISTVIEW& notice)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT client = cursor;
    ScreenToClient(m_hWnd, &client);
    const bool waited = GetTickCount() - m_pressTime > 9;
    const bool moved = client.x < m_pressPoint.x - 4 || client.x >= m_pressPoint.x + 4 ||
                       client.y < m_pressPoint.y - 4 || client.y >= m_pressPoint.y + 4;
    if (!waited || !moved)
        return 0;

    std::vector<std::wstring> paths;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        paths.push_back(GetItemPath(row));
    if (!paths.empty()) {
        POINT hotSpot{};
        if (HIMAGELIST image = CreateDragImage(&hotSpot)) {
            OnDragStarting();
            if (!m_dragThread.IsRunning())
                m_dragThread.Start([this] { DragThreadLoop(); });
            std::lock_guard<std::mutex> hold(m_dragLock);
            if (m_dragImage)
                ImageList_Destroy(m_dragImage);
            m_dragImage = image;
            int width = 0;
            int height = 0;
            ImageList_GetIconSize(image, &width, &height);
            m_dragHotSpot = hotSpot;
            m_dragImageSize = SIZE{width, height};
            m_dragPassed = RECT{};
            ImageList_BeginDrag(image, 0, hotSpot.x, hotSpot.y);
            ImageList_DragEnter(GetDesktopWindow(), cursor.x, cursor.y);
            NoteImagePlace(cursor);
            m_lastCursor = cursor;
            ImageList_DragShowNolock(TRUE);
        }
        m_dragging = 1;
    }
    // Wide names: the ANSI form of the block would lose every name outside the code page.
    auto* source = new COleDataSource();
    source->CacheGlobalData(CF_HDROP, MakeFileListBlock(paths, notice.ptAction));
    COleDropSource dropSource;
    m_lastEffect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_LINK, &dropSource);
    source->Release();
    return OnEndDrag(m_lastEffect);
}

LRESULT COleDragListCtrl::OnEndDrag(DROPEFFECT)
{
    m_dragging = 0;
    {
        std::lock_guard<std::mutex> hold(m_dragLock);
        if (m_dragImage) {
            ImageList_DragLeave(GetDesktopWindow());
            ImageList_EndDrag();
            ImageList_Destroy(m_dragImage);
            m_dragImage = nullptr;
            // Taking the image away puts back what the screen showed under it when it came,
            // which is not always what the windows there show now (under Wine it can be black):
            // they paint themselves again.
            RepaintWindowsUnder(m_dragPassed);
            m_dragPassed = RECT{};
        }
    }
    OnDragFinished();
    return 0;
}

void COleDragListCtrl::StepDragImage(bool stop)
{
    if (!m_dragging)
        return;
    OnDragTick();
    if (stop) {
        m_dragging = 0;
        return;
    }
    std::lock_guard<std::mutex> hold(m_dragLock);
    POINT cursor{};
    GetCursorPos(&cursor);
    if (!m_dragImage || (cursor.x == m_lastCursor.x && cursor.y == m_lastCursor.y))
        return;
    m_lastCursor = cursor;
    NoteImagePlace(cursor);
    ImageList_DragMove(cursor.x, cursor.y);
}

void COleDragListCtrl::NoteImagePlace(POINT cursor)
{
    const RECT place{cursor.x - m_dragHotSpot.x, cursor.y - m_dragHotSpot.y,
                     cursor.x - m_dragHotSpot.x + m_dragImageSize.cx, cursor.y - m_dragHotSpot.y + m_dragImageSize.cy};
    UnionRect(&m_dragPassed, &m_dragPassed, &place);
}

void COleDragListCtrl::DragThreadLoop()
{
    const UINT_PTR timer = ::SetTimer(nullptr, 1, 20, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER)
            StepDragImage(false);
        if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000))
            StepDragImage(true);
    }
    ::KillTimer(nullptr, timer);
}
