// Every named command, written once. The table's rows (CommandTable.cpp), the handlers' base with
// its default results (CommandHandlers.h/.cpp), the module's handler declarations and its
// forwards to the command files (UIMainModule.h, UIMainHandlers.cpp, UIMainCommands.h) are all
// made from these lists. A new command is one line here and its body in the file of its window.
#pragma once

// HANDLER(operation, result before the module answers it): the handlers the user-interface
// module answers itself, beside the windows it owns.
#define VOSTREL_MODULE_HANDLERS(HANDLER)                                                                               \
    HANDLER(OnPowerOff, E_NOTIMPL) /* UIMainModule.cpp */                                                              \
    HANDLER(OnBtnStart, E_NOTIMPL) /* ProductionCommands.cpp */                                                        \
    HANDLER(OnBtnSaveVideo, E_NOTIMPL)                                                                                 \
    HANDLER(OnCbResolution, E_NOTIMPL)                                                                                 \
    HANDLER(OnProfileCombo, S_OK)        /* its row only swallows the event until then */                              \
    HANDLER(OnBtnDownProfile, E_NOTIMPL) /* TemplateCommands.cpp */

// HANDLER(operation, result before the module answers it): the handlers of the command files,
// one small file per window (CUIMainCommands); the module forwards its rows to them.
#define VOSTREL_WINDOW_HANDLERS(HANDLER)                                                                               \
    HANDLER(OnSetLabelText, E_NOTIMPL) /* MediaCommands.cpp: the media-browser pane */                                 \
    HANDLER(OnRegisterInterface, E_NOTIMPL)                                                                            \
    HANDLER(OnFramegrab, E_NOTIMPL)                                                                                    \
    HANDLER(OnShowThumbnail, E_NOTIMPL)                                                                                \
    HANDLER(OnPreviewFile, E_NOTIMPL)                                                                                  \
    HANDLER(OnPreviewProfile, E_NOTIMPL)                                                                               \
    HANDLER(OnBtnAddImage, E_NOTIMPL)                                                                                  \
    HANDLER(OnBtnAddMusic, E_NOTIMPL)                                                                                  \
    HANDLER(OnBtnImportFile, E_NOTIMPL)                                                                                \
    HANDLER(OnBtnThumbnailImage, E_NOTIMPL)                                                                            \
    HANDLER(OnBtnThumbnailVideo, E_NOTIMPL)                                                                            \
    HANDLER(OnBtnThumbnailAll, E_NOTIMPL)                                                                              \
    HANDLER(OnBtnThumbnailAudio, E_NOTIMPL)                                                                            \
    HANDLER(OnChangeSelectItem, E_NOTIMPL) /* EditCommands.cpp: the storyboard strips */                               \
    HANDLER(OnBtnEdit, E_NOTIMPL)                                                                                      \
    HANDLER(OnBtnClear, E_NOTIMPL)                                                                                     \
    HANDLER(OnBtnDelete, E_NOTIMPL)                                                                                    \
    HANDLER(OnBtnUnifiedTransition, E_NOTIMPL)                                                                         \
    HANDLER(OnCmdAddItemRet, E_NOTIMPL)                                                                                \
    HANDLER(OnBtnMore, E_NOTIMPL)     /* LanguageCommands.cpp: the main window's menu */                               \
    HANDLER(OnBtnMaximize, E_NOTIMPL) /* ViewCommands.cpp: the main and export windows */                              \
    HANDLER(OnExportWindowButton, E_NOTIMPL)                                                                           \
    HANDLER(OnBtnSaveProject, E_NOTIMPL) /* ProjectFileCommands.cpp */                                                 \
    HANDLER(OnBtnOpenProject, E_NOTIMPL)                                                                               \
    HANDLER(OnBtnNewProject, E_NOTIMPL)                                                                                \
    HANDLER(OnBtnNextSkip, E_NOTIMPL) /* NavigationCommands.cpp: the navigation dialogs */                             \
    HANDLER(OnBtnMediaNavDlgFinish, E_NOTIMPL)                                                                         \
    HANDLER(OnBtnMediaNavDlgClose, E_NOTIMPL)

