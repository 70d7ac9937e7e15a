// The OLE container of the WebBrowser control.
#include "shell/views/titlenav/WebBrowser2.h"

#include <exdispid.h>
#include <oleauto.h>

namespace {

// Hosts the WebBrowser control in a parent window and turns its COM events into three callbacks.
// Create makes the control, gives it the site, activates it in place and subscribes to its events;
// a failed step leaves no control behind. The control then calls CSite, whose Invoke picks out the
// arguments and calls the owner. UrlOf unwraps an address from a plain or by-reference variant and
// gives an empty string for other forms. The site has its own reference count, so the owner
// detaches itself before letting go.
std::wstring UrlOf(const VARIANT& argument)
{
    const VARIANT* value = &argument;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    if (value->vt == VT_BSTR && value->bstrVal)
        return value->bstrVal;
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal && *value->pbstrVal)
        return *value->pbstrVal;
    return {};
}

} // namespace

// One COM object for the container's interfaces; it lives as long as its owner and the control's
// references, whichever is longer.
class CWebBrowser2::CSite final : public IOleClientSite,
                                  public IOleInPlaceSite,
                                  public IOleInPlaceFrame,
                                  public IDispatch {
public:
    explicit CSite(CWebBrowser2& owner) : m_owner(&owner) {}
    // The control may hold the site longer than the owner lives. Each use of m_owner therefore
    // checks for null first.
    void Detach() { m_owner = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Several bases derive from IUnknown, and COM requires the same pointer for each IUnknown
        // query, so one base is fixed for it.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceSite) || IsEqualIID(iid, IID_IOleWindow))
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceFrame) || IsEqualIID(iid, IID_IOleInPlaceUIWindow))
            *object = static_cast<IOleInPlaceFrame*>(this);
        else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DWebBrowserEvents2))
            *object = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because m_refs no longer exists after the delete.
        const LONG left = ::InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return left;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        if (moniker)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override
    {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = m_owner ? m_owner->m_parent : nullptr;
        // Fails when the owner is detached or has no parent window yet.
        return *window ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        if (frame) {
            *frame = static_cast<IOleInPlaceFrame*>(this);
            // The frame pointer handed out is a new reference, which the caller releases.
            AddRef();
        }
        if (document)
            *document = nullptr;
        // Position and clip are the same rectangle, so the control is not cut within its own area.
        // A detached owner gives an empty one.
        const RECT rect = m_owner ? m_owner->m_rect : RECT{};
        if (position)
            *position = rect;
        if (clip)
            *clip = rect;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = m_owner ? m_owner->m_parent : nullptr;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rect) override
    {
        // The control asks for a new place here; Move stores it and confirms it through
        // SetObjectRects.
        if (m_owner && rect)
            m_owner->Move(*rect);
        return S_OK;
    }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: the dialog has no tool space or menus.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE tells the control that the frame did not use the key.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the browser's events.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // Events after Detach are accepted and dropped.
        if (!m_owner || !params)
            return S_OK;
        VARIANT* args = params->rgvarg; // last argument first
        const UINT count = params->cArgs;
        // The count is checked before any index is used. The address is the second of seven
        // arguments, so in reverse order it sits at 7 - 2 = 5, and Cancel, the last, at 0.
        if (id == DISPID_BEFORENAVIGATE2 && count == 7) {
            VARIANT_BOOL* cancel = args[0].vt == (VT_BYREF | VT_BOOL) ? args[0].pboolVal : nullptr;
            if (cancel)
                *cancel = VARIANT_FALSE;
            // The callback works with a plain bool; the control needs VARIANT_TRUE, which is -1
            // and not 1.
            bool stop = false;
            if (m_owner->onBeforeNavigate)
                m_owner->onBeforeNavigate(UrlOf(args[5]), stop);
            if (cancel && stop)
                *cancel = VARIANT_TRUE;
        } else if (id == DISPID_DOCUMENTCOMPLETE && count == 2) {
            // Second of two arguments: 2 - 2 = 0.
            if (m_owner->onDocumentComplete)
                m_owner->onDocumentComplete(UrlOf(args[0]));
        } else if (id == DISPID_NAVIGATEERROR && count == 5) {
            // Second of five arguments: 5 - 2 = 3.
            if (m_owner->onNavigateError)
                m_owner->onNavigateError(UrlOf(args[3]));
        }
        return S_OK;
    }

