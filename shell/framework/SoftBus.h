// The module bus: an ordered table from identifier to object. Objects are initialised in
// registration order, un-initialised in reverse order, and released (then their library freed)
// in registration order when the bus is destroyed.
#pragma once

#include <vector>

#include "interfaces/MorviModule.h"
#include "shell/framework/Diagnostics.h"

struct SBusEntry {
    GUID id;
    IMorviAppModule* object; // owned by the bus
    HMODULE module;          // the library to free after the object; null for class and in-process objects
};

class CMorviSoftBus final : public IMorviSoftBus {
public:
    explicit CMorviSoftBus(const CDiagnostics& diagnostics);
    CMorviSoftBus(const CMorviSoftBus&) = delete;
    CMorviSoftBus& operator=(const CMorviSoftBus&) = delete;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override;
    HRESULT InitAll() override;
    HRESULT UninitAll() override;
    HRESULT Register(const GUID& id, IMorviAppModule* object, HMODULE module) override;
    HRESULT Query(const GUID& id, void** object) override;

    const std::vector<SBusEntry>& Entries() const { return m_entries; }

private:
    ~CMorviSoftBus() override;

    const CDiagnostics& m_diagnostics;
    std::vector<SBusEntry> m_entries;
};
