// Canvases and the drawing primitives: circle clips, the clock-sweep region, the opacity matrix.
#include "engine/transitions/TransitionPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "tests/engine/transitions/TransitionTestSupport.h"

namespace {

using transitiontest::kBlue;
using transitiontest::kRed;

// Draws on small canvases with GDI and GDI+ and reads pixels back, so circle clips and opacity are
// judged by what reaches the bitmap, while sweep regions are queried directly through GDI. The
// circle tests share a fixture whose surface starts red and takes blue from the second canvas, so
// counting one colour measures the area drawn. GDI may hold drawing calls back, so the pixel
// checks after GDI drawing flush first. The two assertions here keep canvases from being copied by
// accident; pixels pass between them through CopyFrom.
static_assert(!std::is_copy_constructible_v<CFrameCanvas>);
static_assert(!std::is_copy_assignable_v<CFrameCanvas>);

TEST(FrameCanvas, StartsOpaqueBlackAndRefusesEmptySizes)
{
    CFrameCanvas canvas(5, 3);
    ASSERT_TRUE(canvas.IsValid());
    EXPECT_EQ(canvas.Bits()[0], kCanvasBlack);
    // 5 x 3 gives 15 pixels, so index 14 is the last one; first and last stand for the whole fill.
    EXPECT_EQ(canvas.Bits()[14], kCanvasBlack);
    EXPECT_FALSE(CFrameCanvas().Create(0, 3));
    EXPECT_FALSE(CFrameCanvas().Create(3, -1));
}

TEST(FrameCanvas, GdiAndPixelsShareTheBitmap)
{
    CFrameCanvas canvas(8, 4);
    nsWin::CBrushHandle red(CreateSolidBrush(RGB(255, 0, 0)));
    RECT left{0, 0, 2, 4};
    FillRect(canvas.DC(), &left, red);
    // Pixel reads the bitmap's memory directly, so the batched FillRect has to be finished first.
    GdiFlush();
    EXPECT_EQ(canvas.Pixel(1, 3), kRed);
    // The right edge of a RECT is exclusive: 0 to 2 fills columns 0 and 1, and column 2 is still
    // black.
    EXPECT_EQ(canvas.Pixel(2, 3), 0u);

    CFrameCanvas copy(8, 4);
    copy.CopyFrom(canvas);
    EXPECT_EQ(copy.Pixel(0, 0), kRed);
    CFrameCanvas other(4, 4);
    other.CopyFrom(canvas); // another size is ignored
    EXPECT_EQ(other.Pixel(0, 0), 0u);

    const auto wrapped = canvas.WrapForGdiplus(PixelFormat32bppRGB);
    ASSERT_NE(wrapped, nullptr);
    Gdiplus::Color colour;
    ASSERT_EQ(wrapped->GetPixel(1, 1, &colour), Gdiplus::Ok);
    EXPECT_EQ(colour.GetR(), 255);
    EXPECT_EQ(colour.GetB(), 0);
}

class CirclePrimitives : public testing::Test {
protected:
    CirclePrimitives() : from(64, 36), to(64, 36), surface(64, 36)
    {
        from.Fill(0xFF000000 | kRed);
        to.Fill(0xFF000000 | kBlue);
        surface.CopyFrom(from);
    }
    // Flushes before reading, then adds the comparison as 0 or 1 for each pixel. The loops use the
    // fixture's fixed 64 x 36, so a change of the canvas size must be made here too.
    int CountOf(DWORD colour)
    {
        GdiFlush();
        int count = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x)
                count += surface.Pixel(x, y) == colour;
        return count;
    }
    CFrameCanvas from;
    CFrameCanvas to;
    CFrameCanvas surface;
};

TEST_F(CirclePrimitives, CircleInCopiesTheInside)
{
    DrawCircleIn(surface.DC(), 0, to);
    EXPECT_EQ(CountOf(kBlue), 0);

    DrawCircleIn(surface.DC(), 10, to);
    GdiFlush();
    // The centre is (32, 18). (38, 20) is about 6.3 pixels away and inside radius 10; (45, 18) is
    // 13 away and outside.
    EXPECT_EQ(surface.Pixel(32, 18), kBlue);
    EXPECT_EQ(surface.Pixel(38, 20), kBlue);
    EXPECT_EQ(surface.Pixel(32 + 13, 18), kRed);
    EXPECT_EQ(surface.Pixel(0, 0), kRed);
    // The area is pi x 10², about 314 pixels; the tolerance of 40 allows for the stepped edge of a
    // pixel circle.
    EXPECT_NEAR(CountOf(kBlue), 3.14159 * 100, 40);

    // Beyond the half-diagonal the whole bitmap is copied.
    DrawCircleIn(surface.DC(), 40, to);
    // The corners are √(32² + 18²), about 36.7 pixels, from the centre, so radius 40 takes them
    // in.
    EXPECT_EQ(CountOf(kBlue), 64 * 36);
}

