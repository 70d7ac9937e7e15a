// The editing class object. The editing windows are not part of this version: every editor
// answers "not available" (E_NOTIMPL, or no title) and says so on the debug output, and the view
// factory makes no views, so the callers keep what they had.
#pragma once

#include "interfaces/MediaEditor.h"
#include "interfaces/ModuleView.h"
#include "modulekit/DebugOutput.h"
#include "modulekit/ModuleBase.h"
#include "modulekit/UICtrlBase.h"

class CMediaEditorUnavailable final : public IMediaEditor {
public:
    explicit CMediaEditorUnavailable(IDebugOutput& debug) : m_debug(debug) {}

    HRESULT EditVideo(wchar_t* path, SIZE frameSize) override;
    HRESULT EditPicture(wchar_t* path) override;
    const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) override;

private:
    IDebugOutput& m_debug;
};

class CEditingViews final : public CAppModuleUICtrlBaseT<CEditingViews> {
public:
    explicit CEditingViews(IDebugOutput& debug) : m_debug(debug) {}

    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                       IMorviAppModuleView** view) override;
    // Views of other factories are never handed here; anything else destroys itself.
    HRESULT FindViewOwner(const wchar_t* name, IMorviAppModuleUICtrl** owner);

private:
    IDebugOutput& m_debug;
};

class CEditingObject final : public CMorviAppModuleBase {
public:
    explicit CEditingObject(IDebugOutput& debug) : m_editor(debug), m_views(debug) {}

    // IMediaEditor and IMorviAppModuleUICtrl.
    HRESULT QueryInterface(REFIID iid, void** object) override;

private:
    CMediaEditorUnavailable m_editor;
    CEditingViews m_views;
};
