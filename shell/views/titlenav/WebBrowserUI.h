// The host UI handler of the template pages' documents: no context menu, no help menu, no
// border, no scroll bars, every accelerator swallowed. A member of its dialog: releasing it never
// deletes it.
#pragma once

#include <windows.h>
#include <mshtmhst.h>

// Stands between an MSHTML document and its host as a COM object whose lifetime is not governed by
// its reference count. Callbacks with nothing to hand back are answered on the spot with S_OK,
// which for the menu and key callbacks tells MSHTML that the host has dealt with the matter; those
// that fill in a structure or an out pointer are implemented in the source file.
class CWebBrowserUI final : public IDocHostUIHandler {
public:
    CWebBrowserUI() = default;
    CWebBrowserUI(const CWebBrowserUI&) = delete;
    CWebBrowserUI& operator=(const CWebBrowserUI&) = delete;

    LONG GetRefCount() const { return m_refs; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_refs); }
    // Returns the new count and does nothing else at zero, so the owner has to keep the object
    // alive until the document has let go of it.
    ULONG STDMETHODCALLTYPE Release() override { return ::InterlockedDecrement(&m_refs); }

    // IDocHostUIHandler
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override
    {
        // S_OK means the host shows its own interface, so MSHTML puts up no menus or toolbars.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** out) override;

private:
    // Starts at one for the owner: a QueryInterface makes it 2 and the matching Release brings it
    // back to 1.
    LONG m_refs = 1;
};
