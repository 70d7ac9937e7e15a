// The video-editing module: it lists the editing class object.
#pragma once

#include "modulekit/DebugOutput.h"
#include "modulekit/FeatureModule.h"

class CClipforgeModule final : public CFeatureModule {
public:
    explicit CClipforgeModule(IDebugOutput& debug);
};
