// Runs one encoder command, follows its console output and decides the step's result.
#include "engine/production/CreateVideoDispat.h"

#include "common/FileSystem.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/production/EncoderProgress.h"

namespace {

constexpr int kLineBufferSize = 2048;

// A start that failed without a last error must not read as success.
HRESULT StartFailure(DWORD error)
{
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

bool HasEnded(const CConsoleProcess& process, DWORD waitMs)
{
    HANDLE child = process.GetProcessHandle();
    return !child || WaitForSingleObject(child, waitMs) != WAIT_TIMEOUT;
}

DWORD ExitCodeOf(const CConsoleProcess& process)
{
    DWORD code = static_cast<DWORD>(-1);
    if (HANDLE child = process.GetProcessHandle())
        GetExitCodeProcess(child, &code);
    return code;
}

// The step's result once the child has ended. The exit code and the output file decide: an encoder
// that printed its input's duration and then failed has not succeeded.
HRESULT EndedResult(CConsoleProcess& process, const std::wstring& output, bool sawInput)
{
    const DWORD exitCode = ExitCodeOf(process);
    if (output.empty())
        return exitCode == 0 && sawInput ? S_OK : E_UNEXPECTED;
    const bool wroteOutput = nsWin::IsNonEmptyFile(output);
    if (exitCode != 0)
        return wroteOutput ? E_FAIL : E_UNEXPECTED;
    return wroteOutput ? S_OK : E_UNEXPECTED;
}

} // namespace

HRESULT CCreateVideoDispat::RunFFmpeg(SProgressRange& range, const std::wstring& command, int kind,
                                      const std::wstring& output)
{
    if (command.empty())
        return E_INVALIDARG;
    CConsoleProcess process;
    if (!process.Create(command.c_str(), IDLE_PRIORITY_CLASS))
        return StartFailure(GetLastError());

    CEncoderProgress progress(range.weight, range.base);
    char line[kLineBufferSize];
    while (!IsCancelled()) {
        if (!process.ReadLine(line, kLineBufferSize, TRUE)) {
            if (HasEnded(process, 1))
                break;
            continue;
        }
        if (IsAborted()) {
            process.Terminate();
            process.Close();
            return 1;
        }
        const int percent = progress.Feed(line);
        if (kind != ProgressNone)
            ReportProgress(percent, kind);
    }
    if (IsCancelled()) {
        process.Terminate();
        Sleep(100);
        process.Close();
        return E_ABORT;
    }
    const HRESULT result = EndedResult(process, output, progress.SawInput());
    process.Close();
    if (result != S_OK)
        return result;
    if (kind != ProgressNone)
        ReportProgress(progress.Finished(), kind);
    if (progress.Finished() == 100)
        range.base = 100;
    return S_OK;
}

HRESULT CCreateVideoDispat::RunSox(const std::wstring& command, const std::wstring& output)
{
    if (command.empty())
        return E_INVALIDARG;
    CConsoleProcess process;
    if (!process.Create(command.c_str(), IDLE_PRIORITY_CLASS))
        return StartFailure(GetLastError());

    bool printed = false;
    char line[kLineBufferSize];
    while (!IsCancelled()) {
        if (process.ReadLine(line, kLineBufferSize, TRUE)) {
            printed = true; // sox is silent when it succeeds: any text is a warning or an error
            if (IsAborted()) {
                process.Terminate();
                process.Close();
                return 1;
            }
            continue;
        }
        if (!HasEnded(process, 1))
            continue;
        const DWORD exitCode = ExitCodeOf(process);
        process.Close();
        if (exitCode != 0)
            return output.empty() || !nsWin::IsNonEmptyFile(output) ? E_UNEXPECTED : E_FAIL;
        if (!output.empty() && !nsWin::IsNonEmptyFile(output))
            return E_UNEXPECTED;
        return printed ? E_UNEXPECTED : S_OK;
    }
    process.Terminate();
    Sleep(100);
    process.Close();
    return E_ABORT;
}
