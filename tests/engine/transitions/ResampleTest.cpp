// Area averaging: fine detail shrinks to its mean instead of aliasing, alpha is weighted.
#include "common/AreaResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/canvas/FrameCanvasPicture.h"
#include "tests/engine/transitions/TransitionTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

// Shrinks and stretches pixel arrays and pictures whose right answer can be worked out by hand,
// above all a black and white checkerboard, whose mean is mid grey. The resampler reads its source
// through a function that returns one row at a time, which RowsOf builds over an array, and writes
// into a target buffer given with its row length in pixels. A partial resample is checked against
// a full one of the same source, pixel for pixel. The last tests follow the same averaging and
// scaling through bitmaps and canvases.
std::vector<DWORD> Checkerboard(int width, int height)
{
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = ((x + y) % 2) ? 0xFFFFFFFF : 0xFF000000;
    return pixels;
}

// Keeps a reference to the array, not a copy: the array must outlive the reader, and changes made
// to it later are seen at the next call.
PixelRowReader RowsOf(const std::vector<DWORD>& pixels, int width)
{
    return [&pixels, width](int y) { return pixels.data() + static_cast<size_t>(y) * width; };
}

// Shift 0 is blue, 8 green, 16 red and 24 alpha.
int Channel(DWORD pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST(ResampleByArea, CheckerboardShrunkByFourIsEvenGrey)
{
    const std::vector<DWORD> source = Checkerboard(64, 64);
    std::vector<DWORD> target(16 * 16);
    ASSERT_TRUE(ResampleByArea(64, 64, RowsOf(source, 64), target.data(), 16, 16, 16, EAreaAlpha::OverBlack));
    for (DWORD p : target) {
        EXPECT_EQ(p >> 24, 0xFFu);
        // Each target pixel covers 4 x 4 source pixels, 8 white and 8 black, with a mean of 127.5.
        // Picking single pixels instead would give pure black or white.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(Channel(p, shift), 128, 1);
    }
}

TEST(ResampleByArea, CheckerboardPictureDrawsGreyOnACanvas)
{
    // 4 x the output size; the fitted rectangle is not an exact quarter, so areas are fractional.
    testsupport::ScratchFolder folder(L"resample");
    const std::wstring path = folder.File(L"checker.png");
    ASSERT_TRUE(transitiontest::WritePicture(path, 256, 144, Checkerboard(256, 144)));
    CFrameCanvas canvas;
    ASSERT_TRUE(BuildPictureCanvas(path, 64, 36, canvas));
    int lowest = 255;
    int highest = 0;
    // The picture is drawn at (1, 0) with 62 x 35 pixels, so the loops stay one pixel inside its
    // borders, where the black around it has no part.
    for (int y = 1; y < 34; ++y) {
        for (int x = 2; x < 62; ++x) {
            const int green = Channel(canvas.Pixel(x, y), 8);
            lowest = std::min(lowest, green);
            highest = std::max(highest, green);
        }
    }
    // One target pixel covers about 4.1 source pixels each way, so the cells cut at its edges
    // shift the mean a little from 127.5; the range leaves room for that.
    EXPECT_GE(lowest, 124);
    EXPECT_LE(highest, 131);
}

TEST(ResampleByArea, AlphaWeightsTheColours)
{
    // Half the pixels opaque red, half fully transparent white: the transparent ones add no colour.
    std::vector<DWORD> source(4 * 4);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = (i % 2) ? 0x00FFFFFF : 0xFFFF0000;
    std::vector<DWORD> straight(1);
    ASSERT_TRUE(ResampleByArea(4, 4, RowsOf(source, 4), straight.data(), 1, 1, 1, EAreaAlpha::Straight));
    EXPECT_NEAR(Channel(straight[0], 24), 128, 1);
    // The alpha averages to about 128, while the colour stays pure red because white with alpha 0
    // has no weight. A plain mean of the channels would have turned it pink.
    EXPECT_EQ(straight[0] & 0x00FFFFFF, 0x00FF0000u);
    std::vector<DWORD> overBlack(1);
    ASSERT_TRUE(ResampleByArea(4, 4, RowsOf(source, 4), overBlack.data(), 1, 1, 1, EAreaAlpha::OverBlack));
    EXPECT_EQ(overBlack[0] >> 24, 0xFFu);
    // Over black the missing half of the coverage darkens the red to about 128, and the result is
    // opaque.
    EXPECT_NEAR(Channel(overBlack[0], 16), 128, 1);
    EXPECT_EQ(Channel(overBlack[0], 8), 0);
}

TEST(ResampleByArea, GrowingDirectionsStretch)
{
    const std::vector<DWORD> source = {0xFF102030, 0xFF405060};
    std::vector<DWORD> target(4 * 3);
    // Each of the two source columns covers exactly two target columns, so no target pixel blends
    // them, and the single row is repeated three times.
    ASSERT_TRUE(ResampleByArea(2, 1, RowsOf(source, 2), target.data(), 4, 4, 3, EAreaAlpha::OverBlack));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(target[y * 4 + 0], 0xFF102030u);
        EXPECT_EQ(target[y * 4 + 1], 0xFF102030u);
        EXPECT_EQ(target[y * 4 + 2], 0xFF405060u);
        EXPECT_EQ(target[y * 4 + 3], 0xFF405060u);
    }
}

