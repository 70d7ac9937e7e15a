// Helpers for window tests: pumping the queue and reading back pixels.
#pragma once

#include "classlib/App.h"

#include <windows.h>

#include <functional>

namespace testwin {

// Handles the messages queued (through the class library's PreTranslate walk) for at most
// `limitMs`: a window whose timers refill the queue faster than a slow machine empties it must
// not hold the test. False when messages were still coming at the limit.
inline bool PumpPending(DWORD limitMs = 2000)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ProcessThreadMessage(msg);
        if (GetTickCount64() >= end)
            return false;
    }
    return true;
}

// Pumps until the condition holds, at most `rounds` waits of 10 ms; true when it held.
inline bool PumpUntil(const std::function<bool()>& condition, int rounds = 300)
{
    for (int i = 0; i < rounds; ++i) {
        PumpPending();
        if (condition())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    PumpPending();
    return condition();
}

// The colour of a client pixel as the window shows it, children included.
inline COLORREF WindowPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
}

} // namespace testwin
