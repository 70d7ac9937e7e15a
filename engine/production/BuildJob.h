// The kinds of clip a production makes, as its failures name them.
#pragma once

enum BuildJobKind : int {
    JobPictureClip = 0,
    JobTransitionClip = 1,
    JobRemux = 2,
};