TEST(ResampleByArea, BadInputIsRefused)
{
    std::vector<DWORD> target(4);
    // Stands for a source whose rows cannot be read; a null row makes the resample fail.
    const PixelRowReader failing = [](int) -> const DWORD* { return nullptr; };
    EXPECT_FALSE(ResampleByArea(4, 4, failing, target.data(), 2, 2, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(0, 4, failing, target.data(), 2, 2, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(4, 4, failing, target.data(), 2, 0, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(4, 4, failing, nullptr, 2, 2, 2, EAreaAlpha::OverBlack));
}

// A source, a change to some of its pixels, and the target made again only where the change reaches.
struct SChangedCase {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
    EAreaAlpha alpha;
    // True forces the alpha of the random pixels to 255; false leaves it random, so the weighting
    // by alpha is tested too.
    bool opaque;
};

class ResampleChanged : public testing::TestWithParam<SChangedCase> {};

TEST_P(ResampleChanged, RecomputesWhatTheChangeReachesAsAWholeResampleWould)
{
    const SChangedCase c = GetParam();
    // The seed comes from the sizes, so a case that fails does so again with the same pixels.
    std::minstd_rand random(static_cast<unsigned>(c.sourceWidth * 31 + c.targetWidth));
    // The generator stays below 2^31, so its top bit is never set; the multiplication wraps at 32
    // bits and spreads the values over the alpha byte as well.
    auto pixel = [&] { return static_cast<DWORD>(random()) * 2654435761u | (c.opaque ? 0xFF000000 : 0); };
    std::vector<DWORD> source(static_cast<size_t>(c.sourceWidth) * c.sourceHeight);
    for (DWORD& p : source)
        p = pixel();
    const size_t targetSize = static_cast<size_t>(c.targetWidth) * c.targetHeight;
    // Carried from round to round and never rebuilt in full, so a pixel missed in one round can
    // still show in the next.
    std::vector<DWORD> kept(targetSize);
    ASSERT_TRUE(ResampleByArea(c.sourceWidth, c.sourceHeight, RowsOf(source, c.sourceWidth), kept.data(), c.targetWidth,
                               c.targetWidth, c.targetHeight, c.alpha));
    // Three rounds of changes: single pixels, runs, a row's ends, the corners.
    for (int round = 0; round < 3; ++round) {
        // One run for each source row, in row order; a row without changes keeps an empty run.
        std::vector<SPixelRun> changed(static_cast<size_t>(c.sourceHeight));
        auto change = [&](int x, int y) {
            source[static_cast<size_t>(y) * c.sourceWidth + x] = pixel();
            SPixelRun& run = changed[static_cast<size_t>(y)];
            // A row has a single run with an exclusive end, so it grows to span all changes:
            // pixels 3 and 90 give 3 to 91. The unchanged pixels between are included, which costs
            // work but does not alter the result.
            run = run.IsEmpty() ? SPixelRun{x, x + 1} : SPixelRun{std::min(run.first, x), std::max(run.last, x + 1)};
        };
        for (int i = 0; i < 6; ++i) {
            const int y = static_cast<int>(random() % c.sourceHeight);
            const int x = static_cast<int>(random() % c.sourceWidth);
            // For a width of 1280 the length is 1 to 160. A width of 5 would divide down to 0, and
            // the maximum keeps the remainder from dividing by zero.
            const int length = 1 + static_cast<int>(random() % std::max(1, c.sourceWidth / 8));
            for (int k = x; k < std::min(c.sourceWidth, x + length); ++k)
                change(k, y);
        }
        // The two opposite corners change in each round, so the first and last target pixels are
        // reached whatever the random positions are.
        change(0, 0);
        change(c.sourceWidth - 1, c.sourceHeight - 1);
        ASSERT_TRUE(ResampleChangedByArea(c.sourceWidth, c.sourceHeight, RowsOf(source, c.sourceWidth), changed,
                                          kept.data(), c.targetWidth, c.targetWidth, c.targetHeight, c.alpha));
        std::vector<DWORD> whole(targetSize);
        ASSERT_TRUE(ResampleByArea(c.sourceWidth, c.sourceHeight, RowsOf(source, c.sourceWidth), whole.data(),
                                   c.targetWidth, c.targetWidth, c.targetHeight, c.alpha));
        // Differences are counted first, so a failure prints one number instead of a message for
        // each pixel. Equality is exact: rounding may not depend on which way the pixel was
        // computed.
        size_t differing = 0;
        for (size_t i = 0; i < targetSize; ++i)
            differing += kept[i] != whole[i];
        EXPECT_EQ(differing, 0u) << "round " << round;
    }
}

// The sizes range from shrinking by a pixel or two to doubling. Two cases grow in one direction
// while shrinking in the other, and the last puts the whole source into one pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, ResampleChanged,
                         testing::Values(SChangedCase{1280, 720, 1278, 719, EAreaAlpha::OverBlack, true},
                                         SChangedCase{1280, 720, 638, 359, EAreaAlpha::OverBlack, false},
                                         SChangedCase{333, 777, 101, 555, EAreaAlpha::Straight, false},
                                         SChangedCase{320, 180, 640, 360, EAreaAlpha::OverBlack, true},
                                         SChangedCase{7, 9, 1000, 3, EAreaAlpha::Straight, true},
                                         SChangedCase{1000, 3, 7, 9, EAreaAlpha::OverBlack, false},
                                         SChangedCase{5, 5, 1, 1, EAreaAlpha::OverBlack, false}));

TEST(ResampleChangedByArea, NothingChangedLeavesTheTargetAndARowCountThatDiffersIsRefused)
{
    const std::vector<DWORD> source = Checkerboard(8, 8);
    // A marker that a black and white source would not produce, so a target pixel that was written
    // shows.
    std::vector<DWORD> target(16, 0x12345678);
    EXPECT_TRUE(ResampleChangedByArea(8, 8, RowsOf(source, 8), std::vector<SPixelRun>(8), target.data(), 4, 4, 4,
                                      EAreaAlpha::OverBlack));
    EXPECT_EQ(std::count(target.begin(), target.end(), 0x12345678u), 16);
    // Seven runs for eight rows: the runs are matched to rows by position, so the counts have to
    // agree.
    EXPECT_FALSE(ResampleChangedByArea(8, 8, RowsOf(source, 8), std::vector<SPixelRun>(7), target.data(), 4, 4, 4,
                                       EAreaAlpha::OverBlack));
}

TEST(ShrinkBitmapByArea, GivesABitmapOfTheSizeWithTheMean)
{
    std::vector<DWORD> pixels = Checkerboard(40, 20);
    // The bitmap uses the array's memory without copying it, so the array must stay alive. 160 is
    // the row length in bytes, 40 pixels of 4.
    Gdiplus::Bitmap source(40, 20, 160, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    const auto shrunk = ShrinkBitmapByArea(source, 10, 5);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->GetWidth(), 10u);
    EXPECT_EQ(shrunk->GetHeight(), 5u);
    Gdiplus::Color colour;
    ASSERT_EQ(shrunk->GetPixel(4, 2, &colour), Gdiplus::Ok);
    EXPECT_EQ(colour.GetA(), 255);
    EXPECT_NEAR(colour.GetG(), 128, 1);
    // A width of zero gives no bitmap, reported as null.
    EXPECT_EQ(ShrinkBitmapByArea(source, 0, 5), nullptr);
}

} // namespace

namespace {

TEST(DrawPictureFitted, APictureDrawnLargerIsScaledToItsEdges)
{
    // Left half red, right half blue, 16 x 9 on a 64 x 36 canvas: drawn at (1, 0), 62 x 35.
    std::vector<DWORD> pixels(16 * 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = x < 8 ? 0xFFFF0000 : 0xFF0000FF;
    Gdiplus::Bitmap picture(16, 9, 64, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    CFrameCanvas canvas(64, 36);
    DrawPictureFitted(picture, canvas);
    GdiFlush();
    // The picture fills columns 1 to 62 and rows 0 to 34, so columns 0 and 63 and row 35 keep the
    // black of the canvas.
    EXPECT_EQ(canvas.Pixel(0, 10), 0u);
    EXPECT_EQ(canvas.Pixel(63, 10), 0u);
    EXPECT_EQ(canvas.Pixel(30, 35), 0u);
    // The border pixels keep their full colour: no fade into transparency at the edges.
    for (int y : {0, 17, 34}) {
        EXPECT_GE(Channel(canvas.Pixel(1, y), 16), 250) << y;
        EXPECT_GE(Channel(canvas.Pixel(62, y), 0), 250) << y;
    }
    // The halves meet at x = 1 + 31 = 32. These points lie 12 pixels to either side, about three
    // source pixels, clear of the blend between red and blue.
    EXPECT_GE(Channel(canvas.Pixel(20, 17), 16), 250);
    EXPECT_GE(Channel(canvas.Pixel(44, 17), 0), 250);
}

TEST(DrawPictureIntoRect, APartOutsideTheCanvasIsDropped)
{
    std::vector<DWORD> pixels(40 * 40, 0xFF00FF00);
    Gdiplus::Bitmap picture(40, 40, 160, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    CFrameCanvas canvas(20, 20);
    // The rectangle is 20 x 20 but starts 10 pixels left of the canvas and ends 10 below it, so
    // what remains is columns 0 to 9 and rows 10 to 19. (9, 19) is the last pixel inside; (10, 15)
    // and (5, 9) lie just beyond.
    DrawPictureIntoRect(picture, canvas, RECT{-10, 10, 10, 30});
    GdiFlush();
    EXPECT_EQ(canvas.Pixel(5, 15), 0x0000FF00u);
    EXPECT_EQ(canvas.Pixel(9, 19), 0x0000FF00u);
    EXPECT_EQ(canvas.Pixel(10, 15), 0u);
    EXPECT_EQ(canvas.Pixel(5, 9), 0u);
}

} // namespace
