// The default module object.
#include "modulekit/ModuleBase.h"

HRESULT CMorviAppModuleBase::QueryInterface(REFIID, void** object)
{
    return object ? E_NOINTERFACE : E_POINTER;
}

ULONG CMorviAppModuleBase::Release()
{
    delete this;
    return 0;
}

HRESULT CMorviAppModuleBase::SetBus(IMorviSoftBus* bus)
{
    m_bus = bus;
    return S_OK;
}

HRESULT CMorviAppModuleBase::SetId(const GUID& id)
{
    m_id = id;
    return S_OK;
}

HRESULT CMorviAppModuleBase::QueryBusObject(const GUID& id, void** object)
{
    if (!m_bus)
        return E_POINTER;
    return m_bus->Query(id, object);
}

HRESULT CMorviAppModuleBase::QueryBusInterface(const GUID& objectId, const GUID& interfaceId, void** out)
{
    if (!m_bus)
        return E_POINTER;
    void* found = nullptr;
    HRESULT hr = m_bus->Query(objectId, &found);
    if (FAILED(hr))
        return hr;
    if (!found)
        return E_NOINTERFACE;
    return static_cast<IMorviAppModule*>(found)->QueryInterface(interfaceId, out);
}

std::wstring LibraryFolderOf(const void* address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        module = nullptr;
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring folder(path, length);
    const size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}
