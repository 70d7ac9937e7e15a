// Bounded retries of child process starts.
#include "engine/console/ConsoleProcessStart.h"

#include "common/Format.h"

bool IsTransientStartError(DWORD error)
{
    switch (error) {
    case ERROR_INTERNAL_ERROR:      // Wine under load
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_SHARING_VIOLATION:   // the program file is held open for a moment
    case ERROR_LOCK_VIOLATION:
    case ERROR_PIPE_BUSY:
    case ERROR_NOT_READY:
    case ERROR_TIMEOUT:
    case ERROR_SEM_TIMEOUT:
        return true;
    default:
        return false;
    }
}

bool IsLoaderFailureExitCode(DWORD exitCode)
{
    switch (exitCode) {
    case 0xC0000142: // STATUS_DLL_INIT_FAILED
    case 0xC0000017: // STATUS_NO_MEMORY
    case 0xC000009A: // STATUS_INSUFFICIENT_RESOURCES
    case 0xC0000001: // STATUS_UNSUCCESSFUL
    case 0xC00000E5: // STATUS_INTERNAL_ERROR
    case 0xC000012D: // STATUS_COMMITMENT_LIMIT
        return true;
    default:
        return false;
    }
}

bool PauseUnlessStopped(DWORD ms, const std::function<bool()>& stop)
{
    constexpr DWORD kSlice = 20;
    for (DWORD waited = 0; waited < ms; waited += kSlice) {
        if (stop && stop())
            return false;
        Sleep(ms - waited < kSlice ? ms - waited : kSlice);
    }
    return !(stop && stop());
}

BOOL StartRetrying(const std::function<BOOL()>& start, const std::wstring& what, const std::function<bool()>& stop,
                   int attempts, DWORD firstPauseMs, const StartLog& log)
{
    DWORD pause = firstPauseMs;
    for (int attempt = 1;; ++attempt) {
        if (start())
            return TRUE;
        const DWORD error = GetLastError();
        const std::wstring line =
            nsWin::Format(L"Start failed (error %lu, start %d of %d): %ls", error, attempt, attempts, what.c_str());
        OutputDebugStringW((L"\n" + line + L"\n").c_str());
        if (log)
            log(line);
        if (!IsTransientStartError(error) || attempt >= attempts || !PauseUnlessStopped(pause, stop)) {
            SetLastError(error);
            return FALSE;
        }
        pause *= 2;
    }
}

BOOL CreateConsoleProcessRetrying(CConsoleProcess& process, const std::wstring& commandLine, DWORD creationFlags,
                                  const std::function<bool()>& stop, const StartLog& log)
{
    return StartRetrying([&] { return process.Create(commandLine.c_str(), creationFlags); }, commandLine, stop,
                         kConsoleStartAttempts, 250, log);
}
