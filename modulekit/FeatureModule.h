// Base of the feature libraries' module objects: a module object with a class factory. A library
// derives from it, adds its classes in the constructor, answers its own interfaces in
// QueryFeature, and exports CreateAppModule by ordinal 1.
#pragma once

#include "modulekit/ClassFactory.h"
#include "modulekit/ModuleBase.h"

class CFeatureModule : public CMorviAppModuleBase {
public:
    // The class factory first, then whatever QueryFeature answers.
    HRESULT QueryInterface(REFIID iid, void** object) override;

protected:
    CMorviClassFactory& Classes() { return m_classes; }
    virtual HRESULT QueryFeature(REFIID iid, void** object) { return E_NOINTERFACE; }

private:
    CMorviClassFactory m_classes;
};

// Hands out one interface of an object as a void pointer of the right type.
template <class Interface>
HRESULT AnswerInterface(Interface* which, void** object)
{
    *object = static_cast<void*>(which);
    return S_OK;
}
