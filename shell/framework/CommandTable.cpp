// The rows of the command table in their start-up state.
#include "shell/framework/CommandTable.h"

#include "common/CaseFold.h"

namespace {

struct SRowDefinition {
    const wchar_t* name;
    bool enabled;
    CommandHandler handler;
};

using H = CCommandHandlers;

// clang-format off
constexpr SRowDefinition kRows[CCommandTable::kRowCount] = {
    {L"SelectFlag", false, &H::OnSetLabelText},
    {L"FolderName", false, &H::OnSetLabelText},
    {L"SelectedNum", false, &H::OnSetLabelText},
    {L"ChangeSelectItem", false, &H::OnChangeSelectItem},
    {L"RegitryInterface", true, &H::OnRegisterInterface},
    {L"Framegrab", true, &H::OnFramegrab},
    {L"ShowThumbnail", true, &H::OnShowThumbnail},
    {L"ProViewFile", true, &H::OnPreviewFile},
    {L"ProViewProfile", true, &H::OnPreviewProfile},
    {L"Power_Off", true, &H::OnPowerOff},
    {L"Maximize", true, nullptr},
    {L"Minimize", true, nullptr},
    {L"BtnAddImage", true, &H::OnBtnAddImage},
    {L"BtnAddTitle", true, nullptr},
    {L"BtnEdit", true, &H::OnBtnEdit},
    {L"BtnSaveProject", true, &H::OnBtnSaveProject},
    {L"BtnClear", true, &H::OnBtnClear},
    {L"LabProductName", true, nullptr},
    {L"BtnMore", true, &H::OnBtnMore},
    {L"BtnAddMusic", true, &H::OnBtnAddMusic},
    {L"BtnDelete", true, &H::OnBtnDelete},
    {L"BtnMaximize", true, &H::OnBtnMaximize},
    {L"BtnStart", true, &H::OnBtnStart},
    {L"OnCmdAddItemRet", false, &H::OnCmdAddItemRet},
    {L"BtnUnfiedTransi", true, &H::OnBtnUnifiedTransition},
    {L"BtnClose", true, nullptr},
    {L"BtnImportFile", true, &H::OnBtnImportFile},
    {L"BtnOpenProject", true, &H::OnBtnOpenProject},
    {L"BtnNewProject", true, &H::OnBtnNewProject},
    {L"BtnTitleView", true, nullptr},
    {L"BtnMediaView", true, nullptr},
    {L"BtnEffectView", true, nullptr},
    {L"BtnThumbnailImage", true, &H::OnBtnThumbnailImage},
    {L"BtnThumbnailVideo", true, &H::OnBtnThumbnailVideo},
    {L"BtnThumbnailAll", true, &H::OnBtnThumbnailAll},
    {L"BtnThumbnailAudio", true, &H::OnBtnThumbnailAudio},
    {L"BntPlay", true, nullptr},
    {L"BntStop", true, nullptr},
    {L"PlayProgressMM", false, nullptr},
    {L"labPlayTime", false, nullptr},
    {L"BtnSaveVideo", true, &H::OnBtnSaveVideo},
    {L"editName", true, nullptr},
    {L"editFolder", true, nullptr},
    {L"BtnFolder", true, &H::OnExportWindowButton},
    {L"ProfileCombo", true, &H::OnProfileCombo},
    {L"BtnUpload", true, nullptr},
    {L"BtnNextSkpOutput", true, nullptr},
    {L"BtnDev", true, nullptr},
    {L"BtnFmt", true, nullptr},
    {L"BtnYoutebe", true, nullptr},
    {L"BtnFacebook", true, nullptr},
    {L"BtnAdvset", true, &H::OnExportWindowButton},
    {L"cbResolution", true, &H::OnCbResolution},
    {L"cbVideoRate", true, nullptr},
    {L"cbSampleRate", true, nullptr},
    {L"cbAudioRate", true, nullptr},
    {L"LabDevice", false, nullptr},
    {L"LabDeviceValue", false, nullptr},
    {L"editFolderF", true, nullptr},
    {L"editTiltelF", true, nullptr},
    {L"editDescriptionF", true, nullptr},
    {L"BtnFolderF", true, nullptr},
    {L"BtnCreateUpload", true, nullptr},
    {L"cbOutPutMode", true, nullptr},
    {L"LabModeNoticeText", false, nullptr},
    {L"BtnProgressCancel", true, nullptr},
    {L"TotalProgress", false, nullptr},
    {L"labTotalPos", false, nullptr},
    {L"labTotalProgressTitle", false, nullptr},
    {L"BtnDownProfile", true, &H::OnBtnDownProfile},
    {L"BtnCustomProfile", true, nullptr},
    {L"BtnNext", true, nullptr},
    {L"BtnNavDlgClose", true, nullptr},
    {L"BtnNextSkip", true, &H::OnBtnNextSkip},
    {L"BtnMediaNavDlgFinish", true, &H::OnBtnMediaNavDlgFinish},
    {L"BtnMediaNavDlgClose", true, &H::OnBtnMediaNavDlgClose},
};
// clang-format on

constexpr int kVirtualKeyF4 = 115;
constexpr int kVirtualKeyAlt = 18;

} // namespace

CCommandTable::CCommandTable()
{
    for (size_t i = 0; i < kRowCount; ++i) {
        SCommandItem& row = m_rows[i];
        row = SCommandItem{};
        row.name = kRows[i].name;
        row.enabled = kRows[i].enabled ? 1 : 0;
        row.handler = kRows[i].handler;
        if (nsWin::EqualsNoCase(row.name, L"Power_Off")) {
            row.virtualKey = kVirtualKeyF4;
            row.modifierKey = kVirtualKeyAlt;
        }
    }
}

int CCommandTable::FindIndex(const wchar_t* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (nsWin::EqualsNoCase(m_rows[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

SCommandItem* CCommandTable::Find(const wchar_t* name)
{
    const int index = FindIndex(name);
    return index < 0 ? nullptr : &m_rows[static_cast<size_t>(index)];
}

CCommandTable& ProcessCommandTable()
{
    static CCommandTable table;
    return table;
}
