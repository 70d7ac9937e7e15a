// A module base that also carries an event-sink sub-object and answers its identifier.
#pragma once

#include "interfaces/MorviModule.h"

// Derived supplies int OnEvent(INT_PTR, INT_PTR, INT_PTR, INT_PTR).
template <class Sink, class Base, class Derived, const GUID& SinkId = IID_IMorviEventSink>
class IInterface : public Base {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualGUID(iid, SinkId)) {
            *object = static_cast<Sink*>(&m_sink);
            return S_OK;
        }
        return E_NOINTERFACE;
    }

    Sink* GetEventSink() { return &m_sink; }

private:
    class CSinkPart final : public Sink {
    public:
        explicit CSinkPart(Derived* owner) : m_owner(owner) {}
        int OnEvent(INT_PTR a, INT_PTR b, INT_PTR c, INT_PTR d) override { return m_owner->OnEvent(a, b, c, d); }

    private:
        Derived* m_owner;
    };

    CSinkPart m_sink{static_cast<Derived*>(this)};
};
