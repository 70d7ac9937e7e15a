// The monitor nearest to a window.
#include "shell/views/MultipleMonitor.h"

// Both rectangles come from one query; if it fails, the members keep their earlier values, zero at
// first.
void CMultipleMonitor::GetMonitorRects(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
        return;
    m_monitor = info.rcMonitor;
    m_workArea = info.rcWork;
}
