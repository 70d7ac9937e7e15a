// The monitor nearest to a window: its rectangle and work area, in screen coordinates.
#pragma once

#include <windows.h>

class CMultipleMonitor {
public:
    virtual ~CMultipleMonitor() = default;

    void GetMonitorRects(HWND window);

    RECT m_monitor{};
    RECT m_workArea{};
};
