// The default module object: keeps the bus and its identifier and answers no interface.
#pragma once

#include <string>

#include "interfaces/MorviModule.h"

class CMorviAppModuleBase : public IMorviAppModule {
public:
    CMorviAppModuleBase() = default;
    CMorviAppModuleBase(const CMorviAppModuleBase&) = delete;
    CMorviAppModuleBase& operator=(const CMorviAppModuleBase&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 0; }
    ULONG Release() override;
    HRESULT SetBus(IMorviSoftBus* bus) override;
    HRESULT SetId(const GUID& id) override;
    HRESULT Init() override { return S_OK; }
    HRESULT Uninit() override { return S_OK; }
    HRESULT Reserved(INT_PTR) override { return S_OK; }

    // The bus's Query; E_POINTER when no bus is set.
    HRESULT QueryBusObject(const GUID& id, void** object);
    // Query for the object, then its QueryInterface; the first failure is returned.
    HRESULT QueryBusInterface(const GUID& objectId, const GUID& interfaceId, void** out);

    IMorviSoftBus* GetBus() const { return m_bus; }
    const GUID& GetId() const { return m_id; }

protected:
    ~CMorviAppModuleBase() override = default;

private:
    IMorviSoftBus* m_bus = nullptr; // not owned
    GUID m_id{};
};

// The folder of the library (or program) that holds the given code address, with a trailing backslash.
std::wstring LibraryFolderOf(const void* address);
