// The frame-capture module: its object answers IFrameCapture.
#pragma once

#include <string>

#include "modules/Framegrab/FrameCapture.h"
#include "modulekit/FeatureModule.h"

class CFramegrabModule final : public CFeatureModule {
public:
    explicit CFramegrabModule(std::wstring encoderPath) : m_capture(std::move(encoderPath)) {}

protected:
    HRESULT QueryFeature(REFIID iid, void** object) override
    {
        if (IsEqualGUID(iid, IID_IFrameCapture))
            return AnswerInterface<IFrameCapture>(&m_capture, object);
        return E_NOINTERFACE;
    }

private:
    CFrameCapture m_capture;
};
