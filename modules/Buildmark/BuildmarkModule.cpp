// The version-information module object.
#include "modules/Buildmark/BuildmarkModule.h"

CBuildmarkModule::CBuildmarkModule(std::wstring productFile, IDebugOutput& debug)
    : m_product(std::move(productFile), debug)
{
}

HRESULT CBuildmarkModule::Init()
{
    m_product.CheckFile();
    return S_OK;
}

HRESULT CBuildmarkModule::QueryFeature(REFIID iid, void** object)
{
    if (IsEqualGUID(iid, IID_IProductInfo))
        return AnswerInterface<IProductInfo>(&m_product, object);
    return E_NOINTERFACE;
}
