// Window behaviour of a skin dialog: set-up, tooltips, relayout and region stretching on size
// changes, its own frame resizing (there is no system border) and dragging by the background.
#include "skin/SkinDialog.h"

#include "common/Gdi.h"
#include "skin/BitmapListBox.h"

#include <vector>

namespace nsSkin {

namespace {

MINMAXINFO AskMinMaxInfo(HWND window)
{
    MINMAXINFO info{};
    info.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    ::SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

bool IsLeftCode(int code)
{
    return code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT;
}
bool IsRightCode(int code)
{
    return code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT;
}
bool IsTopCode(int code)
{
    return code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT;
}
bool IsBottomCode(int code)
{
    return code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT;
}

// The sizing edge (WMSZ_LEFT .. WMSZ_BOTTOMRIGHT) of a frame hit code.
int SizingEdge(int code)
{
    switch (code) {
    case HTLEFT:
        return WMSZ_LEFT;
    case HTRIGHT:
        return WMSZ_RIGHT;
    case HTTOP:
        return WMSZ_TOP;
    case HTTOPLEFT:
        return WMSZ_TOPLEFT;
    case HTTOPRIGHT:
        return WMSZ_TOPRIGHT;
    case HTBOTTOM:
        return WMSZ_BOTTOM;
    case HTBOTTOMLEFT:
        return WMSZ_BOTTOMLEFT;
    case HTBOTTOMRIGHT:
        return WMSZ_BOTTOMRIGHT;
    default:
        return 0;
    }
}

} // namespace

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_windowType == 0) {
        ModifyStyle(WS_CAPTION, WS_SYSMENU);
        RepositionControls();
    }
    m_toolTip = std::make_unique<CToolTipCtrl>();
    if (m_toolTip->Create(this, TTS_ALWAYSTIP)) {
        m_toolTip->Activate(TRUE);
        m_toolTip->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
        m_toolTip->SetDelayTime(TTDT_AUTOMATIC, 100);
    } else {
        m_toolTip.reset();
    }
    return TRUE;
}

BOOL CSkinDialog::PreTranslateMessage(MSG* msg)
{
    const BOOL result = CDialog::PreTranslateMessage(msg);
    if (m_toolTip && m_toolTip->m_hWnd) {
        MSG copy = *msg;
        const HWND under =
            reinterpret_cast<HWND>(m_toolTip->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&copy.pt)));
        copy.hwnd = under;
        if (under && copy.message >= WM_MOUSEFIRST && copy.message <= WM_MOUSELAST) {
            POINT point = copy.pt;
            ::ScreenToClient(under, &point);
            copy.lParam = MAKELPARAM(point.x, point.y);
        }
        m_toolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
    }
    return result;
}

RECT CSkinDialog::CalcAnchoredRect(const RECT& skinRect) const
{
    const RECT window = GetWindowRect();
    return m_frame.CalcAnchoredRect(skinRect, window.right - window.left, window.bottom - window.top);
}

void CSkinDialog::RepositionControls()
{
    const auto place = [this](auto& entries) {
        for (auto& entry : entries) {
            if (!entry->window || !entry->window->m_hWnd)
                continue;
            const RECT rect = CalcAnchoredRect(entry->rect);
            entry->window->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                        0);
            entry->window->Invalidate(TRUE);
        }
    };
    place(m_buttons);
    place(m_sliders);
    place(m_edits);
    for (auto& entry : m_listBoxes) {
        // The list box's picture is cut to its client size before it moves.
        if (auto* list = dynamic_cast<CBitmapListBox*>(entry->window.get()))
            list->CropBackgroundToClient();
    }
    place(m_listBoxes);
    place(m_comboBoxes);
    place(m_labels);
}

void CSkinDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (m_windowType != 0)
        return;
    RepositionControls();
    if (!m_resizingRegion || type == SIZE_MINIMIZED)
        return;
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(m_hWnd, region) == ERROR)
        return;
    const RECT window = GetWindowRect();
    if (StretchRegion(region, window.right - window.left, window.bottom - window.top) &&
        ::SetWindowRgn(m_hWnd, region, TRUE))
        region.Detach(); // the window owns it now
}

bool CSkinDialog::StretchRegion(HRGN region, int width, int height)
{
    if (!region)
        return false;
    const MINMAXINFO limits = AskMinMaxInfo(m_hWnd);
    if (width > limits.ptMaxTrackSize.x || height > limits.ptMaxTrackSize.y)
        return false;
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return false;
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) != size)
        return false;
    RECT& bound = data->rdh.rcBound;
    const int dx = width - (bound.right - bound.left);
    const int dy = height - (bound.bottom - bound.top);
    const int stretchX = m_frame.Edge(ESkinEdge::Bottom).first;
    const int stretchY = m_frame.Edge(ESkinEdge::Left).e[2];
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT& rect = rects[i];
        if (PtInRect(&rect, POINT{stretchX, rect.top})) {
            rect.right += dx;
        } else if (stretchX < rect.left) {
            rect.left += dx;
            rect.right += dx;
        }
        if (PtInRect(&rect, POINT{rect.left, stretchY})) {
            rect.bottom += dy;
        } else if (stretchY < rect.top) {
            rect.top += dy;
            rect.bottom += dy;
        }
    }
    bound.right += dx;
    bound.bottom += dy;
    const nsWin::CRegionHandle stretched(ExtCreateRegion(nullptr, size, data));
    if (!stretched.IsValid())
        return false;
    CombineRgn(region, stretched, nullptr, RGN_COPY);
    return true;
}

