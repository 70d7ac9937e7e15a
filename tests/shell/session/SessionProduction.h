// A production from the export dialog as a user runs it: the dialog opened by "Create Video", a
// device profile for a short run picked in its popup, the name and folder typed, "Create"; and
// the video checked against the profile with ffprobe. Shared by the sessions.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionSupport.h"

namespace sessiontest {

// Clicks the visible control under the window with exactly that caption.
void ClickButtonCaption(HWND top, const wchar_t* caption);
// The key=value lines ffprobe gives for the entries of the file.
std::map<std::string, std::string> ProbeEntries(const std::wstring& path, const wchar_t* entries);

enum class EProduction { ToTheEnd, CancelledMidway };
// For a run to the end: the video made (its path in `made` when given) is what the picked profile
// (its name in `pickedProfile` when given) says. Cancelled midway: the window closes, no encoder is
// left and no video is made.
void ProduceFromTheExportDialog(programtest::CProgramRun& run, HWND main, const std::wstring& folder,
                                const std::wstring& name, EProduction how, std::wstring* made = nullptr,
                                std::wstring* pickedProfile = nullptr);

} // namespace sessiontest
