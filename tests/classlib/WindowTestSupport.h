// Helpers for window tests: pumping the queue and reading back pixels.
#pragma once

#include "classlib/App.h"

#include <windows.h>

#include <algorithm>
#include <functional>

#include "tests/support/Waits.h"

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

// Pumps until the condition holds or `ms` have passed, for waits where the condition may rightly
// stay false (a cursor held at the screen's edge, a tip that need not show); true when it held.
inline bool PumpAtMost(DWORD ms, const std::function<bool()>& condition)
{
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        PumpPending();
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Pumps until the condition holds; true when it did. `rounds` (of 10 ms) is what a quiet machine
// needs; the wait allows at least testsupport::kPatientWaitMs, since a busy or emulated machine
// is many times slower, and returns as soon as the condition holds. Use PumpFor to let time pass.
inline bool PumpUntil(const std::function<bool()>& condition, int rounds = 300)
{
    const DWORD quietMs = static_cast<DWORD>(std::max(rounds, 0)) * 10;
    return PumpAtMost(std::max(quietMs, testsupport::kPatientWaitMs), condition);
}

// Handles messages for `ms` (timers, paints, input that has to arrive), then returns.
inline void PumpFor(DWORD ms)
{
    PumpAtMost(ms, [] { return false; });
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
