// The editing class object while the editors are not available.
#include "modules/Clipforge/EditingObject.h"

#include <string>

HRESULT CMediaEditorUnavailable::EditVideo(wchar_t*, SIZE)
{
    m_debug.Write(L"Clipforge: the video editor is not available in this version.\n");
    return E_NOTIMPL;
}

HRESULT CMediaEditorUnavailable::EditPicture(wchar_t*)
{
    m_debug.Write(L"Clipforge: the picture editor is not available in this version.\n");
    return E_NOTIMPL;
}

const SC_Title_Profile* CMediaEditorUnavailable::EditTitle(const SC_Title_Profile*)
{
    m_debug.Write(L"Clipforge: the title editor is not available in this version.\n");
    return nullptr;
}

HRESULT CEditingViews::CreateView(const wchar_t* name, HWND, const RECT*, const wchar_t*, IMorviAppModuleView** view)
{
    if (view)
        *view = nullptr;
    const std::wstring line = std::wstring(L"Clipforge: the view \"") + (name ? name : L"") +
                              L"\" is not available in this version.\n";
    m_debug.Write(line.c_str());
    return E_NOTIMPL;
}

HRESULT CEditingViews::FindViewOwner(const wchar_t*, IMorviAppModuleUICtrl** owner)
{
    if (owner)
        *owner = nullptr;
    return S_OK;
}

HRESULT CEditingObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IMediaEditor)) {
        *object = static_cast<IMediaEditor*>(&m_editor);
        return S_OK;
    }
    if (IsEqualGUID(iid, IID_IMorviAppModuleUICtrl)) {
        *object = static_cast<IMorviAppModuleUICtrl*>(&m_views);
        return S_OK;
    }
    return E_NOINTERFACE;
}
