// The video-editing module: it lists the editing class object.
#pragma once

#include "shell/framework/DebugOutput.h"
#include "shell/framework/FeatureModule.h"

class CClipforgeModule final : public CFeatureModule {
public:
    explicit CClipforgeModule(IDebugOutput& debug);
};
