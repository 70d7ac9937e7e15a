// One queued encoder run of a production.
#pragma once

#include <string>

enum BuildJobKind : int {
    JobPictureClip = 0,
    JobTransitionClip = 1,
    JobRemux = 2,
};

enum class JobTarget {
    Clip,           // the slide's clip
    TransitionClip, // the slide's transition clip
};

struct SBuildJob {
    int kind = JobPictureClip;
    unsigned slideIndex = 0;
    std::wstring command;
    std::wstring output;
    JobTarget target = JobTarget::Clip;
};
