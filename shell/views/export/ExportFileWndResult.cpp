// The export dialog: the output settings "BtnSaveVideo" builds, and the switch to the share page.
#include "shell/views/export/ExportFileWnd.h"

#include <algorithm>

#include "common/FileSystem.h"
#include "engine/production/CreateVideoDispat.h"
#include "shell/views/SharePage.h"
#include "shell/views/export/DeviceWnd.h"
#include "shell/views/export/ExportFolder.h"
#include "skin/BitmapComboBox.h"

void CExportFileWnd::SwitchToFaceBook()
{
    const std::wstring path =
        nsExport::ExportOutputPath(CommandText(L"editFolder"), CommandText(L"editName"), m_profile.format);
    m_tabState = 2;
    ShowPage(m_devicePage, false);
    ShowPage(m_advancedPage, false);
    ShowPage(m_faceBookPage, true);
    if (m_sharePage) {
        m_sharePage->SetOwner(this);
        m_sharePage->SetOutputFile(path, true);
    }
    SetCommandValue(L"BtnDev", 0);
    SetCommandValue(L"BtnFmt", 0);
    SetCommandValue(L"BtnYoutebe", 0);
    SetCommandValue(L"BtnFacebook", 1);
    UpdateUI(L"BtnDev,BtnFmt,BtnYoutebe,BtnFacebook");
}

// A message with a path in it: the sentence is translated with its place holder "%s", and the
// path goes in afterwards, so that neither the translation nor the path is read as a format.
std::wstring CExportFileWnd::MessageWithPath(const wchar_t* text, const std::wstring& path)
{
    std::wstring shown = TranslateString(text, L"ExportFileWnd");
    if (shown.empty())
        shown = text;
    const size_t at = shown.find(L"%s");
    if (at != std::wstring::npos)
        shown.replace(at, 2, path);
    return shown;
}

// False, with the reason shown, when the settings cannot make a video: the dialog stays open.
bool CExportFileWnd::BuildResult()
{
    SCodecInfo codec;
    nsExport::SExportSelection selection;
    selection.resolution = ComboText(L"cbResolution");
    selection.videoRate = ComboText(L"cbVideoRate");
    selection.audioRate = ComboText(L"cbAudioRate");
    selection.sampleRate = ComboText(L"cbSampleRate");
    selection.name = CommandText(L"editName");
    selection.folder = CommandText(L"editFolder");
    selection.quality = m_devicePage ? std::max(0, m_devicePage->GetQuality()) : 0;

    const nsExport::EExportProblem problem = nsExport::FillCodecInfo(m_profile, selection, codec);
    if (problem != nsExport::EExportProblem::None) {
        ShowMessageBox(nsExport::DescribeExportProblem(problem), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!nsExport::EnsureOutputFolder(selection.folder)) {
        const std::wstring text = MessageWithPath(
            L"The folder \"%s\" cannot be used for the video. Please choose another folder.", selection.folder);
        ShowMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    // A typed folder counts as a chosen one: the next export starts there, whatever this run does.
    nsExport::RememberOutputFolder(GetViewBlock().settings, selection.folder);
    // The upload goes with its texts or not at all.
    if (m_tabState == 2 && m_sharePage && GetControlValue(L"BtnCreateUpload") == 2) {
        std::wstring title, description;
        m_sharePage->GetTitleAndDescription(title, description);
        codec.uploadTitle = title;
        codec.uploadDescription = description;
        codec.uploadFlag = 1;
    }
    // Asked about the file the run will write, which is not always the profile's extension.
    m_replaceAgreed = false;
    const std::wstring produced = ProducedOutputPath(codec);
    if (nsWin::IsExistingFile(produced)) {
        const std::wstring text =
            MessageWithPath(L"The file \"%s\" already exists. Do you want to replace it?", produced);
        if (ShowMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        m_replaceAgreed = true;
    }
    m_result = codec;
    return true;
}
