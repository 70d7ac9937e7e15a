// The slave-mode player: starting and stopping a run, the video window.
#include "shell/views/preview/MPlayer.h"

#include "common/Thread.h"
#include "engine/console/ConsoleProcess.h"
#include "shell/views/preview/MPlayerAnswers.h"
#include "shell/views/preview/MPlayerRun.h"

namespace nsPreview {

// The lock is held through the Post, so once Disconnect has returned this run can queue nothing
// more. The task carries the owner's pointer and the run's number rather than the run itself, and
// Deliver checks the number when the task comes up.
bool SPlayerRun::Report(std::function<void(CMPlayer&)> report)
{
    std::lock_guard<std::mutex> guard(lock);
    if (!queue || !owner)
        return false;
    CMPlayer* target = owner;
    const unsigned runId = id;
    return queue->Post([target, runId, report = std::move(report)] { target->Deliver(runId, report); });
}

void SPlayerRun::Disconnect()
{
    std::lock_guard<std::mutex> guard(lock);
    queue = nullptr;
    owner = nullptr;
}

// The run keeps a duplicate, so TerminateProcess has a handle that stays usable even after the
// caller closes its own. A null child, or a failed duplication, leaves the run without a process.
void SPlayerRun::SetProcess(HANDLE child)
{
    HANDLE copy = nullptr;
    if (child)
        ::DuplicateHandle(::GetCurrentProcess(), child, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    std::lock_guard<std::mutex> guard(lock);
    process.Attach(copy);
}

void SPlayerRun::TerminateProcess()
{
    std::lock_guard<std::mutex> guard(lock);
    // The wait of zero only asks whether the process is still running; one that has already ended
    // is left alone.
    if (process.IsValid() && ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        ::TerminateProcess(process, static_cast<UINT>(-1));
}

} // namespace nsPreview

using nsPreview::SPlayerRun;

namespace {

constexpr wchar_t kVideoWindowClass[] = L"VostrelPlayerVideo";
constexpr DWORD kThreadWaitMs = 100;
// The run thread after its end report: it only lets its handles go.
constexpr DWORD kThreadEndMs = 2000;

// A class can be registered only once per process, so a second player finds the existing one and
// succeeds without registering.
bool RegisterVideoWindowClass()
{
    WNDCLASSEXW existing{sizeof(existing)};
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (::GetClassInfoExW(instance, kVideoWindowClass, &existing))
        return true;
    WNDCLASSEXW wc{sizeof(wc)};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcW; // replaced by the forwarding procedure once made
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kVideoWindowClass;
    return ::RegisterClassExW(&wc) != 0;
}

} // namespace

// Sends the bytes without the terminating zero. Zero also comes back for a null text.
int WritePlayerCommand(CConsoleProcess& process, const char* text)
{
    const HANDLE input = process.GetInputHandle();
    if (!input || !text)
        return 0;
    DWORD written = 0;
    if (!::WriteFile(input, text, static_cast<DWORD>(strlen(text)), &written, nullptr))
        return 0;
    return static_cast<int>(written);
}

CMPlayer::CMPlayer() : m_program(nsPreview::kPlayerProgram)
{
    m_reports.Start();
}

CMPlayer::~CMPlayer()
{
    // The flags go up before anything is torn down, so that Deliver drops late reports and
    // ReleaseRun disconnects the run. The queue stops last, because a connected run still points
    // to it.
    m_destroying = true;
    if (m_run)
        m_run->destroying = true;
    Stop();
    ReleaseRun();
    if (m_videoWindow && ::IsWindow(m_videoWindow))
        ::DestroyWindow(m_videoWindow);
    m_videoWindow = nullptr;
    m_reports.Stop();
}

LRESULT CALLBACK CMPlayer::VideoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keys and clicks over the video belong to the pane.
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDBLCLK:
        ::SendMessageW(::GetParent(window), message, wParam, lParam);
        // Keys and double clicks end here; the moves and button presses below reach the parent and
        // then get the window's normal handling too.
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ::SendMessageW(::GetParent(window), message, wParam, lParam);
        break;
    default:
        break;
    }
    // The property is set only after the procedure has been swapped, so a message arriving in
    // between finds none and takes the default handling.
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropW(window, L"VostrelVideoProc"));
    return previous ? ::CallWindowProcW(previous, window, message, wParam, lParam)
                    : ::DefWindowProcW(window, message, wParam, lParam);
}

// The window outlives a run: Stop hides it and the next call shows it again where it stands. The
// parent and rectangle count only when a window has to be made.
BOOL CMPlayer::CreateVideoWindow(HWND parent, const RECT& rect)
{
    Stop();
    if (m_videoWindow && ::IsWindow(m_videoWindow)) {
        ::ShowWindow(m_videoWindow, SW_SHOW);
        return TRUE;
    }
    m_videoWindow = nullptr;
    if (!parent || !::IsWindow(parent) || !RegisterVideoWindowClass())
        return FALSE;
    m_videoWindow =
        ::CreateWindowExW(0, kVideoWindowClass, L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!m_videoWindow)
        return FALSE;
    const LONG_PTR previous =
        ::SetWindowLongPtrW(m_videoWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMPlayer::VideoWindowProc));
    ::SetPropW(m_videoWindow, L"VostrelVideoProc", reinterpret_cast<HANDLE>(previous));
    return TRUE;
}

