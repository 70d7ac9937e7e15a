// The version-information module: its object answers IProductInfo.
#pragma once

#include <string>

#include "modules/Buildmark/ProductInfo.h"
#include "modulekit/FeatureModule.h"

class CBuildmarkModule final : public CFeatureModule {
public:
    CBuildmarkModule(std::wstring productFile, IDebugOutput& debug);

    // Reports a missing product file; the program starts without product texts all the same.
    HRESULT Init() override;

    IProductInfo& Product() { return m_product; }

protected:
    HRESULT QueryFeature(REFIID iid, void** object) override;

private:
    CProductInfo m_product;
};
