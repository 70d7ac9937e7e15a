// Centring a dialog over its owner.
#include "common/DialogPlacement.h"

#include <algorithm>

namespace nsDialogs {

POINT CentredPosition(SIZE size, const RECT& owner, const RECT& work)
{
    const bool hasOwner = owner.right > owner.left && owner.bottom > owner.top;
    const RECT& around = hasOwner ? owner : work;
    LONG left = around.left + (around.right - around.left - size.cx) / 2;
    LONG top = around.top + (around.bottom - around.top - size.cy) / 2;
    // Inside the work area; a dialog larger than it keeps its top-left corner on screen.
    left = std::max(work.left, std::min(left, work.right - size.cx));
    top = std::max(work.top, std::min(top, work.bottom - size.cy));
    return POINT{left, top};
}

void CentreOverOwner(HWND dialog)
{
    RECT window{};
    if (!dialog || !::GetWindowRect(dialog, &window))
        return;
    RECT owner{};
    const HWND ownerWindow = ::GetWindow(dialog, GW_OWNER);
    const bool visibleOwner = ownerWindow && ::IsWindowVisible(ownerWindow) && !::IsIconic(ownerWindow) &&
                              ::GetWindowRect(ownerWindow, &owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    const HMONITOR screen = ::MonitorFromWindow(visibleOwner ? ownerWindow : dialog, MONITOR_DEFAULTTOPRIMARY);
    if (!::GetMonitorInfoW(screen, &monitor))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    const POINT at = CentredPosition(size, visibleOwner ? owner : RECT{}, monitor.rcWork);
    ::SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace nsDialogs
