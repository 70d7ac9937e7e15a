// Bounded retries of child process starts.
#include "engine/console/ConsoleProcessStart.h"

#include "common/Format.h"

// Starts a child process up to a fixed number of times, with a doubling pause between starts.
// CreateConsoleProcessRetrying hands StartRetrying a callback around the process's Create, and
// StartRetrying waits through this function, whose 20 ms slices let a stop request end a long
// pause early.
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
        // Taken before the formatting and logging, which may change the thread's last error;
        // SetLastError puts it back for the caller.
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
        // Five starts from 250 ms pause 250, 500, 1000 and 2000 ms; the fifth failure returns
        // without a pause.
        pause *= 2;
    }
}

BOOL CreateConsoleProcessRetrying(CConsoleProcess& process, const std::wstring& commandLine, DWORD creationFlags,
                                  const std::function<bool()>& stop, const StartLog& log)
{
    return StartRetrying([&] { return process.Create(commandLine.c_str(), creationFlags); }, commandLine, stop,
                         kConsoleStartAttempts, 250, log);
}
