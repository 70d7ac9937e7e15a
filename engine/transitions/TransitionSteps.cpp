// Transition arithmetic.
#include "engine/transitions/TransitionSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/transitions/TransitionPrimitives.h"

// Works out the numbers behind the transition kinds and draws nothing. TransitionStepsFor turns
// the kind, frame size and count into a step, and the position functions turn a frame position
// into offsets, weights, boxes or opacities. Steps are narrowed to single precision, then
// multiplied in double and truncated toward zero, so regrouping the arithmetic can move an edge by
// a pixel. No state is kept between calls.
int ScaledStep(int position, float step)
{
    return static_cast<int>(static_cast<double>(position) * static_cast<double>(step));
}

int PushOffset(int position, float step, int limit)
{
    // The limit is applied before the cast, so an oversized product never reaches the conversion
    // to int.
    return static_cast<int>(
        std::min(static_cast<double>(position) * static_cast<double>(step), static_cast<double>(limit)));
}

int IrisReach(int width, int height)
{
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    // For 1920 x 1080 this is 540² + 960² = 1213200, which gives a reach of 1101.
    const float sumOfSquares = static_cast<float>(halfHeight * halfHeight + halfWidth * halfWidth);
    return static_cast<int>(std::sqrt(sumOfSquares));
}

STransitionSteps TransitionStepsFor(int kind, int width, int height, int count)
{
    STransitionSteps steps;
    steps.count = count;
    const int intervals = count - 1;
    // Leaves the default steps of zero and avoids dividing by zero when count is 1.
    if (intervals <= 0 || width <= 0 || height <= 0)
        return steps;
    const double divisor = intervals;
    switch (kind) {
    case 1:
    case 2:
        steps.step = RoundToFloat(IrisReach(width, height) / divisor);
        break;
    case 3: {
        // Whole columns only, but the height is multiplied in before the division. 1920 x 1080
        // gives 1080 * 96 / 20 = 5184 cells, and 5184 / 49 + 1 = 106.8 cells per frame.
        const int cells = (height * (width / kRandomBlockSize)) / kRandomBlockSize;
        steps.cellsPerFrame = RoundToFloat(RoundToFloat(cells / divisor) + 1.0);
        break;
    }
    case 4:
    case 5:
        steps.step = RoundToFloat(width / divisor);
        break;
    case 6:
    case 7:
        steps.step = RoundToFloat(height / divisor);
        break;
    case 8:
    case 9:
        steps.step = RoundToFloat(kBlindsPitch / divisor);
        break;
    case 10:
        steps.blendSteps = count - 2;
        steps.step = 1.0f;
        break;
    case 11:
    case 12:
        steps.step = RoundToFloat(360.0 / divisor);
        break;
    case 13:
    case 14:
        steps.step = RoundToFloat(width * 0.5 / divisor);
        break;
    case 15:
    case 16:
        steps.step = RoundToFloat(height * 0.5 / divisor);
        break;
    default: // 17 to 20 take the size and the count
        break;
    }
    return steps;
}

SRandomBlocksLayout RandomBlocksLayout(int width, int height, float cellsPerFrame)
{
    SRandomBlocksLayout layout;
    if (width <= 0 || height <= 0)
        return layout;
    // Rounds up, so partial cells at the right and bottom edges count too.
    layout.columns = (width + kRandomBlockSize - 1) / kRandomBlockSize;
    layout.rows = (height + kRandomBlockSize - 1) / kRandomBlockSize;
    layout.total = layout.columns * layout.rows;
    layout.perFrame = std::max(static_cast<int>(cellsPerFrame), 1);
    // The remainder is dropped: 5184 cells at 106 per frame give 48 frames.
    layout.frames = layout.total / layout.perFrame;
    return layout;
}

SCrossFadeWeights CrossFadeWeights(int frame, int blendSteps, float step)
{
    SCrossFadeWeights weights;
    const double left = blendSteps - static_cast<double>(frame) * static_cast<double>(step);
    weights.from = static_cast<int>(std::max(left, 0.0));
    // Taken as the difference, so the weights always add up to blendSteps: with 48 steps of 1,
    // frame 10 gives 38 and 10.
    weights.to = blendSteps - weights.from;
    return weights;
}

std::vector<float> ClockWipeAngles(float step)
{
    std::vector<float> angles;
    // A step of zero would keep the loop below from ending; the negated test also catches NaN.
    if (!(step > 0.0f))
        return angles;
    for (float angle = 0.0f; angle <= 360.0f; angle = RoundToFloat(static_cast<double>(angle) + step))
        angles.push_back(angle);
    return angles;
}

RECT ZoomBox(int position, int width, int height, int count)
{
    const int intervals = std::max(count - 1, 1);
    const float stepWidth = RoundToFloat(RoundToFloat(static_cast<double>(width) / intervals) * 0.5);
    const float stepHeight = RoundToFloat(RoundToFloat(static_cast<double>(height) / intervals) * 0.5);
    RECT box;
    box.left = width / 2 - ScaledStep(position, stepWidth);
    box.top = height / 2 - ScaledStep(position, stepHeight);
    // The doubled product is truncated once, not twice the truncated half. With width 1920 and
    // count 50, position 1 gives left 941 and a width of 39, not 38.
    box.right = box.left + static_cast<int>(2.0 * position * static_cast<double>(stepWidth));
    box.bottom = box.top + static_cast<int>(2.0 * position * static_cast<double>(stepHeight));
    return box;
}

SZoomOpacity ZoomInOpacity(int position, int count)
{
    SZoomOpacity opacity;
    opacity.to = RoundToFloat(static_cast<double>(position) / count);
    opacity.from = std::max(RoundToFloat(1.0 - opacity.to), 0.5f);
    return opacity;
}

SZoomOpacity ZoomOutOpacity(int position, int count)
{
    SZoomOpacity opacity;
    opacity.from = RoundToFloat(static_cast<double>(position) / count);
    opacity.to = RoundToFloat(1.0 - opacity.from);
    return opacity;
}

double BoxPictureWeight(float under, float over)
{
    // The combined alpha of both layers. Under 0.5 and over 0.8 give 0.9, so the weight is 0.8 /
    // 0.9 = 0.89; two zero opacities give 0 instead of a division by zero.
    const double covered = over + under * (1.0 - over);
    return covered > 0.0 ? over / covered : 0.0;
}
