// The player's reader thread: starts the player, polls it for its position and turns its answer
// lines into reports, which reach the sink on the user-interface thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/console/ConsoleProcess.h"
#include "engine/console/MediaFileInfo.h"
#include "shell/views/preview/MPlayer.h"
#include "shell/views/preview/MPlayerAnswers.h"
#include "shell/views/preview/MPlayerRun.h"

using nsPreview::SPlayerRun;

namespace {

constexpr int kLineBytes = 2048;
// Compared with the number of empty reads before the current one is counted, so the query goes out
// on the 22nd empty read: counts 0 to 20 do not exceed 20, 21 does.
constexpr int kPollsPerPositionQuery = 20;

// The part of the command line that names the program, for the error text.
std::wstring ProgramOf(const std::wstring& commandLine)
{
    const size_t blank = commandLine.find(L' ');
    return blank == std::wstring::npos ? commandLine : commandLine.substr(0, blank);
}

// Passes on WritePlayerCommand's result. Only a positive one raises commandsSent, so a write that
// failed is not counted as a command.
int SendCommand(CConsoleProcess& process, SPlayerRun& run, const char* text)
{
    const int written = WritePlayerCommand(process, text);
    if (written > 0)
        ++run.commandsSent;
    return written;
}

// The state of one run, used only on the reader thread. Nothing here is shared with the player
// object: what it has to know travels as values copied into the reports.
class CReader {
public:
    explicit CReader(SPlayerRun& run) : m_run(run) {}
    DWORD Run();

private:
    void Handle(const char* line);
    void ReportError(const std::wstring& text)
    {
        m_run.Report([text](CMPlayer& player) { player.OnPlayerError(text); });
    }

    SPlayerRun& m_run;
    CConsoleProcess m_process;
    double m_position = 0.0;
    // Stays 0 until a length answer arrives. Until then PlayerPercent gives 0, and
    // ParsePositionAnswer divides a positive answer by 1000.
    double m_length = 0.0;
    int m_mediaDurationMs = 0;
    bool m_ended = false;
    bool m_firstPosition = true;
    // Set by a position or length line even when its number is unusable, but by a video output
    // line only when its size can be read. It decides whether the end of the player counts as a
    // failure to play.
    bool m_answered = false;
    HWND m_videoWindow = nullptr;
};

DWORD CReader::Run()
{
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, for WM_QUIT
    m_videoWindow = nsPreview::FindVideoWindowArgument(m_run.commandLine);
    if (!m_videoWindow)
        return static_cast<DWORD>(-1);
    // Read before the child starts, because a duration other than 0 takes precedence over the
    // player's own ID_LENGTH answer. A stop may be asked for during the read, hence the test of
    // quit that follows.
    m_mediaDurationMs = ReadMediaFileInfo(m_run.mediaPath).durationMs;
    if (m_run.quit)
        return static_cast<DWORD>(-1);
    if (!m_process.Create(m_run.commandLine.c_str(), NORMAL_PRIORITY_CLASS)) {
        // Taken at once, before building the text can make system calls that overwrite it.
        const DWORD error = ::GetLastError();
        const std::wstring program = ProgramOf(m_run.commandLine);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            ReportError(L"The video player could not be started: " + program + L" is missing.");
        else
            ReportError(L"The video player could not be started (" + program + L", error " + std::to_wstring(error) +
                        L").");
        m_run.Report([](CMPlayer& player) { player.OnRunStop(); });
        return static_cast<DWORD>(-1);
    }
    // Publish the handle first, then look at quit. A stop that came before the handle was there
    // had no process to end, and the test after it catches that case.
    m_run.SetProcess(m_process.GetProcessHandle());
    if (m_run.quit)
        m_run.TerminateProcess();

    char line[kLineBytes];
    int emptyPolls = 0;
    // The 1 ms wait is both the test for the child's end and the pause of the loop, so each
    // continue below comes back through it instead of spinning.
    while (m_process.GetProcessHandle() && ::WaitForSingleObject(m_process.GetProcessHandle(), 1) == WAIT_TIMEOUT) {
        if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                m_process.Terminate();
            continue;
        }
        if (m_run.quit) {
            m_process.Terminate();
            continue;
        }
        // After the end of the stream nothing is read or asked any more; the loop only waits for a
        // stop, WM_QUIT or the child's own end.
        if (m_ended)
            continue;
        if (!m_process.ReadLine(line, kLineBytes, TRUE)) {
            if (emptyPolls++ > kPollsPerPositionQuery) {
                SendCommand(m_process, m_run, "get_time_pos\n");
                emptyPolls = 0;
            }
            continue;
        }
        Handle(line);
    }

