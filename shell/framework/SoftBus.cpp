// The module bus.
#include "shell/framework/SoftBus.h"

#include <objbase.h>

CMorviSoftBus::CMorviSoftBus(const CDiagnostics& diagnostics) : m_diagnostics(diagnostics) {}

CMorviSoftBus::~CMorviSoftBus()
{
    // In-process objects registered after the last library (the user-interface module) go first:
    // their windows and views may run code of the feature libraries.
    size_t lastLibrary = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].module)
            lastLibrary = i + 1;
    for (size_t i = m_entries.size(); lastLibrary > 0 && i > lastLibrary; --i) {
        SBusEntry& entry = m_entries[i - 1];
        if (entry.object)
            entry.object->Release();
        entry.object = nullptr;
    }
    // A library's class objects come before its module object, which carries the library handle,
    // so no object outlives the code it runs.
    for (SBusEntry& entry : m_entries) {
        if (entry.object)
            entry.object->Release();
        entry.object = nullptr;
        if (entry.module)
            FreeLibrary(entry.module);
        entry.module = nullptr;
        entry.id = GUID{};
    }
}

ULONG CMorviSoftBus::Release()
{
    delete this;
    return 0;
}

HRESULT CMorviSoftBus::InitAll()
{
    for (const SBusEntry& entry : m_entries) {
        if (!entry.object)
            continue;
        const DWORD started = GetTickCount();
        wchar_t idText[40] = {};
        StringFromGUID2(entry.id, idText, 40);
        const HRESULT hr = entry.object->Init();
        const DWORD elapsed = GetTickCount() - started;
        m_diagnostics.TraceIfEnabled(L"Cost %d Init Module %ls %ls", static_cast<int>(elapsed), idText,
                                     hr != S_OK ? L"Fail" : L"Sucess");
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CMorviSoftBus::UninitAll()
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (!entry->object)
            continue;
        wchar_t idText[40] = {};
        StringFromGUID2(entry->id, idText, 40);
        const HRESULT hr = entry->object->Uninit();
        m_diagnostics.TraceIfEnabled(L"Uninit Module %ls %ls", idText, FAILED(hr) ? L"Fail" : L"Sucess");
    }
    return S_OK;
}

HRESULT CMorviSoftBus::Register(const GUID& id, IMorviAppModule* object, HMODULE module)
{
    if (!object)
        return E_POINTER;
    HRESULT hr = object->SetBus(this);
    if (FAILED(hr))
        return hr;
    hr = object->SetId(id);
    if (FAILED(hr))
        return hr;
    m_entries.push_back({id, object, module});
    return S_OK;
}

HRESULT CMorviSoftBus::Query(const GUID& id, void** object)
{
    if (!object)
        return E_INVALIDARG;
    for (const SBusEntry& entry : m_entries) {
        if (IsEqualGUID(entry.id, id)) {
            *object = entry.object;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}
