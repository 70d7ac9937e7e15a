// Module objects of the feature libraries.
#include "modulekit/FeatureModule.h"

// Answers the class factory identifier before asking QueryFeature, so an override of QueryFeature
// never sees that identifier from here.
HRESULT CFeatureModule::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IMorviClassFactory))
        return AnswerInterface<IMorviClassFactory>(&m_classes, object);
    return QueryFeature(iid, object);
}
