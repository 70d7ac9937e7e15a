// The arithmetic of the kinds at the production's 1280 x 720 and 1920 x 1080.
#include "engine/transitions/TransitionSteps.h"

#include <gtest/gtest.h>

#include "engine/transitions/TransitionPixelOps.h"

namespace {

TEST(TransitionSteps, IrisReachesRadius719AtTheLastFrame)
{
    EXPECT_EQ(IrisReach(1280, 720), 734);
    const STransitionSteps steps = TransitionStepsFor(1, 1280, 720);
    EXPECT_FLOAT_EQ(steps.step, 14.979591f);
    EXPECT_EQ(ScaledStep(48, steps.step), 719);
    EXPECT_EQ(TransitionStepsFor(2, 1280, 720).step, steps.step);
}

TEST(TransitionSteps, PushLeavesTwentySevenColumnsAtTheLastFrame)
{
    const STransitionSteps steps = TransitionStepsFor(4, 1280, 720);
    EXPECT_EQ(PushOffset(48, steps.step, 1280), 1253);
    EXPECT_EQ(PushOffset(60, steps.step, 1280), 1280);
    EXPECT_FLOAT_EQ(TransitionStepsFor(6, 1280, 720).step, 720.0f / 49.0f);
}

TEST(TransitionSteps, BlindsAreFiftyEightPixelsOpenAtTheLastFrame)
{
    const STransitionSteps steps = TransitionStepsFor(8, 1280, 720);
    EXPECT_FLOAT_EQ(steps.step, 1.2244898f);
    EXPECT_EQ(ScaledStep(48, steps.step), 58);
}

TEST(TransitionSteps, CrossFadeEndsExactlyOnTheToPicture)
{
    const STransitionSteps steps = TransitionStepsFor(10, 1280, 720);
    EXPECT_EQ(steps.blendSteps, 48);
    EXPECT_EQ(steps.step, 1.0f);
    const SCrossFadeWeights first = CrossFadeWeights(1, 48, 1.0f);
    EXPECT_EQ(first.from, 47);
    EXPECT_EQ(first.to, 1);
    const SCrossFadeWeights last = CrossFadeWeights(48, 48, 1.0f);
    EXPECT_EQ(last.from, 0);
    EXPECT_EQ(last.to, 48);
}

TEST(TransitionSteps, ClockWipesHaveFiftyAngles)
{
    const STransitionSteps steps = TransitionStepsFor(11, 1280, 720);
    EXPECT_FLOAT_EQ(steps.step, 7.3469386f);
    const std::vector<float> angles = ClockWipeAngles(steps.step);
    ASSERT_EQ(angles.size(), 50u);
    EXPECT_EQ(angles.front(), 0.0f);
    EXPECT_NEAR(angles.back(), 359.99979, 0.00001);
    EXPECT_TRUE(ClockWipeAngles(0.0f).empty());
}

TEST(TransitionSteps, SplitBands)
{
    const STransitionSteps vertical = TransitionStepsFor(13, 1280, 720);
    EXPECT_EQ(ScaledStep(0, vertical.step), 0);
    EXPECT_EQ(1280 - 2 * ScaledStep(49, vertical.step), 0);
    // Kind 15 still shows a band of two rows at position 49.
    const STransitionSteps horizontal = TransitionStepsFor(15, 1280, 720);
    EXPECT_EQ(ScaledStep(49, horizontal.step), 359);
    EXPECT_EQ(720 - 2 * ScaledStep(49, horizontal.step), 2);
}

TEST(TransitionSteps, BoxesAtThePositionsThatMatter)
{
    const RECT last = ZoomBox(49, 1280, 720);
    EXPECT_EQ(last.left, 0);
    EXPECT_EQ(last.top, 1);
    EXPECT_EQ(last.right - last.left, 1280);
    EXPECT_EQ(last.bottom - last.top, 719);
    const RECT first = ZoomBox(1, 1280, 720);
    EXPECT_EQ(first.left, 627);
    EXPECT_EQ(first.top, 353);
    EXPECT_EQ(first.right - first.left, 26);
    EXPECT_EQ(first.bottom - first.top, 14);
    const RECT none = ZoomBox(0, 1280, 720);
    EXPECT_EQ(none.right - none.left, 0);
}

TEST(TransitionSteps, ZoomOpacities)
{
    const SZoomOpacity in = ZoomInOpacity(49);
    EXPECT_FLOAT_EQ(in.to, 0.98f);
    EXPECT_FLOAT_EQ(in.from, 0.5f);
    EXPECT_FLOAT_EQ(ZoomInOpacity(10).from, 0.8f);
    const SZoomOpacity out = ZoomOutOpacity(0);
    EXPECT_FLOAT_EQ(out.from, 0.0f);
    EXPECT_FLOAT_EQ(out.to, 1.0f);
    EXPECT_NEAR(BoxPictureWeight(0.5f, 0.98f), 0.98 / (0.98 + 0.5 * 0.02), 1e-6);
    EXPECT_EQ(BoxPictureWeight(1.0f, 0.0f), 0.0);
}

TEST(TransitionSteps, RandomBlocksLayouts)
{
    const STransitionSteps hd = TransitionStepsFor(3, 1280, 720);
    const SRandomBlocksLayout a = RandomBlocksLayout(1280, 720, hd.cellsPerFrame);
    EXPECT_EQ(a.total, 2304);
    EXPECT_EQ(a.perFrame, 48);
    EXPECT_EQ(a.frames, 48);
    EXPECT_EQ(a.frames * a.perFrame, a.total); // the last frame is complete

    const STransitionSteps fullHd = TransitionStepsFor(3, 1920, 1080);
    const SRandomBlocksLayout b = RandomBlocksLayout(1920, 1080, fullHd.cellsPerFrame);
    EXPECT_EQ(b.total, 5184);
    EXPECT_EQ(b.perFrame, 106);
    EXPECT_EQ(b.frames, 48);
    EXPECT_EQ(b.total - b.frames * b.perFrame, 96); // never shown

    const SRandomBlocksLayout odd = RandomBlocksLayout(65, 37, TransitionStepsFor(3, 65, 37).cellsPerFrame);
    EXPECT_EQ(odd.columns, 4);
    EXPECT_EQ(odd.rows, 2);
    EXPECT_EQ(odd.frames, 8);
}

TEST(TransitionSteps, PreviewCountsReplaceFortyNine)
{
    EXPECT_FLOAT_EQ(TransitionStepsFor(4, 640, 360, 75).step, 640.0f / 74.0f);
    EXPECT_EQ(TransitionStepsFor(10, 640, 360, 75).blendSteps, 73);
    const STransitionSteps none = TransitionStepsFor(4, 640, 360, 1);
    EXPECT_EQ(none.step, 0.0f);
    EXPECT_EQ(TransitionStepsFor(4, 0, 360).step, 0.0f);
}

TEST(ExactDivider, MatchesIntegerDivisionForEveryBlend)
{
    for (uint32_t divisor = 1; divisor <= 300; ++divisor) {
        const CExactDivider divider(divisor);
        for (uint32_t value = 0; value <= 255 * divisor; ++value)
            ASSERT_EQ(divider.Divide(value), value / divisor) << value << " / " << divisor;
    }
}

} // namespace
