// Key chords as the keyboard gives them, for tests that drive windows by real input.
#pragma once

#include <windows.h>

namespace testsupport {

// Control held while `key` (a virtual key such as 'A') is pressed and released.
inline void SendControlChord(WORD key)
{
    INPUT keys[4] = {};
    for (INPUT& each : keys)
        each.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

// Control and/or Shift pressed (down) or let go, as a hand holds them through a click.
inline void HoldModifierKeys(bool control, bool shift, bool down)
{
    for (const WORD key : {control ? WORD{VK_CONTROL} : WORD{0}, shift ? WORD{VK_SHIFT} : WORD{0}}) {
        if (!key)
            continue;
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof(INPUT));
    }
}

} // namespace testsupport
