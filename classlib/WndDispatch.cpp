// The message switch of CWnd: reflection of child notifications, then the typed handlers, whose
// base versions give the message its default handling.
#include "classlib/Wnd.h"

#include <windowsx.h>

#include <map>
#include <tuple>

namespace {

// Turns raw window messages into typed handler calls. WindowProc hands each message to OnWndMsg,
// which unpacks wParam and lParam and reports whether the message is finished; a false answer
// sends it on to DefWindowProc. Apart from OnCommand, the base handlers ignore their arguments and
// call Default(), so the default handling runs inside the handler and OnWndMsg then returns true
// to keep it from running twice. RegisterWindowClass and GetDefaultWindowClass supply the names of
// window classes, registered on first need.
POINT PointFrom(LPARAM lParam)
{
    // The halves are read as signed: a point left of the primary monitor or of the client area has
    // a negative x, and LOWORD would turn -5 into 65531.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

// True means the message is answered and result is its return value; on false WindowProc drops
// result and calls DefWindowProc.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Reflection comes first, so a notification that the child takes reaches neither OnCommand nor
    // OnNotify here.
    if (ReflectToChild(message, wParam, lParam, result))
        return true;
    // Cleared again because the reflection step had result by reference; handlers without a return
    // value thus answer 0.
    result = 0;
    switch (message) {
    case WM_CREATE:
        // The handler's value must get through: Windows gives up creating the window when
        // WM_CREATE is answered with -1.
        result = OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ERASEBKGND:
        result = OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_SIZE:
        // Sizes are unsigned words, unlike the signed coordinates of WM_MOVE below.
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_MOVE:
        OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return true;
    case WM_TIMER:
        OnTimer(wParam);
        return true;
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_COMMAND:
        // Only a yes or no comes back here, so a handled command is answered with the 0 set above.
        if (OnCommand(wParam, lParam))
            return true;
        return false;
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, &result) != FALSE;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wParam), PointFrom(lParam));
        return true;
    case WM_MOUSEWHEEL:
        // The wheel delta is signed, negative when turned towards the user, and the point is in
        // screen coordinates, unlike the button and move messages.
        result = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointFrom(lParam));
        return true;
    case WM_KEYDOWN:
        // The low word is the repeat count and the high word the key flags, so bit 30 of lParam,
        // set when the key was already down, arrives as 0x4000 in the last argument.
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SETCURSOR:
        result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wParam));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return true;
    case WM_CAPTURECHANGED:
        // The window gaining the capture is in lParam, whereas the focus messages carry the other
        // window in wParam.
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return true;
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return true;
    case WM_NCHITTEST:
        result = OnNcHitTest(PointFrom(lParam));
        return true;
    case WM_GETMINMAXINFO:
        // The handler answers by changing the structure in place, so result stays 0.
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return true;
    case WM_HSCROLL:
        // The thumb position has only 16 bits here, and the window handle is null for the window's
        // own scroll bar.
        OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return true;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return true;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return true;
    default:
        return false;
    }
}

int CWnd::OnCreate(CREATESTRUCTW*)
{
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    // FALSE makes OnWndMsg return false, so DefWindowProc runs from WindowProc; calling Default()
    // here as well would handle the command twice.
    return FALSE;
}
// Answers TRUE because the default handling has already run and its value is in *result.
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT* result)
{
    *result = Default();
    return TRUE;
}
void CWnd::OnMouseMove(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, POINT)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, POINT)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, POINT)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, POINT)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, POINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
BOOL CWnd::OnSetCursor(HWND, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(HWND)
{
    Default();
}
void CWnd::OnKillFocus(HWND)
{
    Default();
}
void CWnd::OnCaptureChanged(HWND)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
LRESULT CWnd::OnNcHitTest(POINT)
{
    return Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, HWND)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, HWND)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

// Gives the class name for these parameters, or an empty string when registration fails; a failure
// is not remembered, so the next call tries again.
std::wstring RegisterWindowClass(UINT style, HCURSOR cursor, HBRUSH background)
{
    // One class per distinct set, named after its parameters, registered in this module.
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH>, std::wstring> registered;
    const auto key = std::make_tuple(style, cursor, background);
    auto found = registered.find(key);
    if (found != registered.end())
        return found->second;
    wchar_t name[96];
    // Eight hex digits of style and two 64-bit pointers stay well below 96 characters.
    swprintf(name, 96, L"VostrelWnd:%x:%p:%p", style, static_cast<void*>(cursor), static_cast<void*>(background));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProcW; // every window of ours is subclassed at creation
    wc.hInstance = GetLibraryInstance();
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A class that already exists counts as success, since its name spells out the same three
    // parameters.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return std::wstring();
    registered[key] = name;
    return name;
}

const wchar_t* GetDefaultWindowClass()
{
    // The static string keeps the returned pointer valid between calls. CS_DBLCLKS is what makes
    // Windows send WM_LBUTTONDBLCLK, and the null brush leaves the background unerased by default.
    static const std::wstring name = RegisterWindowClass(CS_DBLCLKS, nullptr, nullptr);
    return name.c_str();
}