TEST_F(CirclePrimitives, CircleOutCopiesTheOutside)
{
    DrawCircleOut(10, surface.DC(), to);
    GdiFlush();
    EXPECT_EQ(surface.Pixel(32, 18), kRed);
    EXPECT_EQ(surface.Pixel(0, 0), kBlue);
    EXPECT_EQ(surface.Pixel(63, 35), kBlue);
    EXPECT_NEAR(CountOf(kRed), 3.14159 * 100, 40);

    // The surface is made red again, since the first call left blue outside the circle. With
    // radius 40 nothing lies outside, so no blue may appear; radius 0 then leaves the whole bitmap
    // outside.
    surface.CopyFrom(from);
    DrawCircleOut(40, surface.DC(), to);
    EXPECT_EQ(CountOf(kBlue), 0);
    DrawCircleOut(0, surface.DC(), to);
    EXPECT_EQ(CountOf(kBlue), 64 * 36);
}

TEST_F(CirclePrimitives, DrawBitmapCopiesEverything)
{
    DrawBitmap(to, surface.DC());
    EXPECT_EQ(CountOf(kBlue), 64 * 36);
}

TEST_F(CirclePrimitives, ClipsAreRemovedAfterDrawing)
{
    DrawCircleIn(surface.DC(), 5, to);
    // GetClipRgn copies into a region that must already exist, hence the empty one. A clip left in
    // the DC would cut whatever is drawn on it next.
    nsWin::CRegionHandle probe(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(surface.DC(), probe), 0); // 0: no clip region
}

struct SSweepPoint {
    int x;
    int y;
    bool inside;
};

// The angle is in degrees, clockwise from straight up. For 45, the point (34, 3) is 2 right and 15
// up of the centre, about 8 degrees, so inside; (40, 12) is 8 right and 6 up, about 53 degrees, so
// outside.
struct SSweepCase {
    float angle;
    SSweepPoint points[5];
};

// 64 x 36: the centre is (32, 18).
const SSweepCase kSweepCases[] = {
    {45.0f, {{34, 3, true}, {45, 2, true}, {40, 12, false}, {20, 5, false}, {50, 20, false}}},
    {90.0f, {{40, 5, true}, {60, 15, true}, {40, 25, false}, {20, 5, false}, {60, 30, false}}},
    {135.0f, {{45, 25, true}, {60, 30, true}, {40, 5, true}, {34, 30, false}, {20, 20, false}}},
    {180.0f, {{40, 30, true}, {33, 1, true}, {60, 5, true}, {20, 10, false}, {10, 30, false}}},
    {270.0f, {{10, 30, true}, {50, 30, true}, {50, 5, true}, {10, 5, false}, {20, 10, false}}},
    {315.0f, {{10, 3, true}, {20, 15, true}, {5, 30, true}, {60, 5, true}, {28, 3, false}}},
};

TEST(CreateSweepRegion, SectorsOfTheQuadrants)
{
    for (const SSweepCase& c : kSweepCases) {
        const nsWin::CRegionHandle region = CreateSweepRegion(64, 36, c.angle);
        ASSERT_TRUE(region.IsValid());
        for (const SSweepPoint& p : c.points) {
            SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << p.x << "," << p.y);
            EXPECT_EQ(PtInRegion(region, p.x, p.y) != FALSE, p.inside);
        }
    }
}

// EqualRgn compares the area covered, not the handles, so a region built as a sector can match one
// built as a rectangle.
bool SameRegion(HRGN a, HRGN b)
{
    return EqualRgn(a, b) != FALSE;
}

