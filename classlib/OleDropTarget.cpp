// The drop target and the drop source.
#include "classlib/OleDragDrop.h"

BOOL COleDropTarget::Register(HWND window)
{
    Revoke();
    if (!window || FAILED(RegisterDragDrop(window, this)))
        return FALSE;
    m_window = window;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (m_window && IsWindow(m_window))
        RevokeDragDrop(m_window);
    m_window = nullptr;
}

POINT COleDropTarget::ToClient(POINTL point) const
{
    POINT client{point.x, point.y};
    if (m_window)
        ScreenToClient(m_window, &client);
    return client;
}

DROPEFFECT COleDropTarget::OnDragEnter(HWND window, IDataObject* data, DWORD keyState, POINT point)
{
    return OnDragOver(window, data, keyState, point);
}

DROPEFFECT COleDropTarget::OnDragOver(HWND, IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}
void COleDropTarget::OnDragLeave(HWND) {}
BOOL COleDropTarget::OnDrop(HWND, IDataObject*, DROPEFFECT, POINT)
{
    return FALSE;
}

STDMETHODIMP COleDropTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    if (m_data)
        m_data->Release();
    m_data = data;
    if (m_data)
        m_data->AddRef();
    m_allowed = *effect;
    m_lastEffect = OnDragEnter(m_window, data, keyState, ToClient(point));
    *effect = m_lastEffect;
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    m_allowed = *effect;
    m_lastEffect = m_data ? OnDragOver(m_window, m_data, keyState, ToClient(point)) : DROPEFFECT_NONE;
    *effect = m_lastEffect;
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragLeave()
{
    OnDragLeave(m_window);
    if (m_data)
        m_data->Release();
    m_data = nullptr;
    return S_OK;
}

STDMETHODIMP COleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    m_allowed = *effect;
    const POINT client = ToClient(point);
    DROPEFFECT result = OnDragOver(m_window, data, keyState, client);
    if (result == DROPEFFECT_NONE || !OnDrop(m_window, data, result, client))
        result = DROPEFFECT_NONE;
    *effect = result;
    if (m_data)
        m_data->Release();
    m_data = nullptr;
    return S_OK;
}

STDMETHODIMP COleDropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropSource) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    if (escapePressed)
        return DRAGDROP_S_CANCEL;
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON)))
        return DRAGDROP_S_DROP;
    return S_OK;
}

STDMETHODIMP COleDropSource::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
