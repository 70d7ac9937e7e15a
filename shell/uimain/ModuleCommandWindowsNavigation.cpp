// The navigation dialogs and the export dialog for the command handlers.
#include "shell/uimain/ModuleCommandWindowsParts.h"

#include "media/ImageThumbnailCtrl.h"
#include "shell/views/MainAppDlg.h"

// Keeps the media navigation dialog through its modal run and lets other handlers work on it
// meanwhile. RunMediaNavigation makes the dialog and stays in DoModal; calls arriving during that
// time can read its pictures, refresh it or end it. Its window handle decides whether it counts as
// open, so outside a run those calls do nothing or return an empty list. The title navigation and
// the export dialog are reached through callbacks set beforehand.
CModuleNavigationWindows::CModuleNavigationWindows(const SViewLinks& block) : m_block(block) {}

CModuleNavigationWindows::~CModuleNavigationWindows() = default;

int CModuleNavigationWindows::RunTitleNavigation()
{
    // With no callback set the answer is 1, so a new project simply goes on.
    return m_titleNavigation ? m_titleNavigation() : 1;
}

int CModuleNavigationWindows::RunMediaNavigation()
{
    // A nested call must leave here, since the assignment below would destroy the dialog still
    // running in DoModal.
    if (m_mediaNav && m_mediaNav->m_hWnd)
        return 2; // already running
    m_mediaNav = std::make_unique<CSkinDialogInfoEx>(CMainAppDlg::kTemplate);
    m_mediaNav->SetViewBlock(m_block);
    m_mediaNav->SetSkinName(L"MediaNavDlg");
    m_mediaNav->SetCentredOverOwner(true);
    return static_cast<int>(m_mediaNav->DoModal());
}

bool CModuleNavigationWindows::IsMediaNavigationOpen()
{
    return m_mediaNav && m_mediaNav->m_hWnd;
}

void CModuleNavigationWindows::EndMediaNavigation(int result)
{
    // The result given here is what ends up as RunMediaNavigation's return value.
    if (IsMediaNavigationOpen())
        m_mediaNav->EndDialog(result);
}

std::vector<std::wstring> CModuleNavigationWindows::MediaNavigationPictures()
{
    std::vector<std::wstring> paths;
    if (!IsMediaNavigationOpen())
        return paths;
    // Only the first thumbnail strip among the dialog's views is read.
    for (IMorviAppModuleView* view : m_mediaNav->GetAppViews())
        if (auto* strip = dynamic_cast<CImageThumbnailCtrl*>(view)) {
            strip->GetAllPaths(paths);
            break;
        }
    return paths;
}

void CModuleNavigationWindows::UpdateMediaNavigation(const wchar_t* names)
{
    if (IsMediaNavigationOpen())
        m_mediaNav->UpdateUI(names);
}

void CModuleExportWindow::ExportWindowCommand(const wchar_t* name)
{
    // The dialog is asked for at every command, so no pointer to it is kept after it closes.
    CSkinDialogEx* dialog = m_exportDialog ? m_exportDialog() : nullptr;
    if (dialog && dialog->m_hWnd)
        dialog->ProcessCommand(name);
}
