// Kind 3: cells of the to picture in an order drawn from the seed, k of them a frame.
#include <gtest/gtest.h>

#include "engine/transitions/TransitionDispatch.h"
#include "tests/engine/transitions/TransitionTestSupport.h"

namespace {

using transitiontest::CCaptureSink;
using transitiontest::kBlue;
using transitiontest::kRed;

// Renders kind 3 from a plain red picture to a plain blue one, so a pixel's colour tells which
// picture it came from. SCanvases holds the two pictures, Render runs the frames into a capturing
// sink, and BlueCells turns a captured frame into the number of cells shown so far. The tests
// compare these numbers and the raw pixels from frame to frame and from seed to seed.
struct SCanvases {
    SCanvases(int width, int height) : from(width, height), to(width, height)
    {
        from.Fill(0xFF000000 | kRed);
        to.Fill(0xFF000000 | kBlue);
    }
    CFrameCanvas from;
    CFrameCanvas to;
};

CCaptureSink Render(const SCanvases& canvases, unsigned seed)
{
    const auto kind = CreateTransitionKind(3, canvases.from, canvases.to, 50, seed);
    CFrameCanvas surface(canvases.from.Width(), canvases.from.Height());
    CCaptureSink sink;
    // When no kind is created the sink stays empty, and the frame count checks of the callers
    // fail.
    if (kind)
        RenderKindFrames(*kind, surface, sink);
    return sink;
}

// Cells of the frame that show the to picture; -1 when a cell is mixed.
int BlueCells(const CCaptureSink::SFrame& frame)
{
    // The top left pixel of a 20 x 20 cell speaks for the cell, and one pixel that differs from it
    // ends the count with -1. The minimums cut the cells at the right and bottom edges.
    int blue = 0;
    for (int top = 0; top < frame.height; top += 20) {
        for (int left = 0; left < frame.width; left += 20) {
            const DWORD first = frame.At(left, top);
            for (int y = top; y < std::min(top + 20, frame.height); ++y)
                for (int x = left; x < std::min(left + 20, frame.width); ++x)
                    if (frame.At(x, y) != first)
                        return -1;
            blue += first == kBlue;
        }
    }
    return blue;
}

TEST(RandomBlocks, TheSameSeedGivesTheSameFrames)
{
    const SCanvases canvases(200, 120); // 10 x 6 cells, 2 a frame, 30 frames
    const CCaptureSink first = Render(canvases, 1234);
    const CCaptureSink again = Render(canvases, 1234);
    const CCaptureSink other = Render(canvases, 4321);
    ASSERT_EQ(first.frames.size(), 30u);
    ASSERT_EQ(again.frames.size(), 30u);
    ASSERT_EQ(other.frames.size(), 30u);
    // One differing frame is enough. The last frames are equal whatever the seed, because both
    // show the complete picture.
    bool differs = false;
    for (size_t n = 0; n < first.frames.size(); ++n) {
        EXPECT_EQ(first.frames[n].pixels, again.frames[n].pixels) << n;
        differs = differs || first.frames[n].pixels != other.frames[n].pixels;
    }
    EXPECT_TRUE(differs);
}

TEST(RandomBlocks, EachFrameAddsItsCellsAndTheLastIsComplete)
{
    const SCanvases canvases(200, 120);
    const CCaptureSink sink = Render(canvases, 99);
    ASSERT_EQ(sink.frames.size(), 30u);
    for (size_t n = 0; n < sink.frames.size(); ++n) {
        EXPECT_EQ(sink.frames[n].fileIndex, static_cast<int>(n) + 1);
        // Frame 0 shows 2 cells and frame 29 shows 60, which is all of them. A mixed cell gives -1
        // and fails here as well.
        EXPECT_EQ(BlueCells(sink.frames[n]), 2 * static_cast<int>(n + 1)) << n;
        if (n > 0) {
            // A cell once shown stays.
            for (size_t i = 0; i < sink.frames[n].pixels.size(); ++i) {
                if (sink.frames[n - 1].pixels[i] == kBlue) {
                    ASSERT_EQ(sink.frames[n].pixels[i], kBlue);
                }
            }
        }
    }
}

TEST(RandomBlocks, CellsAtTheEdgesAreCut)
{
    // 65 x 37: 4 x 2 cells, the last column 5 and the last row 17 pixels; one cell a frame.
    const SCanvases canvases(65, 37);
    const CCaptureSink sink = Render(canvases, 5);
    ASSERT_EQ(sink.frames.size(), 8u);
    for (size_t n = 0; n < sink.frames.size(); ++n)
        EXPECT_EQ(BlueCells(sink.frames[n]), static_cast<int>(n + 1));
    EXPECT_EQ(sink.frames.back().pixels, std::vector<DWORD>(65 * 37, kBlue));
}

TEST(RandomBlocks, TheProductionSizeShowsEveryCellByFrame48)
{
    const SCanvases canvases(1280, 720);
    const auto kind = CreateTransitionKind(3, canvases.from, canvases.to, 50, 2024);
    ASSERT_NE(kind, nullptr);
    // 1280 x 720 is 64 x 36 = 2304 cells, which 48 frames of 48 cells cover exactly.
    EXPECT_EQ(kind->FrameCount(), 48);
    EXPECT_EQ(kind->FileIndex(47), 48);
    CFrameCanvas surface(1280, 720);
    // The last frame is drawn alone on a fresh canvas, so it has to bring the cells of all earlier
    // frames itself.
    RenderKindFrame(*kind, 47, surface);
    EXPECT_EQ(transitiontest::CanvasPixels(surface), std::vector<DWORD>(1280 * 720, kBlue));
}

} // namespace
