// The module host base.
#include "shell/framework/MorviApplication.h"

#include "shell/framework/SoftBus.h"

CMorviApplication::CMorviApplication(const CDiagnostics& diagnostics)
    : m_diagnostics(diagnostics), m_bus(new CMorviSoftBus(diagnostics))
{
}

CMorviApplication::~CMorviApplication()
{
    if (m_bus)
        m_bus->Release();
    m_bus = nullptr;
}

HRESULT CMorviApplication::Initialize()
{
    if (!m_bus)
        return E_UNEXPECTED;
    if (!LoadModules(m_bus))
        return E_FAIL;
    return m_bus->InitAll();
}

HRESULT CMorviApplication::Uninitialize()
{
    if (!m_bus)
        return E_UNEXPECTED;
    return m_bus->UninitAll();
}

HRESULT CMorviApplication::QueryObject(const GUID& id, void** object)
{
    if (!m_bus)
        return E_POINTER;
    return m_bus->Query(id, object);
}
