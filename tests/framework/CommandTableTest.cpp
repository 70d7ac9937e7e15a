// The rows of the command table as the program starts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/framework/CommandTable.h"

namespace {

const wchar_t* const kNames[] = {L"SelectFlag",
                                 L"FolderName",
                                 L"SelectedNum",
                                 L"ChangeSelectItem",
                                 L"RegitryInterface",
                                 L"Framegrab",
                                 L"ShowThumbnail",
                                 L"ProViewFile",
                                 L"ProViewProfile",
                                 L"Power_Off",
                                 L"Maximize",
                                 L"Minimize",
                                 L"BtnAddImage",
                                 L"BtnAddTitle",
                                 L"BtnEdit",
                                 L"BtnSaveProject",
                                 L"BtnClear",
                                 L"LabProductName",
                                 L"BtnMore",
                                 L"BtnAddMusic",
                                 L"BtnDelete",
                                 L"BtnMaximize",
                                 L"BtnStart",
                                 L"OnCmdAddItemRet",
                                 L"BtnUnfiedTransi",
                                 L"BtnClose",
                                 L"BtnImportFile",
                                 L"BtnOpenProject",
                                 L"BtnNewProject",
                                 L"BtnTitleView",
                                 L"BtnMediaView",
                                 L"BtnEffectView",
                                 L"BtnThumbnailImage",
                                 L"BtnThumbnailVideo",
                                 L"BtnThumbnailAll",
                                 L"BtnThumbnailAudio",
                                 L"BntPlay",
                                 L"BntStop",
                                 L"PlayProgressMM",
                                 L"labPlayTime",
                                 L"BtnSaveVideo",
                                 L"editName",
                                 L"editFolder",
                                 L"BtnFolder",
                                 L"ProfileCombo",
                                 L"BtnUpload",
                                 L"BtnNextSkpOutput",
                                 L"BtnDev",
                                 L"BtnFmt",
                                 L"BtnYoutebe",
                                 L"BtnFacebook",
                                 L"BtnAdvset",
                                 L"cbResolution",
                                 L"cbVideoRate",
                                 L"cbSampleRate",
                                 L"cbAudioRate",
                                 L"LabDevice",
                                 L"LabDeviceValue",
                                 L"editFolderF",
                                 L"editTiltelF",
                                 L"editDescriptionF",
                                 L"BtnFolderF",
                                 L"BtnCreateUpload",
                                 L"cbOutPutMode",
                                 L"LabModeNoticeText",
                                 L"BtnProgressCancel",
                                 L"TotalProgress",
                                 L"labTotalPos",
                                 L"labTotalProgressTitle",
                                 L"BtnDownProfile",
                                 L"BtnCustomProfile",
                                 L"BtnNext",
                                 L"BtnNavDlgClose",
                                 L"BtnNextSkip",
                                 L"BtnMediaNavDlgFinish",
                                 L"BtnMediaNavDlgClose"};

const std::set<std::wstring> kDisabled = {L"SelectFlag",           L"FolderName",      L"SelectedNum",
                                          L"ChangeSelectItem",     L"OnCmdAddItemRet", L"PlayProgressMM",
                                          L"labPlayTime",          L"LabDevice",       L"LabDeviceValue",
                                          L"LabModeNoticeText",    L"TotalProgress",   L"labTotalPos",
                                          L"labTotalProgressTitle"};

const std::set<std::wstring> kWithHandler = {
    L"SelectFlag",         L"FolderName",      L"SelectedNum",       L"ChangeSelectItem",
    L"RegitryInterface",   L"Framegrab",       L"ShowThumbnail",     L"ProViewFile",
    L"ProViewProfile",     L"Power_Off",       L"BtnAddImage",       L"BtnEdit",
    L"BtnClear",           L"BtnMore",         L"BtnAddMusic",       L"BtnDelete",
    L"BtnMaximize",        L"BtnUnfiedTransi", L"BtnImportFile",     L"BtnThumbnailImage",
    L"BtnThumbnailVideo",  L"BtnThumbnailAll", L"BtnThumbnailAudio", L"BtnFolder",
    L"BtnAdvset",          L"ProfileCombo",    L"BtnSaveProject",    L"BtnStart",
    L"OnCmdAddItemRet",    L"BtnOpenProject",  L"BtnNewProject",     L"BtnSaveVideo",
    L"cbResolution",       L"BtnDownProfile",  L"BtnNextSkip",       L"BtnMediaNavDlgFinish",
    L"BtnMediaNavDlgClose"};

TEST(CommandTableTest, HasTheSeventySixRowsInOrderWithTheirStartStates)
{
    const CCommandTable table;
    ASSERT_EQ(std::size(kNames), table.Size());
    for (size_t i = 0; i < table.Size(); ++i) {
        const SCommandItem& row = table.Row(i);
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_STREQ(kNames[i], row.name);
        EXPECT_EQ(kDisabled.count(row.name) ? 0 : 1, row.enabled);
        EXPECT_EQ(kWithHandler.count(row.name) == 1, row.handler != nullptr);
        EXPECT_EQ(0, row.value);
        EXPECT_EQ(0, row.reserved);
        EXPECT_STREQ(L"", row.text);
        const bool powerOff = std::wstring(row.name) == L"Power_Off";
        EXPECT_EQ(powerOff ? 115 : 0, row.virtualKey);
        EXPECT_EQ(powerOff ? 18 : 0, row.modifierKey);
    }
}

TEST(CommandTableTest, RowsSharingAHandlerNameTheSameOperation)
{
    const CCommandTable table;
    auto handler = [&table](const wchar_t* name) {
        return table.Row(static_cast<size_t>(table.FindIndex(name))).handler;
    };
    EXPECT_TRUE(handler(L"SelectFlag") == &CCommandHandlers::OnSetLabelText);
    EXPECT_TRUE(handler(L"SelectedNum") == &CCommandHandlers::OnSetLabelText);
    EXPECT_TRUE(handler(L"BtnFolder") == &CCommandHandlers::OnExportWindowButton);
    EXPECT_TRUE(handler(L"BtnAdvset") == &CCommandHandlers::OnExportWindowButton);
    EXPECT_TRUE(handler(L"BtnUnfiedTransi") == &CCommandHandlers::OnBtnUnifiedTransition);
}

TEST(CommandTableTest, TheProcessTableIsOneObject)
{
    EXPECT_EQ(&ProcessCommandTable(), &ProcessCommandTable());
}

} // namespace
