// Starting a child process again when the system refused it for a passing reason. Under load,
// Wine's process creation has been seen failing with ERROR_INTERNAL_ERROR (1359), and a child can
// die in its loader before it runs a line of its own; a program that is missing or a command that
// cannot work fails the same way every time and is not tried again.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "common/StartFailures.h"
#include "engine/console/ConsoleProcess.h"

// Starts in all, the first included.
inline constexpr int kConsoleStartAttempts = 5;

// Calls `start` (one start; on failure the system's last error says why) until it succeeds, the
// error is not transient, `attempts` starts were made, or `stop` returns true. Pauses grow from
// 250 ms between starts. Every failed start is written to the debug output (and to `log` when
// given) with its error and `what`. The last error is that of the last start.
using StartLog = std::function<void(const std::wstring& line)>;
BOOL StartRetrying(const std::function<BOOL()>& start, const std::wstring& what, const std::function<bool()>& stop = {},
                   int attempts = kConsoleStartAttempts, DWORD firstPauseMs = 250, const StartLog& log = {});

// CConsoleProcess::Create with StartRetrying.
BOOL CreateConsoleProcessRetrying(CConsoleProcess& process, const std::wstring& commandLine, DWORD creationFlags,
                                  const std::function<bool()>& stop = {}, const StartLog& log = {});

// Waits `ms`, in short slices, unless `stop` returns true first; false when stopped.
bool PauseUnlessStopped(DWORD ms, const std::function<bool()>& stop);
