// Bounded waits for tests on other threads than the one that pumps windows (workers, fakes,
// encoder and file polls). A test that runs out of time fails and says what it waited for; it
// never spins on.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// What a test allows for something that takes about a second on a quiet machine: a busy machine
// with two CPUs, or 32-bit code under an emulator, is many times slower.
inline constexpr DWORD kPatientWaitMs = 30000;

// Asks `condition` every `pollMs` until it holds or `limitMs` have passed; true when it held.
inline bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = kPatientWaitMs, DWORD pollMs = 10)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!condition()) {
        if (GetTickCount64() >= end)
            return condition();
        Sleep(pollMs);
    }
    return true;
}

} // namespace testsupport
