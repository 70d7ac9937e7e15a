// The rows of the command table in their start-up state.
#include "shell/framework/CommandTable.h"

#include "common/CaseFold.h"

namespace {

struct SRowDefinition {
    const wchar_t* name;
    bool enabled;
    CommandHandler handler;
};

using Handlers = CCommandHandlers;

// clang-format off
constexpr SRowDefinition kRows[CCommandTable::kRowCount] = {
    {L"SelectFlag", false, &Handlers::OnSetLabelText},
    {L"FolderName", false, &Handlers::OnSetLabelText},
    {L"SelectedNum", false, &Handlers::OnSetLabelText},
    {L"ChangeSelectItem", false, &Handlers::OnChangeSelectItem},
    {L"RegitryInterface", true, &Handlers::OnRegisterInterface},
    {L"Framegrab", true, &Handlers::OnFramegrab},
    {L"ShowThumbnail", true, &Handlers::OnShowThumbnail},
    {L"ProViewFile", true, &Handlers::OnPreviewFile},
    {L"ProViewProfile", true, &Handlers::OnPreviewProfile},
    {L"Power_Off", true, &Handlers::OnPowerOff},
    {L"Maximize", true, nullptr},
    {L"Minimize", true, nullptr},
    {L"BtnAddImage", true, &Handlers::OnBtnAddImage},
    {L"BtnAddTitle", true, nullptr},
    {L"BtnEdit", true, &Handlers::OnBtnEdit},
    {L"BtnSaveProject", true, &Handlers::OnBtnSaveProject},
    {L"BtnClear", true, &Handlers::OnBtnClear},
    {L"LabProductName", true, nullptr},
    {L"BtnMore", true, &Handlers::OnBtnMore},
    {L"BtnAddMusic", true, &Handlers::OnBtnAddMusic},
    {L"BtnDelete", true, &Handlers::OnBtnDelete},
    {L"BtnMaximize", true, &Handlers::OnBtnMaximize},
    {L"BtnStart", true, &Handlers::OnBtnStart},
    {L"OnCmdAddItemRet", false, &Handlers::OnCmdAddItemRet},
    {L"BtnUnfiedTransi", true, &Handlers::OnBtnUnifiedTransition},
    {L"BtnClose", true, nullptr},
    {L"BtnImportFile", true, &Handlers::OnBtnImportFile},
    {L"BtnOpenProject", true, &Handlers::OnBtnOpenProject},
    {L"BtnNewProject", true, &Handlers::OnBtnNewProject},
    {L"BtnTitleView", true, nullptr},
    {L"BtnMediaView", true, nullptr},
    {L"BtnEffectView", true, nullptr},
    {L"BtnThumbnailImage", true, &Handlers::OnBtnThumbnailImage},
    {L"BtnThumbnailVideo", true, &Handlers::OnBtnThumbnailVideo},
    {L"BtnThumbnailAll", true, &Handlers::OnBtnThumbnailAll},
    {L"BtnThumbnailAudio", true, &Handlers::OnBtnThumbnailAudio},
    {L"BntPlay", true, nullptr},
    {L"BntStop", true, nullptr},
    {L"PlayProgressMM", false, nullptr},
    {L"labPlayTime", false, nullptr},
    {L"BtnSaveVideo", true, &Handlers::OnBtnSaveVideo},
    {L"editName", true, nullptr},
    {L"editFolder", true, nullptr},
    {L"BtnFolder", true, &Handlers::OnExportWindowButton},
    {L"ProfileCombo", true, &Handlers::OnProfileCombo},
    {L"BtnUpload", true, nullptr},
    {L"BtnNextSkpOutput", true, nullptr},
    {L"BtnDev", true, nullptr},
    {L"BtnFmt", true, nullptr},
    {L"BtnYoutebe", true, nullptr},
    {L"BtnFacebook", true, nullptr},
    {L"BtnAdvset", true, &Handlers::OnExportWindowButton},
    {L"cbResolution", true, &Handlers::OnCbResolution},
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
    {L"BtnDownProfile", true, &Handlers::OnBtnDownProfile},
    {L"BtnCustomProfile", true, nullptr},
    {L"BtnNext", true, nullptr},
    {L"BtnNavDlgClose", true, nullptr},
    {L"BtnNextSkip", true, &Handlers::OnBtnNextSkip},
    {L"BtnMediaNavDlgFinish", true, &Handlers::OnBtnMediaNavDlgFinish},
    {L"BtnMediaNavDlgClose", true, &Handlers::OnBtnMediaNavDlgClose},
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
