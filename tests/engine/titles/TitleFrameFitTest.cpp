// Title frames fitted again only where they changed: after any run of frames the canvas holds what
// fitting the last frame whole gives, whether the frame shrinks or grows, and when its place moves.
#include "engine/titles/TitleFrameFit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"

namespace {

// One frame of a moving scene: a gradient that stays, a block that moves, a translucent bar that grows.
void DrawScene(Gdiplus::Bitmap& frame, int step)
{
    const int width = static_cast<int>(frame.GetWidth());
    const int height = static_cast<int>(frame.GetHeight());
    Gdiplus::Graphics graphics(&frame);
    const Gdiplus::LinearGradientBrush ground(Gdiplus::Point(0, 0), Gdiplus::Point(width, height),
                                              Gdiplus::Color(255, 20, 60, 200), Gdiplus::Color(255, 240, 200, 40));
    graphics.FillRectangle(&ground, 0, 0, width, height);
    const Gdiplus::SolidBrush block(Gdiplus::Color(255, 255, 255, 255));
    graphics.FillRectangle(&block, (step * 7) % width, height / 3 + step % 5, width / 9 + 1, height / 7 + 1);
    const Gdiplus::SolidBrush bar(Gdiplus::Color(120, 200, 0, 0));
    graphics.FillRectangle(&bar, 0, height - height / 6, 1 + (step * width) / 12 % width, height / 8 + 1);
}

std::vector<DWORD> PixelsOf(const CFrameCanvas& canvas)
{
    return std::vector<DWORD>(canvas.Bits(), canvas.Bits() + canvas.PixelCount());
}

struct SFitCase {
    const char* name;
    int frameWidth, frameHeight, canvasWidth, canvasHeight;
};

class TitleFrameFitCases : public testing::TestWithParam<SFitCase> {
protected:
    nsWin::CGdiplusSession gdiplus;
};

TEST_P(TitleFrameFitCases, EveryFrameIsTheWholeFitOfIt)
{
    const SFitCase c = GetParam();
    Gdiplus::Bitmap frame(c.frameWidth, c.frameHeight, PixelFormat32bppARGB);
    CTitleFrameFit fit;
    // The same frame twice in a row, a smaller place on the same canvas and back, a canvas of another
    // size and back.
    const int steps[] = {0, 1, 2, 2, 3, 5, 8, 13, 13, 4, 0, 6};
    int round = 0;
    for (const int step : steps) {
        SCOPED_TRACE(testing::Message() << c.name << ", frame " << round);
        const int canvasWidth = round == 10 ? c.canvasWidth - 10 : c.canvasWidth;
        const RECT place = round == 7
                               ? RECT{canvasWidth / 4, c.canvasHeight / 4, canvasWidth * 3 / 4, c.canvasHeight * 3 / 4}
                               : RECT{0, 0, canvasWidth, c.canvasHeight};
        const RECT target = FitPictureToFrame(place, RECT{0, 0, c.frameWidth, c.frameHeight});
        DrawScene(frame, step);
        const CFrameCanvas* fitted = fit.Fit(frame, canvasWidth, c.canvasHeight, target);
        ASSERT_NE(fitted, nullptr);
        CFrameCanvas whole(canvasWidth, c.canvasHeight);
        DrawPictureIntoRect(frame, whole, target);
        GdiFlush();
        EXPECT_TRUE(PixelsOf(*fitted) == PixelsOf(whole));
        ++round;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TitleFrameFitCases,
                         testing::Values(SFitCase{"the production's size", 1280, 720, 1280, 720},
                                         SFitCase{"the preview pane", 1280, 720, 640, 360},
                                         SFitCase{"a narrow title", 300, 400, 320, 180},
                                         SFitCase{"drawn larger", 160, 90, 320, 180}),
                         [](const testing::TestParamInfo<SFitCase>& info) { return std::to_string(info.index); });

TEST(TitleFrameFit, ACanvasOfTheSizeIsKept)
{
    nsWin::CGdiplusSession gdiplus;
    Gdiplus::Bitmap frame(64, 36, PixelFormat32bppARGB);
    DrawScene(frame, 1);
    CTitleFrameFit fit;
    const RECT target = FitPictureToFrame(RECT{0, 0, 32, 18}, RECT{0, 0, 64, 36});
    const CFrameCanvas* first = fit.Fit(frame, 32, 18, target);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 32);
    EXPECT_EQ(fit.Fit(frame, 32, 18, target), first);
    EXPECT_EQ(fit.Fit(frame, 0, 18, target), nullptr);
}

} // namespace
