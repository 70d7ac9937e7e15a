// Under load, Wine's process creation has been seen failing with ERROR_INTERNAL_ERROR (1359), and a
// child can die in its loader before it runs a line of its own. Such starts are tried again; a
// program that is missing or a command that cannot work fails the same way every time.
#pragma once

#include <windows.h>

// True for the start errors that a moment later may not happen again.
bool IsTransientStartError(DWORD error);
// True for an exit code that says the process died while it was being loaded (an NTSTATUS error
// such as STATUS_DLL_INIT_FAILED), before the program itself ran.
bool IsLoaderFailureExitCode(DWORD exitCode);
