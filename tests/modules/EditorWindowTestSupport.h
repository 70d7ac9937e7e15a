// Driving the editors' real windows from a second thread of the test: clicks at window points,
// the editor or a message box awaited, a message box's texts read, screenshots.
#pragma once

#include <windows.h>

#include <string>

namespace editortest {

// A click at a point of the window (window coordinates), then a short while for it to be handled.
void Click(HWND window, int x, int y);
// A visible top-level window of this process of that class, or (className null) that width; null
// when none showed within `tenths` tenths of a second. Once found, it is given time to settle.
HWND WaitForWindow(const wchar_t* className, int width, int tenths = 300);
// The texts of a message box's children, each followed by "|".
std::wstring MessageText(HWND box);
// The window as the screen shows it, saved under the shots folder (see tests/support/ScreenShots.h).
void SaveShot(HWND window, const wchar_t* name);

} // namespace editortest
