// The production handlers of the user-interface module: "BtnStart" opens the export dialog and
// produces with what it built, "BtnSaveVideo" produces with the caller's settings,
// "cbResolution" keeps the chosen frame size and "ProfileCombo" the chosen profile.
#include "shell/uimain/UIMainModule.h"

#include "classlib/UITask.h"
#include "common/FileSystem.h"
#include "common/Path.h"
#include "engine/production/CreateVideoDispat.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/export/CurrentProfile.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/export/ExportFolder.h"
#include "shell/views/profiles/ProfileCombo.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "shell/views/progress/ProductionRun.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/storyboard/MediaJudge.h"
#include "skin/SkinState.h"

namespace {

const wchar_t kEmptyStoryboard[] = L"You have not resource in project,please import media first.";

} // namespace

// The export dialog after its Create: hidden until it is destroyed.
bool CMorviAppModuleUIMain::HoldsHiddenExportDialog() const
{
    return m_exportDialog && m_exportDialog->m_hWnd && !::IsWindowVisible(m_exportDialog->m_hWnd);
}

HRESULT CMorviAppModuleUIMain::StartProduction(const SCodecInfo& codec)
{
    // What the main window shows; without it there is nothing to make.
    std::vector<SC_Slide_Item> slides;
    std::vector<std::wstring> music;
    if (m_mainDialog && m_mainDialog->m_hWnd) {
        m_storyboard.FillProjectItems(slides);
        music = m_storyboard.Music();
    }
    if (slides.empty()) {
        if (HoldsHiddenExportDialog())
            m_exportDialog->DestroyWindow();
        if (m_mainDialog && m_mainDialog->m_hWnd)
            m_mainDialog->ShowMessageBox(kEmptyStoryboard, MB_OK);
        return S_OK;
    }
    if (!m_productionProgress) {
        m_productionProgress = std::make_unique<CTotalProcessPosWnd>();
        m_productionProgress->SetViewBlock(ViewBlock());
        m_productionProgress->SetSkinName(L"TotalProgressDlg");
    }
    // The export dialog, hidden, goes in steps once the progress window shows whole: destroyed
    // between the two, it held the thread for a sixth of a second.
    m_productionProgress->SetOnShown([this] {
        if (HoldsHiddenExportDialog())
            m_exportDialog->DestroyInSteps(GetUITaskQueue());
    });
    if (nsProduction::RunProduction(*m_dispatcher, *m_productionProgress, slides, codec, music,
                                    nsStoryboard::JudgeStoryboardInput) == IDOK ||
        m_dispatcher->IsVideoMade()) {
        // The next export starts in the folder this video went to.
        std::wstring folder = nsWin::FolderOf(ProducedOutputPath(codec));
        if (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
            folder.pop_back();
        nsExport::RememberOutputFolder(m_settings, folder);
    }
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::OnBtnStart(const wchar_t*, int, SCommandParam*)
{
    if (!m_exportDialog) {
        m_exportDialog = std::make_unique<CExportFileWnd>();
        m_exportDialog->SetDispatcher(m_dispatcher.get());
        m_exportDialog->SetProfilePopupOpener(&CProfilePopup::OpenAnchored);
    }
    if (HoldsHiddenExportDialog())
        m_exportDialog->DestroyWindow(); // the last one was still going in steps
    if (m_exportDialog->m_hWnd)
        return S_FALSE; // already open
    // The progress window's pictures are decoded while the user chooses: made on the click on
    // Create, the window held the thread for a seventh of a second.
    m_progressPictures.Prepare(nsSkin::GetSkinFilePath(), L"TotalProgressDlg");
    m_exportDialog->SetViewBlock(ViewBlock());
    m_exportDialog->SetSkinName(L"ExportFileWnd");
    m_exportDialog->SetKeptHiddenAfterModal(true);
    const INT_PTR answer = m_exportDialog->DoModal();
    ShowCurrentProfile(); // a profile picked in the dialog counts even when it was closed
    if (answer != IDOK) {
        m_exportDialog->DestroyWindow();
        return S_OK;
    }
    // A copy: the dialog is reused by the next opening.
    const SCodecInfo codec = m_exportDialog->GetResult();
    return StartProduction(codec);
}

HRESULT CMorviAppModuleUIMain::OnBtnSaveVideo(const wchar_t*, int, SCommandParam* param)
{
    if (!param)
        return S_FALSE;
    const auto* given = reinterpret_cast<const SCodecInfo*>(param->words[4]);
    if (!given)
        return E_INVALIDARG;
    SCodecInfo codec;
    codec = *given;
    const std::wstring produced = ProducedOutputPath(codec);
    if (nsWin::IsExistingFile(produced) && m_mainDialog && m_mainDialog->m_hWnd) {
        const std::wstring text = L"The file \"" + produced + L"\" already exists. Do you want to replace it?";
        if (m_mainDialog->ShowMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return S_OK;
    }
    return StartProduction(codec);
}

HRESULT CMorviAppModuleUIMain::OnProfileCombo(const wchar_t*, int, SCommandParam* param)
{
    if (param)
        nsExport::MakeCurrentProfile(static_cast<int>(param->words[3]), m_settings);
    return S_OK;
}

void CMorviAppModuleUIMain::ShowCurrentProfile()
{
    if (!m_mainDialog || !m_mainDialog->m_hWnd)
        return;
    const int id = nsExport::CurrentProfileId(0);
    for (IMorviAppModuleView* view : m_mainDialog->GetAppViews())
        if (auto* button = dynamic_cast<CProfileCombo*>(view); button && id > 0)
            button->SelectProfileById(id);
}

HRESULT CMorviAppModuleUIMain::OnCbResolution(const wchar_t* name, int, SCommandParam*)
{
    if (name && wcscmp(name, L"cbResolution") == 0 && m_exportDialog && m_exportDialog->m_hWnd)
        m_exportDialog->SaveCurrentResolution();
    return S_OK;
}
