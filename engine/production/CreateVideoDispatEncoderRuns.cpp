// Runs one encoder command, follows its console output and decides the step's result.
#include "engine/production/CreateVideoDispat.h"

#include <deque>
#include <functional>

#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "common/Format.h"
#include "common/StringConv.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/console/ConsoleProcessStart.h"
#include "engine/production/EncoderProgress.h"
#include "engine/production/StepResult.h"

namespace {

constexpr int kLineBufferSize = 2048;
constexpr size_t kKeptLines = 4;

// A start that failed without a last error must not read as success.
HRESULT StartFailure(DWORD error)
{
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// The encoders sit in the program folder: a file dialog may have moved the current directory, so a
// command that names "encoder\..." is started from the program folder, quoted for blanks in it.
std::wstring FromProgramFolder(const std::wstring& command)
{
    if (command.rfind(L"encoder\\", 0) != 0)
        return command;
    const size_t blank = command.find(L' ');
    const std::wstring program = command.substr(0, blank);
    const std::wstring rest = blank == std::wstring::npos ? std::wstring() : command.substr(blank);
    return L"\"" + GetModuleFolder() + program + L"\"" + rest;
}

bool HasEnded(const CConsoleProcess& process, DWORD waitMs)
{
    HANDLE child = process.GetProcessHandle();
    return !child || WaitForSingleObject(child, waitMs) != WAIT_TIMEOUT;
}

enum class EOutput { Line, Nothing, Ended };

// The child's next line. Its end is reported only once all it wrote has been read: the last line,
// often the failure text or the final progress, may have no line end and come just before the end.
EOutput NextOutputLine(CConsoleProcess& process, char* line)
{
    if (process.ReadLine(line, kLineBufferSize, TRUE))
        return EOutput::Line;
    if (!HasEnded(process, 1))
        return EOutput::Nothing;
    return process.ReadLine(line, kLineBufferSize, TRUE) ? EOutput::Line : EOutput::Ended;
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
HRESULT EndedResult(DWORD exitCode, const std::wstring& output, bool sawInput)
{
    if (output.empty())
        return exitCode == 0 && sawInput ? S_OK : E_UNEXPECTED;
    const bool wroteOutput = nsWin::IsNonEmptyFile(output);
    if (exitCode != 0)
        return wroteOutput ? E_FAIL : E_UNEXPECTED;
    return wroteOutput ? S_OK : E_UNEXPECTED;
}

// The last lines a child printed, for the debug output when its step fails.
class CLastLines {
public:
    void Add(const char* line)
    {
        m_lines.emplace_back(line);
        if (m_lines.size() > kKeptLines)
            m_lines.pop_front();
    }
    bool Empty() const { return m_lines.empty(); }
    std::wstring Text() const
    {
        std::wstring text;
        for (const std::string& line : m_lines)
            text += L"  " + nsWin::Utf8ToWide(line) + L"\n";
        return text;
    }

private:
    std::deque<std::string> m_lines;
};

std::wstring EndLine(const std::wstring& command, DWORD exitCode, HRESULT result, const CLastLines& lines)
{
    return nsWin::Format(L"Encoder step failed (exit code %lu, result 0x%08lX): %ls\n%ls", exitCode,
                         static_cast<unsigned long>(result), command.c_str(), lines.Text().c_str());
}

// A child that died in its loader never ran: it is started again, like a refused start.
template <typename StopCheck>
bool RestartAfterLoaderDeath(const CLastLines& lines, DWORD exitCode, int attempt, StopCheck isStopping)
{
    return lines.Empty() && IsLoaderFailureExitCode(exitCode) && attempt < kConsoleStartAttempts &&
           PauseUnlessStopped(250u << (attempt - 1), isStopping);
}

HRESULT EndCancelled(CConsoleProcess& process)
{
    process.Terminate();
    Sleep(100);
    process.Close();
    return E_ABORT;
}

} // namespace

void CCreateVideoDispat::LogStep(const std::wstring& line)
{
    OutputDebugStringW((L"\n" + line + L"\n").c_str());
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    m_runLog.push_back(line);
}

std::vector<std::wstring> CCreateVideoDispat::RunLog() const
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    return m_runLog;
}

bool CCreateVideoDispat::IsStopping()
{
    return IsAborted() || IsCancelled();
}

HRESULT CCreateVideoDispat::StoppedResult()
{
    if (IsCancelled())
        return E_ABORT;
    return IsAborted() ? kStoppedByAbort : S_OK;
}

HRESULT CCreateVideoDispat::StartEncoder(CConsoleProcess& process, const std::wstring& command)
{
    // Nothing new is started once the run is stopping: it would only be killed again.
    if (const HRESULT stopped = StoppedResult())
        return stopped;
    if (CreateConsoleProcessRetrying(
            process, FromProgramFolder(command), IDLE_PRIORITY_CLASS, [this] { return IsStopping(); },
            [this](const std::wstring& line) { LogStep(line); }))
        return S_OK;
    const DWORD error = GetLastError();
    if (const HRESULT stopped = StoppedResult())
        return stopped;
    return StartFailure(error);
}

// How an encoder child ended, and what it printed last.
struct SEncoderChildEnd {
    DWORD exitCode = static_cast<DWORD>(-1);
    CLastLines lines;
};

HRESULT CCreateVideoDispat::RunEncoderChild(const std::wstring& command, const std::function<void(const char*)>& onLine,
                                            SEncoderChildEnd& end)
{
    if (command.empty())
        return E_INVALIDARG;
    for (int attempt = 1;; ++attempt) {
        CConsoleProcess process;
        if (const HRESULT started = StartEncoder(process, command))
            return started;

        end.lines = CLastLines();
        char line[kLineBufferSize];
        while (!IsCancelled()) {
            // Another step's failure ends this one at once, not at the child's next line: an
            // encoder can be silent for seconds while it starts or finishes.
            if (IsAborted()) {
                process.Terminate();
                process.Close();
                return kStoppedByAbort;
            }
            const EOutput got = NextOutputLine(process, line);
            if (got == EOutput::Ended)
                break;
            if (got == EOutput::Nothing)
                continue;
            end.lines.Add(line);
            onLine(line);
        }
        if (IsCancelled())
            return EndCancelled(process);
        end.exitCode = ExitCodeOf(process);
        process.Close();
        if (RestartAfterLoaderDeath(end.lines, end.exitCode, attempt, [this] { return IsStopping(); })) {
            LogStep(EndLine(command, end.exitCode, E_FAIL, end.lines));
            continue;
        }
        return S_OK;
    }
}

HRESULT CCreateVideoDispat::RunFFmpeg(SProgressRange& range, const std::wstring& command, int kind,
                                      const std::wstring& output)
{
    // A child started again printed nothing before: the progress starts where it was.
    CEncoderProgress progress(range.weight, range.base);
    SEncoderChildEnd end;
    if (const HRESULT stopped = RunEncoderChild(
            command,
            [&](const char* line) {
                const int percent = progress.Feed(line);
                if (kind != ProgressNone)
                    ReportProgress(percent, kind);
            },
            end))
        return stopped;
    const HRESULT result = EndedResult(end.exitCode, output, progress.SawInput());
    if (result != S_OK) {
        LogStep(EndLine(command, end.exitCode, result, end.lines));
        return result;
    }
    if (kind != ProgressNone)
        ReportProgress(progress.Finished(), kind);
    if (progress.Finished() == 100)
        range.base = 100;
    return S_OK;
}

HRESULT CCreateVideoDispat::RunSox(const std::wstring& command, const std::wstring& output)
{
    // sox is silent when it succeeds: any text is a warning or an error.
    SEncoderChildEnd end;
    if (const HRESULT stopped = RunEncoderChild(
            command, [](const char*) {}, end))
        return stopped;
    const DWORD exitCode = end.exitCode;
    HRESULT result = S_OK;
    if (exitCode != 0)
        result = output.empty() || !nsWin::IsNonEmptyFile(output) ? E_UNEXPECTED : E_FAIL;
    else if (!output.empty() && !nsWin::IsNonEmptyFile(output))
        result = E_UNEXPECTED;
    else if (!end.lines.Empty())
        result = E_UNEXPECTED;
    if (result != S_OK && (exitCode != 0 || !nsWin::IsNonEmptyFile(output)))
        LogStep(EndLine(command, exitCode, result, end.lines));
    return result;
}
