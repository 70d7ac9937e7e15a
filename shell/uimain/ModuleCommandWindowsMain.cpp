// The main window and its preview pane for the command handlers.
#include "shell/uimain/ModuleCommandWindowsParts.h"

#include "shell/views/MainAppDlg.h"
#include "shell/views/preview/PlayPreView.h"

namespace {

// Carries out preview and main window requests, looking up the target view or control afresh at
// each call. Preview requests go to the pane with a live window and are dropped when there is
// none. Requests that show, measure, reload or ask test the main window's handle first and fall
// back to a harmless answer, so handlers may make them while no window exists.
constexpr wchar_t kSaveChangesQuestion[] =
    L"The storyboard has changed since it was last saved. Do you want to save it first?";

} // namespace

void CModulePreviewWindow::PreviewMedia(const std::wstring& path, int mode)
{
    if (CPlayPreView* pane = m_views.Live<CPlayPreView>(L"PreViewWnd"))
        pane->ShowMedia(mode, path);
}

void CModulePreviewWindow::PreviewTransition(int kind, const std::wstring& from, const std::wstring& to)
{
    // The pane takes the two pictures first and the kind last, unlike this method.
    if (CPlayPreView* pane = m_views.Live<CPlayPreView>(L"PreViewWnd"))
        pane->PreviewTransition(from, to, kind);
}

void CModulePreviewWindow::PreviewTitle(const SC_Title_Profile& title)
{
    if (CPlayPreView* pane = m_views.Live<CPlayPreView>(L"PreViewWnd"))
        pane->PreviewTitle(&title);
}

HWND CModuleMainWindow::MainWindow()
{
    return m_main.m_hWnd;
}

void CModuleMainWindow::ShowMainControl(const wchar_t* name, bool show)
{
    if (CWnd* control = m_main.m_hWnd ? m_main.FindControl(name) : nullptr)
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

bool CModuleMainWindow::MainControlRect(const wchar_t* name, RECT& rect)
{
    CWnd* control = m_main.m_hWnd ? m_main.FindControl(name) : nullptr;
    // The rectangle is in screen coordinates and is filled only when this returns true, so test
    // the result before reading it.
    return control && control->m_hWnd && ::GetWindowRect(control->m_hWnd, &rect);
}

RECT CModuleMainWindow::MainDesignRect()
{
    return m_main.GetDesignRect();
}

void CModuleMainWindow::ReloadMainSkin()
{
    if (!m_main.m_hWnd)
        return;
    // Handing back the current skin name loads the same skin again instead of switching to
    // another.
    m_main.ReloadSkin(m_main.GetSkinName());
    // The views paint their own texts: all of them are drawn again in the new language.
    ::RedrawWindow(m_main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int CModuleMainWindow::ShowMessage(const wchar_t* text, UINT type)
{
    // Without a window nothing is shown and 0 comes back, which matches no button id.
    return m_main.m_hWnd ? m_main.ShowMessageBox(text, type) : 0;
}

int CModuleMainWindow::AskToSaveChanges()
{
    // With no window to ask in, the answer equals pressing Discard, so the caller is not stopped
    // as it would be by IDCANCEL.
    if (!m_main.m_hWnd)
        return IDNO;
    return m_main.ShowChoiceBox(kSaveChangesQuestion, MB_YESNOCANCEL | MB_ICONQUESTION,
                                {{IDYES, L"Save"}, {IDNO, L"Discard"}, {IDCANCEL, L"Go back"}});
}

HWND CModuleMainWindow::BrowsePane()
{
    // This lookup does not require a live window, so the handle returned can be null even when the
    // view is found.
    IMorviAppModuleView* pane = m_views.FindView(L"BrowseFileWnd");
    return pane ? pane->GetHwnd() : nullptr;
}

bool CModuleMainWindow::HasArrivedDrive()
{
    return !m_main.GetLastVolumeDrive().empty();
}

IMediaFileList* CModuleMainWindow::ImportFromDevice()
{
    return m_main.ImportFromDevice();
}
