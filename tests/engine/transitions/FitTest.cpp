// Picture fitting: aspect kept, strictly inside the frame, centred; degenerate pictures give nothing.
#include "engine/canvas/FrameCanvasFit.h"

#include <gtest/gtest.h>

namespace {

// The expected rectangle has exclusive right and bottom edges, so its width is right minus left.
struct SFitCase {
    const char* name;
    RECT frame;
    LONG pictureWidth;
    LONG pictureHeight;
    RECT expected;
};

// Sizes are cut to whole pixels, and so is half of the spare room. The square becomes 719 x 719,
// which leaves 561 columns, so left is 280 and right 999. A picture without a size shrinks to the
// frame's centre, 640,360, while the tall sliver loses only its width and stays 719 high.
const SFitCase kFitCases[] = {
    {"same size: one pixel smaller", {0, 0, 1280, 720}, 1280, 720, {1, 0, 1279, 719}},
    {"square", {0, 0, 1280, 720}, 500, 500, {280, 0, 999, 719}},
    {"portrait", {0, 0, 1280, 720}, 720, 1280, {438, 0, 842, 719}},
    {"smaller picture grows", {0, 0, 1280, 720}, 640, 360, {1, 0, 1279, 719}},
    {"larger picture shrinks", {0, 0, 1280, 720}, 1920, 1080, {1, 0, 1279, 719}},
    {"small odd frame", {0, 0, 65, 37}, 65, 37, {1, 0, 64, 36}},
    {"frame away from the origin", {10, 20, 74, 56}, 64, 36, {11, 20, 73, 55}},
    {"extreme wide: no pixel of height fits", {0, 0, 1280, 720}, 5000, 1, {640, 360, 640, 360}},
    {"extreme tall: no pixel of width", {0, 0, 1280, 720}, 1, 5000, {640, 0, 640, 719}},
    {"0 x 0 (unloaded)", {0, 0, 1280, 720}, 0, 0, {640, 360, 640, 360}},
    {"no width", {0, 0, 1280, 720}, 0, 100, {640, 360, 640, 360}},
    {"no height", {0, 0, 1280, 720}, 100, 0, {640, 360, 640, 360}},
    {"negative size", {0, 0, 1280, 720}, -100, -50, {640, 360, 640, 360}},
    {"empty frame", {0, 0, 0, 0}, 100, 100, {0, 0, 0, 0}},
};

TEST(FitPictureToFrame, Table)
{
    for (const SFitCase& c : kFitCases) {
        SCOPED_TRACE(c.name);
        const RECT picture{0, 0, c.pictureWidth, c.pictureHeight};
        const RECT fitted = FitPictureToFrame(c.frame, picture);
        EXPECT_EQ(fitted.left, c.expected.left);
        EXPECT_EQ(fitted.top, c.expected.top);
        EXPECT_EQ(fitted.right, c.expected.right);
        EXPECT_EQ(fitted.bottom, c.expected.bottom);
    }
}

TEST(FitPictureToFrame, DegeneratePicturesAreEmpty)
{
    EXPECT_TRUE(IsEmptyFit(FitPictureToFrame({0, 0, 1280, 720}, {0, 0, 0, 0})));
    // No width is enough to count as empty, even though this fit, {640, 0, 640, 719}, still has a
    // height.
    EXPECT_TRUE(IsEmptyFit(FitPictureToFrame({0, 0, 1280, 720}, {0, 0, 1, 5000})));
    EXPECT_FALSE(IsEmptyFit(FitPictureToFrame({0, 0, 1280, 720}, {0, 0, 4, 3})));
}

TEST(FitPictureToFrame, PictureRectangleOffsetDoesNotMatter)
{
    const RECT a = FitPictureToFrame({0, 0, 1280, 720}, {0, 0, 400, 300});
    // Also 400 x 300, only moved by 50,70, so the result must not change.
    const RECT b = FitPictureToFrame({0, 0, 1280, 720}, {50, 70, 450, 370});
    EXPECT_TRUE(EqualRect(&a, &b));
    // 4:3 in 16:9: 958 x 719, centred.
    EXPECT_EQ(a.right - a.left, 958);
    // The height is the limit: 719 * 400 / 300 is 958.67, cut to 958, and half of the 322 spare
    // columns puts left at 161.
    EXPECT_EQ(a.bottom - a.top, 719);
    EXPECT_EQ(a.left, (1280 - 958) / 2);
}

} // namespace
