// The overlay popup that gives a child window of the program an X11 window for the host player.
#include "VideoOverlay.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace bridge {

namespace {

const WCHAR kX11WindowProperty[] = {'_', '_', 'w', 'i', 'n', 'e', '_', 'x', '1', '1', '_', 'w',
                                    'h', 'o', 'l', 'e', '_', 'w', 'i', 'n', 'd', 'o', 'w', 0};
const WCHAR kOverlayClass[] = {'V', 'o', 's', 't', 'r', 'e', 'l', 'V', 'i', 'd',
                               'e', 'o', 'O', 'v', 'e', 'r', 'l', 'a', 'y', 0};
const WCHAR kTargetProperty[] = {'V', 'o', 's', 't', 'r', 'e', 'l', 'T', 'a', 'r', 'g', 'e', 't', 0};
constexpr DWORD kFollowPeriodMs = 30;

unsigned long X11WindowOf(HWND window)
{
    return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetPropW(window, kX11WindowProperty)));
}

// Input over the video goes to the program's window, as if the popup were not there.
LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (HWND target = static_cast<HWND>(GetPropW(window, kTargetProperty)))
            PostMessageW(target, message, wParam, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return 1;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

VideoOverlay::~VideoOverlay()
{
    if (m_thread) {
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, 1000);
        CloseHandle(m_thread);
    }
    if (m_ready)
        CloseHandle(m_ready);
}

unsigned long VideoOverlay::Start(HWND target)
{
    if (!target || !IsWindow(target))
        return 0;
    if (const unsigned long own = X11WindowOf(target))
        return own;
    m_target = target;
    m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &VideoOverlay::ThreadMain, this, 0, &m_threadId);
    if (!m_thread || !m_ready)
        return 0;
    HANDLE waits[] = {m_ready, m_thread};
    WaitForMultipleObjects(2, waits, FALSE, 5000);
    return m_x11Window;
}

DWORD WINAPI VideoOverlay::ThreadMain(void* argument)
{
    static_cast<VideoOverlay*>(argument)->Follow();
    return 0;
}

void VideoOverlay::Follow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OverlayProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kOverlayClass;
    RegisterClassW(&wc);
    RECT rect = {};
    GetWindowRect(m_target, &rect);
    // Owned by the program's top-level window, so it stays above it.
    HWND owner = GetAncestor(m_target, GA_ROOT);
    m_popup = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kOverlayClass, nullptr, WS_POPUP, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!m_popup) {
        SetEvent(m_ready);
        return;
    }
    SetPropW(m_popup, kTargetProperty, m_target);
    ShowWindow(m_popup, IsWindowVisible(m_target) ? SW_SHOWNOACTIVATE : SW_HIDE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    m_x11Window = X11WindowOf(m_popup);
    SetEvent(m_ready);

    RECT shown = rect;
    bool visible = IsWindowVisible(m_popup) != FALSE;
    for (;;) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kFollowPeriodMs, QS_ALLINPUT) == WAIT_OBJECT_0) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    DestroyWindow(m_popup);
                    return;
                }
                DispatchMessageW(&message);
            }
        }
        const bool targetVisible = IsWindow(m_target) && IsWindowVisible(m_target);
        RECT now = shown;
        if (targetVisible)
            GetWindowRect(m_target, &now);
        if (targetVisible == visible && EqualRect(&now, &shown))
            continue;
        UINT flags = SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER;
        flags |= targetVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        SetWindowPos(m_popup, nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top, flags);
        shown = now;
        visible = targetVisible;
    }
}

void MapPlayerWindowArgument(std::vector<std::string>& arguments, VideoOverlay& overlay)
{
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "-wid")
            continue;
        char* end = nullptr;
        const long long value = std::strtoll(arguments[i + 1].c_str(), &end, 10);
        if (end == arguments[i + 1].c_str())
            return;
        const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
        if (const unsigned long x11 = overlay.Start(window))
            arguments[i + 1] = std::to_string(x11);
        return;
    }
}

} // namespace bridge