private:
    // Private, so that only Release can end the object.
    ~CSite() = default;
    CWebBrowser2* m_owner;
    // The first reference belongs to CWebBrowser2, which releases it in its destructor.
    LONG m_refs = 1;
};

// One site serves every control this object creates, since Destroy leaves it alone.
CWebBrowser2::CWebBrowser2() : m_site(new CSite(*this)) {}

CWebBrowser2::~CWebBrowser2()
{
    // The control is closed while the site still knows its owner, so calls made during closing get
    // real answers. Only then is the link cut and the owner's reference given up.
    Destroy();
    m_site->Detach();
    m_site->Release();
}

bool CWebBrowser2::Create(HWND parent, const RECT& rect)
{
    // Create may be called again: an earlier control is closed first.
    Destroy();
    // Parent and rectangle are stored before activation, because the control asks the site for
    // them during DoVerb. OLE must already be initialised on this thread.
    m_parent = parent;
    m_rect = rect;
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_object))))
        return false;
    // The site has to be in place before the activation below, which works through it.
    m_object->SetClientSite(static_cast<IOleClientSite*>(m_site));
    ::OleSetContainedObject(m_object, TRUE);
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_site), 0, parent,
                                &m_rect)) ||
        FAILED(m_object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser)))) {
        Destroy();
        return false;
    }
    IConnectionPointContainer* points = nullptr;
    if (SUCCEEDED(m_browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
        if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_events)) &&
            FAILED(m_events->Advise(static_cast<IDispatch*>(m_site), &m_cookie))) {
            // Without a valid cookie there is nothing to unsubscribe, so the connection point is
            // dropped here and Destroy skips it.
            m_events->Release();
            m_events = nullptr;
        }
        points->Release();
    }
    // m_events is null if any step of the subscription failed. A control that reports no events is
    // treated as no control, since the owner depends on them.
    if (!m_events) {
        Destroy();
        return false;
    }
    Move(rect);
    return true;
}

// Each pointer is cleared after its release, so repeated calls, or calls after a partly failed
// Create, do no harm.
void CWebBrowser2::Destroy()
{
    if (m_events) {
        // Unsubscribing comes first, so that stopping and closing raise no more events into the
        // owner.
        m_events->Unadvise(m_cookie);
        m_events->Release();
        m_events = nullptr;
    }
    if (m_browser) {
        m_browser->Stop();
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_object) {
        // The control is closed before its site is taken away, as closing may still call the site.
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_object->Release();
        m_object = nullptr;
    }
}

HRESULT CWebBrowser2::Navigate(const std::wstring& url)
{
    if (!m_browser)
        return E_FAIL;
    BSTR address = ::SysAllocString(url.c_str());
    // One empty variant serves all four optional arguments: flags, frame, post data and headers.
    VARIANT empty;
    ::VariantInit(&empty);
    // Success means only that the navigation was started; its outcome arrives later as an event.
    const HRESULT hr = m_browser->Navigate(address, &empty, &empty, &empty, &empty);
    ::SysFreeString(address);
    return hr;
}

void CWebBrowser2::Move(const RECT& rect)
{
    // Kept even without a control, so that the site reports the latest rectangle.
    m_rect = rect;
    if (!m_object)
        return;
    IOleInPlaceObject* place = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&place)))) {
        // The rectangle is in the parent's client coordinates: {10, 20, 310, 220} puts an area of
        // 300 by 200 at (10, 20).
        place->SetObjectRects(&m_rect, &m_rect);
        place->Release();
    }
}

// The caller owns the returned reference and must release it. The result is null before Create,
// after Destroy or when the control gives no document.
IDispatch* CWebBrowser2::GetDocument()
{
    IDispatch* document = nullptr;
    if (m_browser && FAILED(m_browser->get_Document(&document)))
        document = nullptr;
    return document;
}
