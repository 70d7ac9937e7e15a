// Pictures of what a test's windows show, for a person to look at: where they go and how they
// are taken. GDI+ must be started by the caller.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// Where pictures go: the folder VOSTREL_SHOTS names when set, else the test data folder beside the
// program (never the shipped program folder).
std::wstring ShotPath(const std::wstring& name);
// What the window's client area shows (children included) as a PNG.
bool SaveWindowShot(HWND window, const std::wstring& path);
// What the screen shows in the rectangle (screen coordinates) as a PNG: frames, corners and
// whatever lies over the window included.
bool SaveScreenPng(const RECT& rect, const std::wstring& path);

} // namespace testsupport
