// Area averaging: fine detail shrinks to its mean instead of aliasing, alpha is weighted.
#include "common/AreaResample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/canvas/FrameCanvasPicture.h"
#include "tests/engine/transitions/TransitionTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

std::vector<DWORD> Checkerboard(int width, int height)
{
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = ((x + y) % 2) ? 0xFFFFFFFF : 0xFF000000;
    return pixels;
}

PixelRowReader RowsOf(const std::vector<DWORD>& pixels, int width)
{
    return [&pixels, width](int y) { return pixels.data() + static_cast<size_t>(y) * width; };
}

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
    for (int y = 1; y < 34; ++y) {
        for (int x = 2; x < 62; ++x) {
            const int green = Channel(canvas.Pixel(x, y), 8);
            lowest = std::min(lowest, green);
            highest = std::max(highest, green);
        }
    }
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
    EXPECT_EQ(straight[0] & 0x00FFFFFF, 0x00FF0000u);
    std::vector<DWORD> overBlack(1);
    ASSERT_TRUE(ResampleByArea(4, 4, RowsOf(source, 4), overBlack.data(), 1, 1, 1, EAreaAlpha::OverBlack));
    EXPECT_EQ(overBlack[0] >> 24, 0xFFu);
    EXPECT_NEAR(Channel(overBlack[0], 16), 128, 1);
    EXPECT_EQ(Channel(overBlack[0], 8), 0);
}

TEST(ResampleByArea, GrowingDirectionsStretch)
{
    const std::vector<DWORD> source = {0xFF102030, 0xFF405060};
    std::vector<DWORD> target(4 * 3);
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
    const PixelRowReader failing = [](int) -> const DWORD* { return nullptr; };
    EXPECT_FALSE(ResampleByArea(4, 4, failing, target.data(), 2, 2, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(0, 4, failing, target.data(), 2, 2, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(4, 4, failing, target.data(), 2, 0, 2, EAreaAlpha::OverBlack));
    EXPECT_FALSE(ResampleByArea(4, 4, failing, nullptr, 2, 2, 2, EAreaAlpha::OverBlack));
}

TEST(ShrinkBitmapByArea, GivesABitmapOfTheSizeWithTheMean)
{
    std::vector<DWORD> pixels = Checkerboard(40, 20);
    Gdiplus::Bitmap source(40, 20, 160, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    const auto shrunk = ShrinkBitmapByArea(source, 10, 5);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->GetWidth(), 10u);
    EXPECT_EQ(shrunk->GetHeight(), 5u);
    Gdiplus::Color colour;
    ASSERT_EQ(shrunk->GetPixel(4, 2, &colour), Gdiplus::Ok);
    EXPECT_EQ(colour.GetA(), 255);
    EXPECT_NEAR(colour.GetG(), 128, 1);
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
    EXPECT_EQ(canvas.Pixel(0, 10), 0u);
    EXPECT_EQ(canvas.Pixel(63, 10), 0u);
    EXPECT_EQ(canvas.Pixel(30, 35), 0u);
    // The border pixels keep their full colour: no fade into transparency at the edges.
    for (int y : {0, 17, 34}) {
        EXPECT_GE(Channel(canvas.Pixel(1, y), 16), 250) << y;
        EXPECT_GE(Channel(canvas.Pixel(62, y), 0), 250) << y;
    }
    EXPECT_GE(Channel(canvas.Pixel(20, 17), 16), 250);
    EXPECT_GE(Channel(canvas.Pixel(44, 17), 0), 250);
}

TEST(DrawPictureIntoRect, APartOutsideTheCanvasIsDropped)
{
    std::vector<DWORD> pixels(40 * 40, 0xFF00FF00);
    Gdiplus::Bitmap picture(40, 40, 160, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()));
    CFrameCanvas canvas(20, 20);
    DrawPictureIntoRect(picture, canvas, RECT{-10, 10, 10, 30});
    GdiFlush();
    EXPECT_EQ(canvas.Pixel(5, 15), 0x0000FF00u);
    EXPECT_EQ(canvas.Pixel(9, 19), 0x0000FF00u);
    EXPECT_EQ(canvas.Pixel(10, 15), 0u);
    EXPECT_EQ(canvas.Pixel(5, 9), 0u);
}

} // namespace