// The rows in table order. ROW(name, enabled at start, handler); STATE(name, enabled at start)
// for a row without a handler, which only keeps the state of the controls of its name.
// clang-format off
#define VOSTREL_COMMAND_ROWS(ROW, STATE)                                                          \
    ROW(L"SelectFlag", false, OnSetLabelText)                                                      \
    ROW(L"FolderName", false, OnSetLabelText)                                                      \
    ROW(L"SelectedNum", false, OnSetLabelText)                                                     \
    ROW(L"ChangeSelectItem", false, OnChangeSelectItem)                                            \
    ROW(L"RegitryInterface", true, OnRegisterInterface)                                            \
    ROW(L"Framegrab", true, OnFramegrab)                                                           \
    ROW(L"ShowThumbnail", true, OnShowThumbnail)                                                   \
    ROW(L"ProViewFile", true, OnPreviewFile)                                                       \
    ROW(L"ProViewProfile", true, OnPreviewProfile)                                                 \
    ROW(L"Power_Off", true, OnPowerOff)                                                            \
    STATE(L"Maximize", true)                                                                       \
    STATE(L"Minimize", true)                                                                       \
    ROW(L"BtnAddImage", true, OnBtnAddImage)                                                       \
    STATE(L"BtnAddTitle", true)                                                                    \
    ROW(L"BtnEdit", true, OnBtnEdit)                                                               \
    ROW(L"BtnSaveProject", true, OnBtnSaveProject)                                                 \
    ROW(L"BtnClear", true, OnBtnClear)                                                             \
    STATE(L"LabProductName", true)                                                                 \
    ROW(L"BtnMore", true, OnBtnMore)                                                               \
    ROW(L"BtnAddMusic", true, OnBtnAddMusic)                                                       \
    ROW(L"BtnDelete", true, OnBtnDelete)                                                           \
    ROW(L"BtnMaximize", true, OnBtnMaximize)                                                       \
    ROW(L"BtnStart", true, OnBtnStart)                                                             \
    ROW(L"OnCmdAddItemRet", false, OnCmdAddItemRet)                                                \
    ROW(L"BtnUnfiedTransi", true, OnBtnUnifiedTransition)                                          \
    STATE(L"BtnClose", true)                                                                       \
    ROW(L"BtnImportFile", true, OnBtnImportFile)                                                   \
    ROW(L"BtnOpenProject", true, OnBtnOpenProject)                                                 \
    ROW(L"BtnNewProject", true, OnBtnNewProject)                                                   \
    STATE(L"BtnTitleView", true)                                                                   \
    STATE(L"BtnMediaView", true)                                                                   \
    STATE(L"BtnEffectView", true)                                                                  \
    ROW(L"BtnThumbnailImage", true, OnBtnThumbnailImage)                                           \
    ROW(L"BtnThumbnailVideo", true, OnBtnThumbnailVideo)                                           \
    ROW(L"BtnThumbnailAll", true, OnBtnThumbnailAll)                                               \
    ROW(L"BtnThumbnailAudio", true, OnBtnThumbnailAudio)                                           \
    STATE(L"BntPlay", true)                                                                        \
    STATE(L"BntStop", true)                                                                        \
    STATE(L"PlayProgressMM", false)                                                                \
    STATE(L"labPlayTime", false)                                                                   \
    ROW(L"BtnSaveVideo", true, OnBtnSaveVideo)                                                     \
    STATE(L"editName", true)                                                                       \
    STATE(L"editFolder", true)                                                                     \
    ROW(L"BtnFolder", true, OnExportWindowButton)                                                  \
    ROW(L"ProfileCombo", true, OnProfileCombo)                                                     \
    STATE(L"BtnUpload", true)                                                                      \
    STATE(L"BtnNextSkpOutput", true)                                                               \
    STATE(L"BtnDev", true)                                                                         \
    STATE(L"BtnFmt", true)                                                                         \
    STATE(L"BtnYoutebe", true)                                                                     \
    STATE(L"BtnFacebook", true)                                                                    \
    ROW(L"BtnAdvset", true, OnExportWindowButton)                                                  \
    ROW(L"cbResolution", true, OnCbResolution)                                                     \
    STATE(L"cbVideoRate", true)                                                                    \
    STATE(L"cbSampleRate", true)                                                                   \
    STATE(L"cbAudioRate", true)                                                                    \
    STATE(L"LabDevice", false)                                                                     \
    STATE(L"LabDeviceValue", false)                                                                \
    STATE(L"editFolderF", true)                                                                    \
    STATE(L"editTiltelF", true)                                                                    \
    STATE(L"editDescriptionF", true)                                                               \
    STATE(L"BtnFolderF", true)                                                                     \
    STATE(L"BtnCreateUpload", true)                                                                \
    STATE(L"cbOutPutMode", true)                                                                   \
    STATE(L"LabModeNoticeText", false)                                                             \
    STATE(L"BtnProgressCancel", true)                                                              \
    STATE(L"TotalProgress", false)                                                                 \
    STATE(L"labTotalPos", false)                                                                   \
    STATE(L"labTotalProgressTitle", false)                                                         \
    ROW(L"BtnDownProfile", true, OnBtnDownProfile)                                                 \
    STATE(L"BtnCustomProfile", true)                                                               \
    STATE(L"BtnNext", true)                                                                        \
    STATE(L"BtnNavDlgClose", true)                                                                 \
    ROW(L"BtnNextSkip", true, OnBtnNextSkip)                                                       \
    ROW(L"BtnMediaNavDlgFinish", true, OnBtnMediaNavDlgFinish)                                     \
    ROW(L"BtnMediaNavDlgClose", true, OnBtnMediaNavDlgClose)
// clang-format on
