// The handlers that rows of the command table point at. The user-interface module derives from
// this class and overrides them; a handler it has not overridden answers E_NOTIMPL, the same
// result as a row without a handler.
#pragma once

#include <windows.h>

#include "interfaces/CommandExecutive.h"

class CCommandHandlers {
public:
    virtual ~CCommandHandlers() = default;

    // Media, editing, views and language.
    virtual HRESULT OnSetLabelText(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnChangeSelectItem(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnRegisterInterface(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnFramegrab(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnShowThumbnail(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnPreviewFile(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnPreviewProfile(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnPowerOff(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnAddImage(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnEdit(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnClear(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnMore(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnAddMusic(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnDelete(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnMaximize(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnUnifiedTransition(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnImportFile(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnThumbnailImage(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnThumbnailVideo(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnThumbnailAll(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnThumbnailAudio(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnExportWindowButton(const wchar_t* name, int kind, SCommandParam* param);
    // The profile combo acts on its own name; its row only swallows the event.
    virtual HRESULT OnProfileCombo(const wchar_t* name, int kind, SCommandParam* param);

    // Production, projects and navigation dialogs.
    virtual HRESULT OnBtnSaveProject(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnStart(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnCmdAddItemRet(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnOpenProject(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnNewProject(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnSaveVideo(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnCbResolution(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnDownProfile(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnNextSkip(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnMediaNavDlgFinish(const wchar_t* name, int kind, SCommandParam* param);
    virtual HRESULT OnBtnMediaNavDlgClose(const wchar_t* name, int kind, SCommandParam* param);
};

// A row's handler: a member operation of the user-interface module, called through this base.
using CommandHandler = HRESULT (CCommandHandlers::*)(const wchar_t* name, int kind, SCommandParam* param);
