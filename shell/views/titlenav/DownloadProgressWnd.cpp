// The template downloads' progress window.
#include "shell/views/titlenav/DownloadProgressWnd.h"

#include "shell/views/titlenav/OnlineProfileManager.h"

// Runs one download behind a modal window and ends with 1 for success or 2 for failure or
// cancelling. RunDownload stores the start function, and OnInitDialog hands it to m_run once the
// window and the queue are ready. Sink calls may come from any thread and go only to m_run; the
// end arrives as kProgressEnd in WindowProc, which closes the dialog. m_run refers to m_queue, so
// the queue must stay declared before it.
CDownloadProgressWnd::CDownloadProgressWnd()
    : CSkinDialogInfoEx(kPopupTemplate), m_run(m_queue, GetProgressFilter(), [this](int percent) { Show(percent); })
{
    SetSkinName(kSkinName);
}

CDownloadProgressWnd::~CDownloadProgressWnd()
{
    // Repeats what OnDestroy does, for an object whose window was never opened.
    m_run.Detach();
    m_queue.Stop();
}

INT_PTR CDownloadProgressWnd::RunDownload(const std::function<bool()>& start)
{
    // One download at a time: the window is shared.
    if (m_hWnd)
        return 2;
    // The window that asked (a dialog over the main window) waits as the main window does.
    const HWND asking = ::GetActiveWindow();
    // Only a window that was enabled is disabled, so one that something else had disabled is not
    // enabled by mistake afterwards.
    const bool disable = asking && ::IsWindowEnabled(asking);
    if (disable)
        ::EnableWindow(asking, FALSE);
    m_start = start;
    const INT_PTR result = DoModal();
    // The function may refer to locals of the caller and must not be kept beyond this call.
    m_start = nullptr;
    if (disable) {
        ::EnableWindow(asking, TRUE);
        ::SetActiveWindow(asking);
    }
    return result == 1 ? 1 : 2;
}

BOOL CDownloadProgressWnd::OnInitDialog()
{
    CSkinDialogInfoEx::OnInitDialog();
    const RECT design = GetDesignRect();
    if (design.right > design.left) {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const int width = design.right - design.left;
        const int height = design.bottom - design.top;
        // Centred in the work area, clear of the taskbar: with an area from 0 to 1920 and a width
        // of 400 the left edge is at 760.
        SetWindowPos(HWND_TOP, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOACTIVATE);
    }
    m_shown = 0;
    if (ICommandExecutive* executive = Executive()) {
        executive->SetText(L"labTotalProgressTitle", kTitle, FALSE);
        executive->SetValue(L"TotalProgress", 0, FALSE);
        executive->SetText(L"labTotalPos", L"0%", FALSE);
        UpdateUI(L"labTotalProgressTitle,TotalProgress,labTotalPos");
    }
    m_queue.Start();
    m_run.Begin(m_hWnd, m_start, L"The download could not be started.");
    return TRUE;
}

void CDownloadProgressWnd::Show(int percent)
{
    // Kept even when there is no executive or window to show it.
    m_shown = percent;
    ICommandExecutive* executive = Executive();
    if (!executive || !m_hWnd)
        return;
    executive->SetValue(L"TotalProgress", percent, FALSE);
    executive->SetText(L"labTotalPos", (std::to_wstring(percent) + L"%").c_str(), FALSE);
    UpdateUI(L"TotalProgress,labTotalPos");
}

BOOL CDownloadProgressWnd::ProcessCommand(const std::wstring& name)
{
    if (_wcsicmp(name.c_str(), L"BtnProgressCancel") != 0)
        return FALSE;
    // Both are needed: the first marks this run as cancelled, the second stops the task that is
    // downloading. The dialog is not ended here but by kProgressEnd.
    m_run.Cancel();
    COnlineProfileManager::GetInstance()->CancelTask();
    return TRUE;
}

void CDownloadProgressWnd::ShowFailure(const std::wstring& text)
{
    ShowMessageBox(text.c_str(), MB_OK);
}

LRESULT CDownloadProgressWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kProgressEnd) {
        std::wstring text;
        const bool failed = m_run.TakeEnd(text);
        // The download manager reports a failed transfer with an empty text, so a general word
        // stands in.
        if (failed)
            ShowFailure(text.empty() ? L"Failed!" : text);
        else
            Show(100);
        EndDialog(failed ? 2 : 1);
        return 0;
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}

void CDownloadProgressWnd::OnDestroy()
{
    m_run.Detach();
    m_queue.Stop();
    CSkinDialogInfoEx::OnDestroy();
}
