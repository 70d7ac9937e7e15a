// The editing class object: the title, picture and video editors; the view factory makes no
// views, so the callers keep what they had.
#pragma once

#include <functional>
#include <memory>

#include "interfaces/MediaEditor.h"
#include "interfaces/ModuleView.h"
#include "modulekit/DebugOutput.h"
#include "modulekit/ModuleBase.h"
#include "modulekit/UICtrlBase.h"

#include "engine/records/TitleProfile.h"
#include "modules/Clipforge/EditorServices.h"

class CMediaEditor final : public IMediaEditor {
public:
    // The services of the moment an editor opens (the settings module may come later on the bus).
    using ServicesSource = std::function<SEditorServices()>;

    CMediaEditor(IDebugOutput& debug, ServicesSource services) : m_debug(debug), m_services(std::move(services)) {}
    ~CMediaEditor();

    HRESULT EditVideo(wchar_t* path, SIZE frameSize) override;
    HRESULT EditPicture(wchar_t* path) override;
    const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) override;

private:
    IDebugOutput& m_debug;
    ServicesSource m_services;
    std::unique_ptr<SC_Title_Profile> m_edited;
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
    explicit CEditingObject(IDebugOutput& debug);

    // IMediaEditor and IMorviAppModuleUICtrl.
    HRESULT QueryInterface(REFIID iid, void** object) override;

private:
    SEditorServices Services();

    CMediaEditor m_editor;
    CEditingViews m_views;
};
