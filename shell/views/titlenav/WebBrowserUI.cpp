// The template pages' host UI handler.
#include "shell/views/titlenav/WebBrowserUI.h"

// Answers a hosted HTML document's questions with fixed settings and hands out no object of its
// own: option path, drop target, external object, translated address and filtered data come back
// as null. The document reaches the handler through QueryInterface, whose success adds a reference
// that the caller releases.
HRESULT CWebBrowserUI::QueryInterface(REFIID iid, void** object)
{
    if (!object || ::IsBadWritePtr(object, sizeof(void*)))
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDocHostUIHandler)) {
        *object = static_cast<IDocHostUIHandler*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CWebBrowserUI::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    info->dwFlags =
        DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

HRESULT CWebBrowserUI::GetOptionKeyPath(LPOLESTR* key, DWORD)
{
    if (key)
        *key = nullptr;
    // With no key given, MSHTML reads its options from the user's default registry settings.
    return S_FALSE;
}

HRESULT CWebBrowserUI::GetDropTarget(IDropTarget*, IDropTarget** target)
{
    if (target)
        *target = nullptr;
    return S_OK;
}

HRESULT CWebBrowserUI::GetExternal(IDispatch** external)
{
    if (external)
        *external = nullptr;
    return S_OK;
}

HRESULT CWebBrowserUI::TranslateUrl(DWORD, LPWSTR, LPWSTR* out)
{
    if (out)
        *out = nullptr;
    // S_FALSE tells MSHTML that the address was not changed, so it loads the original one.
    return S_FALSE;
}

HRESULT CWebBrowserUI::FilterDataObject(IDataObject*, IDataObject** out)
{
    if (out)
        *out = nullptr;
    return S_FALSE;
}