BOOL CMPlayer::Play(const std::wstring& mediaPath, HWND parent, const RECT& rect)
{
    if (mediaPath.empty() || mediaPath.find(L'"') != std::wstring::npos)
        return FALSE; // a quote would end the path's argument early
    // Must come before the rest: it stops the previous run, and the command line needs the handle
    // of the video window.
    if (!CreateVideoWindow(parent, rect))
        return FALSE;
    m_commandLine = nsPreview::PlayerCommandLine(m_program, m_videoWindow, mediaPath);
    m_mediaPath = mediaPath;
    m_position = 0.0;
    m_length = 0.0;
    ReleaseRun();

    auto run = std::make_shared<SPlayerRun>();
    // The new number makes reports of earlier runs stale, even those already queued.
    run->id = ++m_runId;
    run->commandLine = m_commandLine;
    run->mediaPath = mediaPath;
    run->queue = &m_reports;
    run->owner = this;
    // The thread gets its own reference to the run.
    auto* threadRun = new std::shared_ptr<SPlayerRun>(run);
    DWORD threadId = 0;
    if (!nsWin::StartThread(&CMPlayer::ReaderThread, threadRun, m_thread, &threadId)) {
        // No thread took the reference over, so it is freed here.
        delete threadRun;
        run->Disconnect();
        return FALSE;
    }
    m_threadId = threadId;
    // The thread may already be reporting by now, but its reports are tasks for this same thread
    // and so run only after these members are set.
    m_run = std::move(run);
    return TRUE;
}

// Asks about the reader thread, not the player process, so it stays true until that thread has
// returned.
bool CMPlayer::IsPlaying() const
{
    return m_thread.IsValid() && ::WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

// A thread that has already ended skips the forced part, and only its handle is closed and the
// window hidden. The run object stays, so GetCommandsSent still answers for it until the next
// Play.
void CMPlayer::Stop()
{
    if (!m_thread.IsValid())
        return;
    if (::WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT) {
        const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        if (m_run) {
            // Set before the process is ended, so that the flag is already up when the thread
            // notices the exit.
            m_run->quit = true;
            m_run->TerminateProcess();
        }
        ::PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        if (::WaitForSingleObject(m_thread, kThreadWaitMs) == WAIT_TIMEOUT && m_run) {
            // The thread never blocks for long and holds its own reference: it is let go and
            // ends by itself, silently.
            m_run->Disconnect();
        }
        ::SetCursor(previous);
    }
    m_thread.Close();
    m_threadId = 0;
    if (m_videoWindow && ::IsWindow(m_videoWindow))
        ::ShowWindow(m_videoWindow, SW_HIDE);
}

void CMPlayer::ReleaseRun()
{
    // Needed only on destruction. When Play comes here, Stop has already seen the thread end or
    // disconnected the run.
    if (m_run && m_destroying)
        m_run->Disconnect();
    m_run.reset();
}

void CMPlayer::MoveVideoWindow(const RECT& rect)
{
    if (!IsPlaying() || !m_videoWindow)
        return;
    ::MoveWindow(m_videoWindow, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    ::InvalidateRect(m_videoWindow, nullptr, TRUE);
}

int CMPlayer::GetPercent() const
{
    return nsPreview::PlayerPercent(m_position, m_length);
}

int CMPlayer::GetCommandsSent() const
{
    return m_run ? m_run->commandsSent.load() : 0;
}

// Example: a position of run 2 is still queued when Play starts run 3; 2 differs from 3, so the
// sink never sees it.
void CMPlayer::Deliver(unsigned id, const std::function<void(CMPlayer&)>& report)
{
    if (id != m_runId || m_destroying)
        return;
    report(*this);
}

void CMPlayer::OnRunPosition(double seconds, int percent)
{
    // Stored before the sink is told, so a sink that calls GetPosition or GetPercent gets the new
    // value.
    m_position = seconds;
    if (m_sink)
        m_sink->OnPosition(seconds, percent);
}

void CMPlayer::OnRunLength(double seconds)
{
    m_length = seconds;
    if (m_sink)
        m_sink->OnLength(seconds);
}

void CMPlayer::OnRunVideoSize(const nsPreview::SVideoOutputSize& size)
{
    if (m_sink)
        m_sink->OnVideoSize(size.displayWidth, size.displayHeight, size.sourceWidth, size.sourceHeight);
}

void CMPlayer::OnRunStop()
{
    // The end is the run thread's last report; it may still be on its way out, and whoever hears
    // the stop must already find the player not playing.
    if (m_thread.IsValid())
        ::WaitForSingleObject(m_thread, kThreadEndMs);
    // Cleared before the sink hears the stop, so that it reads zero from the getters. The thread's
    // handle stays open until the next Stop.
    m_position = 0.0;
    m_length = 0.0;
    if (m_sink)
        m_sink->OnStop();
}

void CMPlayer::OnPlayerError(const std::wstring& text)
{
    ::OutputDebugStringW((text + L"\n").c_str());
    if (m_onError)
        m_onError(text);
}
