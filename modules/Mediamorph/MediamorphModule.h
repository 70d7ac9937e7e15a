// The media-conversion module: its object answers ICommandLineBuilder.
#pragma once

#include "modules/Mediamorph/CommandLineBuilder.h"
#include "modulekit/FeatureModule.h"

class CMediamorphModule final : public CFeatureModule {
protected:
    HRESULT QueryFeature(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, IID_ICommandLineBuilder))
            return AnswerInterface<ICommandLineBuilder>(&m_builder, object);
        return E_NOINTERFACE;
    }

private:
    CCommandLineBuilder m_builder;
};
