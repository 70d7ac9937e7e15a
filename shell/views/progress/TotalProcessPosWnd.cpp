// The progress window: the run's percentages and its one end, shown on the user-interface thread.
#include "shell/views/progress/TotalProcessPosWnd.h"

#include "shell/views/progress/FailureLine.h"

#include <cwchar>

#include "classlib/UITask.h"
#include "common/CaseFold.h"
#include "common/DialogPlacement.h"

namespace {

// The queue serves every window of the thread; the first progress window starts it when the
// program has not.
CUITaskQueue& StartedQueue()
{
    CUITaskQueue& queue = GetUITaskQueue();
    if (!queue.IsRunning())
        queue.Start();
    return queue;
}

} // namespace

CTotalProcessPosWnd::CTotalProcessPosWnd()
    : CSkinDialogInfoEx(kTemplate),
      m_run(GetUITaskQueue(), GetProgressFilter(), [this](int percent) { ShowPercent(percent); })
{
    SetSkinName(L"TotalProgressDlg");
}

CTotalProcessPosWnd::~CTotalProcessPosWnd()
{
    m_run.Detach();
}

std::unique_ptr<IProgressWindow> CTotalProcessPosWnd::Make(const SViewLinks& block)
{
    auto window = std::make_unique<CTotalProcessPosWnd>();
    window->SetViewBlock(block);
    return window;
}

void CTotalProcessPosWnd::SetWork(std::function<bool()> start, const std::wstring& startFailure)
{
    m_work = std::move(start);
    m_startFailure = startFailure;
}

INT_PTR CTotalProcessPosWnd::DoModal()
{
    StartedQueue();
    m_lastFailure.clear();
    const INT_PTR result = CSkinDialogInfoEx::DoModal();
    // A window that could not be made still owes the work its end.
    m_work = nullptr;
    ReportShown();
    return result;
}

BOOL CTotalProcessPosWnd::OnInitDialog()
{
    const BOOL result = CSkinDialogInfoEx::OnInitDialog();
    if (ICommandExecutive* executive = GetViewBlock().executive) {
        if (!m_title.empty()) {
            // Shown translated; the title as given still tells the download instance apart.
            const std::wstring shown = TranslateString(m_title, nullptr);
            executive->SetText(L"labTotalProgressTitle", shown.empty() ? m_title.c_str() : shown.c_str(), FALSE);
            UpdateUI(L"labTotalProgressTitle");
        }
    }
    // The design size, centred over the window that opened the dialog.
    nsDialogs::CentreOverOwner(m_hWnd);
    // The flags of the last run are cleared and the window attached before the work starts.
    std::function<bool()> work = std::move(m_work);
    m_work = nullptr;
    m_run.Begin(m_hWnd, work, m_startFailure.empty() ? L"Failed!" : m_startFailure);
    return result;
}

void CTotalProcessPosWnd::OnProgress(int percent)
{
    m_run.ReportProgress(percent);
}

void CTotalProcessPosWnd::OnFinish(const wchar_t* text, int failed)
{
    ::OutputDebugStringW(L"\nFinsh.....\n");
    m_run.ReportEnd(failed != 0, text ? text : L"");
}

void CTotalProcessPosWnd::ShowPercent(int percent)
{
    ICommandExecutive* executive = GetViewBlock().executive;
    if (!executive || !m_hWnd)
        return;
    m_shown = percent;
    wchar_t text[16] = {};
    swprintf(text, 16, L"%d%%", percent);
    executive->SetValue(L"TotalProgress", percent, FALSE);
    executive->SetText(L"labTotalPos", text, FALSE);
    UpdateUI(L"TotalProgress,labTotalPos");
}

void CTotalProcessPosWnd::OnFinishMessage()
{
    std::wstring text;
    const bool failed = m_run.TakeEnd(text);
    m_run.Detach();
    if (failed) {
        // Shown here on the user-interface thread, owned by this window, before it closes. A run
        // the user stopped says so, whatever the worker reported on its way out.
        if (m_run.IsCancelled())
            m_lastFailure = kCancelledText;
        else
            m_lastFailure = text.empty() ? L"Failed!" : text;
        ShowFailure(m_lastFailure);
    }
    EndDialog(failed ? 2 : 1);
}

void CTotalProcessPosWnd::ShowFailure(const std::wstring& text)
{
    // Line by line: a reason under its headline is translated as the headline is.
    std::wstring shown;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(start, end - start);
        const std::wstring translated =
            TranslateFailureLine(line, [this](const std::wstring& words) { return TranslateString(words, nullptr); });
        shown += (start ? L"\n" : L"") + translated;
        start = end + 1;
    }
    // A stop the user asked for is news, not an error.
    ShowMessageBox(shown.c_str(), MB_OK | (text == kCancelledText ? MB_ICONINFORMATION : 0));
}

LRESULT CTotalProcessPosWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProgressEnd) {
        OnFinishMessage();
        return 0;
    }
    if (message == WM_PAINT && m_onShown && ::IsWindowVisible(m_hWnd)) {
        const LRESULT painted = CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
        // The controls paint now too, before anyone is told the window shows whole.
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ReportShown();
        return painted;
    }
    if (message == WM_DESTROY) {
        // Gone before its run ended (the program is ending, the owner went): the workers are told
        // to stop, so that whoever waits for them does not wait for the whole run.
        if (!m_run.IsDone())
            CancelRun();
        m_run.Detach();
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}

BOOL CTotalProcessPosWnd::ProcessCommand(const std::wstring& name)
{
    if (!nsWin::EqualsNoCase(name, L"BtnProgressCancel"))
        return CSkinDialogInfoEx::ProcessCommand(name);
    CancelRun();
    return TRUE;
}

void CTotalProcessPosWnd::ReportShown()
{
    if (!m_onShown)
        return;
    const std::function<void()> shown = std::move(m_onShown);
    m_onShown = nullptr;
    shown();
}

void CTotalProcessPosWnd::CancelRun()
{
    m_run.Cancel();
    if (nsWin::EqualsNoCase(m_title, L"Download") && m_downloadCancel)
        m_downloadCancel();
}
