// The module host base: owns the bus; the derived host decides which modules go on it.
#pragma once

#include "interfaces/MorviModule.h"
#include "shell/framework/Diagnostics.h"

class CMorviApplication {
public:
    explicit CMorviApplication(const CDiagnostics& diagnostics);
    CMorviApplication(const CMorviApplication&) = delete;
    CMorviApplication& operator=(const CMorviApplication&) = delete;
    // Releases the bus: every object is released and its library freed.
    virtual ~CMorviApplication();

    // Loads the modules and initialises them all in registration order. E_FAIL when loading
    // failed (nothing is initialised then), else the bus's InitAll result.
    virtual HRESULT Initialize();
    // Every registered object's Uninit, last registered first.
    virtual HRESULT Uninitialize();
    virtual BOOL LoadModules(IMorviSoftBus* bus) = 0;
    virtual HRESULT QueryObject(const GUID& id, void** object);

protected:
    const CDiagnostics& Diagnostics() const { return m_diagnostics; }

private:
    const CDiagnostics& m_diagnostics;
    IMorviSoftBus* m_bus; // owned
};