TEST(CreateSweepRegion, QuarterHalfAndWhole)
{
    const nsWin::CRegionHandle quarter = CreateSweepRegion(64, 36, 90.0f);
    const nsWin::CRegionHandle upperRight(CreateRectRgn(32, 0, 64, 18));
    EXPECT_TRUE(SameRegion(quarter, upperRight));

    const nsWin::CRegionHandle half = CreateSweepRegion(64, 36, 180.0f);
    const nsWin::CRegionHandle rightHalf(CreateRectRgn(32, 0, 64, 36));
    EXPECT_TRUE(SameRegion(half, rightHalf));

    const nsWin::CRegionHandle whole = CreateSweepRegion(64, 36, 360.0f);
    RECT box{};
    // SIMPLEREGION means a single rectangle, so a full turn may leave no gap or seam where the
    // sweep starts and ends.
    EXPECT_EQ(GetRgnBox(whole, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 64);
    EXPECT_EQ(box.bottom, 36);
}

TEST(CreateSweepRegion, NothingAtZeroAndOutOfRange)
{
    // Angles past 360 are not wrapped round: 720 gives nothing rather than two turns. NaN compares
    // false with everything, so a range check has to be written so that it is turned away too.
    for (float angle : {0.0f, -0.5f, -90.0f, 360.5f, 720.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(angle);
        const nsWin::CRegionHandle region = CreateSweepRegion(64, 36, angle);
        // The result is an empty region behind a valid handle, not a null handle.
        ASSERT_TRUE(region.IsValid());
        RECT box{};
        EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    }
}

TEST(CreateSweepRegion, GrowsWithTheAngle)
{
    // Each sector holds the one before it, so the wipes can draw on what is already there.
    nsWin::CRegionHandle previous(CreateRectRgn(0, 0, 0, 0));
    // Multiples of 5 are exact in a float, so the steps do not drift: 5 to 355. Halves of the odd
    // sizes 65 and 37 fall between whole pixels.
    for (float angle = 5.0f; angle < 360.0f; angle += 5.0f) {
        const nsWin::CRegionHandle current = CreateSweepRegion(65, 37, angle);
        nsWin::CRegionHandle lost(CreateRectRgn(0, 0, 0, 0));
        // What the previous sector has and the current one lacks; it must be empty. The first pass
        // starts from an empty region and so cannot lose anything.
        CombineRgn(lost, previous, current, RGN_DIFF);
        RECT box{};
        EXPECT_EQ(GetRgnBox(lost, &box), NULLREGION) << angle;
        // The current region is destroyed at the end of the pass, so its shape is copied into one
        // that lives on. CombineRgn needs an existing region as its destination.
        previous.Attach(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(previous, current, nullptr, RGN_COPY);
    }
}

TEST(SetImageAttributesAlpha, ScalesOnlyTheAlpha)
{
    DWORD source = 0xFFFF0000;
    Gdiplus::Bitmap red(1, 1, 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(&source));
    for (float opacity : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(opacity);
        DWORD target = 0;
        Gdiplus::Bitmap canvas(1, 1, 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(&target));
        {
            // The Graphics object lives in its own block so that it is destroyed, and its drawing
            // finished, before the pixel is read.
            Gdiplus::Graphics graphics(&canvas);
            Gdiplus::ImageAttributes attributes;
            ASSERT_EQ(SetImageAttributesAlpha(attributes, opacity), Gdiplus::Ok);
            graphics.DrawImage(&red, Gdiplus::Rect(0, 0, 1, 1), 0, 0, 1, 1, Gdiplus::UnitPixel, &attributes);
        }
        Gdiplus::Color colour;
        ASSERT_EQ(canvas.GetPixel(0, 0, &colour), Gdiplus::Ok);
        EXPECT_NEAR(colour.GetA(), opacity * 255, 2);
        // At opacity 0 the pixel is fully transparent and its colour carries no meaning, so just
        // the alpha is checked.
        if (opacity > 0) {
            EXPECT_EQ(colour.GetR(), 255);
            EXPECT_EQ(colour.GetG(), 0);
        }
    }
}

TEST(RoundToFloat, RoundsToSinglePrecision)
{
    EXPECT_EQ(RoundToFloat(360.0 / 49.0), 360.0f / 49.0f);
    // 0.1 has no exact binary form, so the rounded value, widened again, differs from the double;
    // equality would mean that no rounding took place.
    EXPECT_NE(static_cast<double>(RoundToFloat(0.1)), 0.1);
}

} // namespace
