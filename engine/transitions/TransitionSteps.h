// The arithmetic of the transition kinds: the step values the dispatcher passes and the positions,
// sizes and weights each kind derives from them. Products of a position and a single-precision step
// are taken in double precision (exact for these ranges), so both builds truncate alike.
#pragma once

#include <windows.h>

#include <vector>

constexpr int kFirstTransitionKind = 1;
constexpr int kLastTransitionKind = 20;
// The frame count of a two-second transition; the steps are computed for count - 1 intervals.
constexpr int kTransitionFrameCount = 50;

inline bool IsTransitionKind(int kind)
{
    return kind >= kFirstTransitionKind && kind <= kLastTransitionKind;
}

// What the dispatcher hands to the renderer of a kind.
struct STransitionSteps {
    int count = kTransitionFrameCount; // frames the steps are computed for
    float step = 0.0f;                 // the kind's step (radius, pixels, degrees or blend step)
    int blendSteps = 0;                // cross-fade: count - 2
    float cellsPerFrame = 0.0f;        // random blocks
};

// The values of the dispatch table for a kind, output size and frame count (the production passes
// 50; the preview its own count, every 49 becoming count - 1).
STransitionSteps TransitionStepsFor(int kind, int width, int height, int count = kTransitionFrameCount);

// (int)(position x step).
int ScaledStep(int position, float step);
// (int) min(position x step, limit): the push offset.
int PushOffset(int position, float step, int limit);

// Iris: R = (int) sqrt((H/2)^2 + (W/2)^2).
int IrisReach(int width, int height);

// Random blocks: 20 x 20 cells, k cells a frame, total / k frames.
struct SRandomBlocksLayout {
    int columns = 0;
    int rows = 0;
    int total = 0;
    int perFrame = 0;
    int frames = 0;
};
SRandomBlocksLayout RandomBlocksLayout(int width, int height, float cellsPerFrame);
constexpr int kRandomBlockSize = 20;

// Blinds: slats or bands of 60 pixels.
constexpr int kBlindsPitch = 60;

// Cross-fade weights of frame i: wf = (int) max(N - i x step, 0), wt = N - wf.
struct SCrossFadeWeights {
    int from = 0;
    int to = 0;
};
SCrossFadeWeights CrossFadeWeights(int frame, int blendSteps, float step);

// Clock wipes: the angles 0, step, 2 step, ... accumulated in single precision while <= 360.
std::vector<float> ClockWipeAngles(float step);

// Boxes and zooms: the centred box of position p, x0 = W/2 - (int)(p sW), width (int)(2 p sW), with
// sW = (W / (count - 1)) x 0.5 (and the same for the height).
RECT ZoomBox(int position, int width, int height, int count = kTransitionFrameCount);

// Zoom opacities of position p: kind 19 at = p / count, af = max(1 - at, 0.5); kind 20 af = p / count,
// at = 1 - af.
struct SZoomOpacity {
    float from = 0.0f;
    float to = 0.0f;
};
SZoomOpacity ZoomInOpacity(int position, int count = kTransitionFrameCount);
SZoomOpacity ZoomOutOpacity(int position, int count = kTransitionFrameCount);

// The weight the box picture has in the frame once the picture underneath is drawn with `under`
// and the box picture over it with `over` (source-over in straight alpha; the file keeps the
// colours and drops the alpha).
double BoxPictureWeight(float under, float over);
