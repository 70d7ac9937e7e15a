// The production handlers of the user-interface module: "BtnStart" opens the export dialog and
// produces with what it built, "BtnSaveVideo" produces with the caller's settings, and
// "cbResolution" keeps the chosen frame size.
#include "shell/uimain/UIMainModule.h"

#include "shell/views/MainAppDlg.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/progress/ProductionRun.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TiltleWnd.h"

using nsStoryboard::CSkinMusicListCtrl;
using nsStoryboard::CSkinSlideListCtrl;
using nsStoryboard::CTiltleWnd;

namespace {

const wchar_t kEmptyStoryboard[] = L"You have not resource in project,please import media first.";

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void CMorviAppModuleUIMain::CollectStoryboard(std::vector<SC_Slide_Item>& slides, std::vector<std::wstring>& music)
{
    if (!m_mainDialog || !m_mainDialog->m_hWnd)
        return;
    CTiltleWnd* title = nullptr;
    CSkinSlideListCtrl* strip = nullptr;
    CSkinMusicListCtrl* musicStrip = nullptr;
    for (IMorviAppModuleView* view : m_mainDialog->GetAppViews()) {
        if (!title)
            title = dynamic_cast<CTiltleWnd*>(view);
        if (!strip)
            strip = dynamic_cast<CSkinSlideListCtrl*>(view);
        if (!musicStrip)
            musicStrip = dynamic_cast<CSkinMusicListCtrl*>(view);
    }
    if (title)
        title->FillProjectItems(slides);
    if (strip)
        strip->FillProjectItems(slides);
    if (musicStrip)
        music = musicStrip->GetFiles();
}

HRESULT CMorviAppModuleUIMain::StartProduction(const SCodecInfo& codec)
{
    std::vector<SC_Slide_Item> slides;
    std::vector<std::wstring> music;
    CollectStoryboard(slides, music);
    if (slides.empty()) {
        if (m_mainDialog && m_mainDialog->m_hWnd)
            m_mainDialog->ShowMessageBox(kEmptyStoryboard, MB_OK);
        return S_OK;
    }
    if (!m_productionProgress) {
        m_productionProgress = std::make_unique<CTotalProcessPosWnd>();
        m_productionProgress->SetViewBlock(ViewBlock());
        m_productionProgress->SetSkinName(L"TotalProgressDlg");
    }
    nsProduction::RunProduction(*m_dispatcher, *m_productionProgress, slides, codec, music);
    return S_OK;
}

HRESULT CMorviAppModuleUIMain::OnBtnStart(const wchar_t*, int, SCommandParam*)
{
    if (!m_exportDialog) {
        m_exportDialog = std::make_unique<CExportFileWnd>();
        m_exportDialog->SetDispatcher(m_dispatcher.get());
    }
    if (m_exportDialog->m_hWnd)
        return S_FALSE; // already open
    m_exportDialog->SetViewBlock(ViewBlock());
    m_exportDialog->SetSkinName(L"ExportFileWnd");
    if (m_exportDialog->DoModal() != IDOK)
        return S_OK;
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
    if (FileExists(codec.outputPath) && m_mainDialog && m_mainDialog->m_hWnd) {
        const std::wstring text =
            L"The file \"" + std::wstring(codec.outputPath) + L"\" already exists. Do you want to replace it?";
        if (m_mainDialog->ShowMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return S_OK;
    }
    return StartProduction(codec);
}

HRESULT CMorviAppModuleUIMain::OnCbResolution(const wchar_t* name, int, SCommandParam*)
{
    if (name && wcscmp(name, L"cbResolution") == 0 && m_exportDialog && m_exportDialog->m_hWnd)
        m_exportDialog->SaveCurrentResolution();
    return S_OK;
}