int CSkinDialog::HitTestFrame(POINT screenPoint) const
{
    const RECT window = GetWindowRect();
    const POINT point{screenPoint.x - window.left, screenPoint.y - window.top};
    return m_frame.HitTest(point, window.right - window.left, window.bottom - window.top);
}

LRESULT CSkinDialog::OnNcHitTest(POINT screenPoint)
{
    if (!(GetStyle() & WS_CHILD) && m_windowType != 1) {
        m_frameHitCode = HitTestFrame(screenPoint);
        if (m_frameHitCode != 0)
            return m_frameHitCode;
    }
    return Default();
}

BOOL CSkinDialog::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    const wchar_t* shape = nullptr;
    switch (hitTest) {
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    default:
        return CDialog::OnSetCursor(window, hitTest, message);
    }
    ::SetCursor(::LoadCursorW(nullptr, shape));
    return TRUE;
}

bool CSkinDialog::BeginFrameResize(UINT hitTest)
{
    if (m_frameHitCode == 0)
        return false;
    ::SetCapture(m_hWnd);
    // The system's own size loop (which Wine starts even without a sizing border) would take the
    // capture and hold the thread until the release: the dialog sizes itself instead.
    return hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT;
}

void CSkinDialog::StepFrameResize()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (cursor.x == m_lastCursor.x && cursor.y == m_lastCursor.y)
        return;
    const int code = m_frameHitCode;
    const int edge = SizingEdge(code);
    if (edge == 0)
        return;
    m_lastCursor = cursor;
    RECT rect = GetWindowRect();
    const MINMAXINFO limits = AskMinMaxInfo(m_hWnd);
    if (IsLeftCode(code))
        rect.left = cursor.x;
    if (IsRightCode(code))
        rect.right = cursor.x;
    if (IsTopCode(code))
        rect.top = cursor.y;
    if (IsBottomCode(code))
        rect.bottom = cursor.y;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (IsLeftCode(code) && width < limits.ptMinTrackSize.x && width < limits.ptMaxTrackSize.x)
        rect.left = rect.right - limits.ptMinTrackSize.x;
    if ((code == HTTOP || code == HTTOPLEFT) && height < limits.ptMinTrackSize.y && height < limits.ptMaxTrackSize.y)
        rect.top = rect.bottom - limits.ptMinTrackSize.y;
    const HWND parent = ::GetAncestor(m_hWnd, GA_PARENT);
    if (!parent || parent == ::GetDesktopWindow()) {
        const MINMAXINFO again = AskMinMaxInfo(m_hWnd);
        if (rect.right - rect.left < again.ptMinTrackSize.x)
            rect.right = rect.left + again.ptMinTrackSize.x;
        if (again.ptMaxTrackSize.x > 0 && rect.right - rect.left > again.ptMaxTrackSize.x)
            rect.right = rect.left + again.ptMaxTrackSize.x;
        if (rect.bottom - rect.top < again.ptMinTrackSize.y)
            rect.bottom = rect.top + again.ptMinTrackSize.y;
        if (again.ptMaxTrackSize.y > 0 && rect.bottom - rect.top > again.ptMaxTrackSize.y)
            rect.bottom = rect.top + again.ptMaxTrackSize.y;
    }
    // The system's sizing notice lets receivers adjust the proposed rectangle before the move.
    SendMessage(WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&rect));
    POINT topLeft{rect.left, rect.top};
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &topLeft);
    SetWindowPos(nullptr, topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top, SWP_DEFERERASE);
    Default();
}

void CSkinDialog::EndFrameResize()
{
    if (::GetCapture() == m_hWnd) {
        m_lastCursor = POINT{kNoCursor, kNoCursor};
        ::ReleaseCapture();
    }
}

void CSkinDialog::OnMouseMove(UINT flags, POINT point)
{
    if (::GetCapture() == m_hWnd) {
        StepFrameResize();
        return;
    }
    CDialog::OnMouseMove(flags, point);
}

void CSkinDialog::OnLButtonUp(UINT flags, POINT point)
{
    EndFrameResize();
    CDialog::OnLButtonUp(flags, point);
}

void CSkinDialog::OnLButtonDown(UINT flags, POINT point)
{
    HWND target = m_hWnd;
    if (!(GetStyle() & WS_POPUP))
        for (HWND up = ::GetParent(target); up; up = ::GetParent(up))
            target = up;
    // The system's move loop works in screen coordinates.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    ::PostMessageW(target, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    CDialog::OnLButtonDown(flags, point);
}

void CSkinDialog::OnDestroy()
{
    DeleteSkinControls();
    m_labelClock.OnHostDestroyed();
    CDialog::OnDestroy();
}

LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCPAINT:
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_NCLBUTTONDOWN:
        if (BeginFrameResize(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_NCLBUTTONUP:
        EndFrameResize();
        break;
    case WM_TIMER:
        if (m_labelClock.OnTimer(wParam))
            return 0;
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

} // namespace nsSkin