    DWORD exitCode = 0;
    if (m_process.GetProcessHandle())
        ::GetExitCodeProcess(m_process.GetProcessHandle(), &exitCode);
    ::InvalidateRect(m_videoWindow, nullptr, TRUE);
    // A player that ends without a word about the clip played nothing, whatever its exit code.
    if (!m_run.quit && !m_answered && !m_ended) {
        // The code is shown as a signed number, so 0xFFFFFFFF reads as -1.
        if (exitCode != 0)
            ReportError(L"The video player ended (exit code " + std::to_wstring(static_cast<int>(exitCode)) +
                        L") before it played " + m_run.mediaPath + L".");
        else
            ReportError(L"This clip cannot be played: " + m_run.mediaPath);
    }
    if (!m_run.destroying)
        m_run.Report([](CMPlayer& player) { player.OnRunStop(); });
    m_run.SetProcess(nullptr);
    m_process.Terminate();
    return 0;
}

void CReader::Handle(const char* line)
{
    switch (nsPreview::ClassifyPlayerLine(line)) {
    case nsPreview::EPlayerLine::EndOfStream:
        SendCommand(m_process, m_run, "pause\n");
        // Also keeps Run from reporting a clip that reached its end as one that cannot be played.
        m_ended = true;
        break;
    case nsPreview::EPlayerLine::Position: {
        m_answered = true;
        const std::optional<double> answer = nsPreview::ParsePositionAnswer(line, m_length);
        if (!answer)
            break;
        m_position = *answer;
        if (m_firstPosition) {
            m_firstPosition = false;
            ::InvalidateRect(m_videoWindow, nullptr, TRUE);
        }
        // Copies for the report, which runs later on the other thread while this one goes on
        // changing the members. At 20 of 80 seconds it carries 20.0 and 25.
        const double position = m_position;
        const int percent = nsPreview::PlayerPercent(m_position, m_length);
        m_run.Report([position, percent](CMPlayer& player) { player.OnRunPosition(position, percent); });
        break;
    }
    case nsPreview::EPlayerLine::Length: {
        m_answered = true;
        const std::optional<double> answer = nsPreview::ParseLengthAnswer(line, m_mediaDurationMs);
        if (!answer)
            break;
        m_length = *answer;
        const double length = m_length;
        m_run.Report([length](CMPlayer& player) { player.OnRunLength(length); });
        break;
    }
    case nsPreview::EPlayerLine::VideoOutput: {
        nsPreview::SVideoOutputSize size;
        if (!nsPreview::ParseVideoOutputLine(line, size))
            break;
        m_answered = true;
        m_run.Report([size](CMPlayer& player) { player.OnRunVideoSize(size); });
        break;
    }
    case nsPreview::EPlayerLine::Other:
        break;
    }
}

} // namespace

// The argument is a shared_ptr on the heap that the thread takes over and deletes. The reader is
// declared after it and so goes first, and its reference to the run stays valid throughout.
DWORD WINAPI CMPlayer::ReaderThread(void* argument)
{
    std::unique_ptr<std::shared_ptr<SPlayerRun>> run(static_cast<std::shared_ptr<SPlayerRun>*>(argument));
    CReader reader(**run);
    return reader.Run();
}
