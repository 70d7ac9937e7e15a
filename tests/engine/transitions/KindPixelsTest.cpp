// Every kind from a red picture to a blue one, at an even and an odd small size: the frames each
// kind writes, and their first, middle and last frames checked pixel by pixel against the kinds'
// geometry worked out here independently. Points too close to an edge of a clip (where the
// rasterisation of circles and polygons decides) are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/transitions/TransitionDispatch.h"
#include "engine/transitions/TransitionRender.h"
#include "tests/engine/transitions/TransitionTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

using transitiontest::CCaptureSink;
using transitiontest::kBlue;
using transitiontest::kRed;

// Rounds to a 32-bit float; the volatile store keeps the compiler from carrying the value on in
// higher precision. This matters because the products of these steps are cut to int, where a
// difference in the last bit can move an edge by a whole pixel.
float Single(double value)
{
    volatile float stored = static_cast<float>(value);
    return stored;
}

// A fitted canvas: the picture's colour inside the fitted rectangle, black around it.
struct SCanvasModel {
    RECT fitted;
    DWORD colour;
    // Right and bottom are exclusive. A point outside the frame counts as black too, so Around may
    // probe past the frame's edges.
    DWORD At(double x, double y) const
    {
        return x >= fitted.left && x < fitted.right && y >= fitted.top && y < fitted.bottom ? colour : 0;
    }
    // The colour of a square neighbourhood when it is uniform.
    std::optional<DWORD> Around(double x, double y, double reach) const
    {
        // Looks at the centre and the four corners only. With a coloured centre, four coloured
        // corners prove the whole square coloured, because the coloured area is a single
        // rectangle.
        const DWORD c = At(x, y);
        for (double dx : {-reach, reach})
            for (double dy : {-reach, reach})
                if (At(x + dx, y + dy) != c)
                    return std::nullopt;
        return c;
    }
};

struct SExpected {
    DWORD colour;
    // Largest difference allowed in each colour channel: 0 for exact kinds, 3 for the blended
    // boxes of kinds 19 and 20.
    int tolerance;
};

// Mixes each channel by itself and rounds to the nearest value; weight 0 gives from, 1 gives to. A
// channel going from 255 to 0 at weight 2/3 gives 85. The top byte stays 0.
DWORD MixRgb(DWORD from, DWORD to, double weight)
{
    DWORD out = 0;
    for (int shift : {0, 8, 16}) {
        const double f = (from >> shift) & 0xFF;
        const double t = (to >> shift) & 0xFF;
        out |= static_cast<DWORD>(std::lround(f + (t - f) * weight)) << shift;
    }
    return out;
}

// Works out the colour of a single pixel from formulas, without drawing anything. Steps are
// rounded to float and positions cut to int in a fixed order; reordering that arithmetic can shift
// an expected edge by a pixel. The frame passed to Expect must be below FrameCount, since kinds 11
// and 12 use it as an unchecked index into angles.
class COracle {
public:
    COracle(int width, int height) : W(width), H(height)
    {
        // Even a picture of the frame's own size is fitted one pixel smaller: 64 x 36 gives {1, 0,
        // 63, 35}, so columns 0 and 63 and row 35 are black in both models.
        const RECT fitted = FitPictureToFrame({0, 0, W, H}, {0, 0, W, H});
        F = {fitted, kRed};
        T = {fitted, kBlue};
        // The angles are summed up in float instead of computed as n * 360 / 49, so the rounding
        // errors add up and decide whether the last angle still passes the test against 360. That
        // is why FrameCount takes the size of this list for kinds 11 and 12.
        for (float a = 0.0f; a <= 360.0f; a = Single(static_cast<double>(a) + Single(360.0 / 49)))
            angles.push_back(a);
    }

    int FrameCount(int kind) const { return kind >= 11 ? static_cast<int>(kind <= 12 ? angles.size() : 50) : 48; }
    // Kinds up to 12 number their files from 1, the later ones from 0.
    int FileIndex(int kind, int frame) const { return kind <= 12 ? frame + 1 : frame; }

    std::optional<SExpected> Expect(int kind, int frame, int x, int y) const
    {
        // Pixels are judged at their centres, so a comparison with an edge on a whole coordinate
        // never ends in a tie.
        const double px = x + 0.5;
        const double py = y + 0.5;
        const int i = frame + 1;
        const int cx = W / 2;
        const int cy = H / 2;
        switch (kind) {
        case 1:
        case 2: {
            // At 64 x 36 the half diagonal is 36.7, cut to 36, and the step is 36 / 49 = 0.735.
            // The radius is therefore 0 at i = 1 and 35 at i = 48. Kind 1 opens the second picture
            // in a growing circle; kind 2 closes the first in a shrinking one.
            const int reach = static_cast<int>(std::sqrt(static_cast<float>(cy * cy + cx * cx)));
            const float step = Single(reach / 49.0);
            const int r = static_cast<int>((kind == 1 ? i : 49 - i) * static_cast<double>(step));
            const double distance = std::hypot(px - cx, py - cy);
            const DWORD inside = kind == 1 ? T.At(px, py) : F.At(px, py);
            const DWORD outside = kind == 1 ? F.At(px, py) : T.At(px, py);
            // Without a circle there is no edge to keep away from, so the pixels around the centre
            // are checked too.
            if (r == 0)
                return Exact(outside);
            if (distance < r - 1.5)
                return Exact(inside);
            if (distance > r + 1.5)
                return Exact(outside);
            return std::nullopt;
        }
        case 4:
        case 5: {
            // Both pictures move together by d columns, kind 4 to the left and kind 5 to the
            // right. At width 64, d is 1 in the first frame and 62 in the last, so two columns of
            // the first picture's canvas remain.
            const int d = static_cast<int>(std::min(i * static_cast<double>(Single(W / 49.0)), static_cast<double>(W)));
            if (kind == 4)
                return Exact(x < W - d ? F.At(px + d, py) : T.At(px - (W - d), py));
            return Exact(x >= d ? F.At(px - d, py) : T.At(px + W - d, py));
        }
        case 6:
        case 7: {
            const int d = static_cast<int>(std::min(i * static_cast<double>(Single(H / 49.0)), static_cast<double>(H)));
            if (kind == 6)
                return Exact(y < H - d ? F.At(px, py + d) : T.At(px, py - (H - d)));
            return Exact(y >= d ? F.At(px, py - d) : T.At(px, py + H - d));
        }
        case 8:
        case 9: {
            // Strips start at every 60th pixel and open from their left or top side. At i = 48 the
            // opening is 58.8, cut to 58, so the last two lines of a full strip still show the
            // first picture.
            const int open = static_cast<int>(i * static_cast<double>(Single(60.0 / 49)));
            const int along = kind == 8 ? x : y;
            return Exact(along % 60 < open ? T.At(px, py) : F.At(px, py));
        }
        case 10: {
            const DWORD f = F.At(px, py);
            const DWORD t = T.At(px, py);
            DWORD out = 0;
            // Integer division cuts the result: a channel going from 255 to 0 is 255 * 47 / 48 =
            // 249 at i = 1. At i = 48 the second picture is reached exactly.
            for (int shift : {0, 8, 16})
                out |= ((((t >> shift) & 0xFF) * i + ((f >> shift) & 0xFF) * (48 - i)) / 48) << shift;
            return Exact(out);
        }
        case 11:
        case 12:
            return ExpectClock(kind == 11, angles[frame], px, py);
        case 13:
        case 14:
        case 15:
        case 16: {
            const bool closing = kind == 13 || kind == 15;
            const bool vertical = kind <= 14;
            // Kinds 13 and 15 narrow a band of the first picture over the second; 14 and 16 widen
            // a band of the second over the first by running p backwards. At width 64 and p = 25,
            // d is 16 and the band covers columns 16 to 47.
            const int p = closing ? frame : 49 - frame;
            const float step = Single((vertical ? W : H) * 0.5 / 49);
            const int d = static_cast<int>(p * static_cast<double>(step));
            const int along = vertical ? x : y;
            const bool inBand = along >= d && along < (vertical ? W : H) - d;
            const SCanvasModel& band = closing ? F : T;
            const SCanvasModel& background = closing ? T : F;
            return Exact(inBand ? band.At(px, py) : background.At(px, py));
        }
        default:
            // Meant for kinds 17 to 20. Kind 3 would land here as well, so callers have to skip
            // it.
            return ExpectBox(kind, frame, x, y);
        }
    }

private:
    static SExpected Exact(DWORD colour) { return {colour, 0}; }

    RECT Box(int p) const
    {
        // Position and size are cut to int separately, so the box can be off centre by a pixel: at
        // width 65 and p = 25, left is 32 - 16 = 16 and the width 33, which puts 16 columns left
        // of the centre and 17 right of it.
        const float sw = Single(Single(W / 49.0) * 0.5);
        const float sh = Single(Single(H / 49.0) * 0.5);
        RECT box;
        box.left = W / 2 - static_cast<int>(p * static_cast<double>(sw));
        box.top = H / 2 - static_cast<int>(p * static_cast<double>(sh));
        box.right = box.left + static_cast<int>(2.0 * p * sw);
        box.bottom = box.top + static_cast<int>(2.0 * p * sh);
        return box;
    }

    std::optional<SExpected> ExpectBox(int kind, int frame, int x, int y) const
    {
        const bool forward = kind == 17 || kind == 19;
        const int p = forward ? frame : 49 - frame;
        const RECT box = Box(p);
        const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        const double px = x + 0.5;
        const double py = y + 0.5;
        if (kind == 17)
            return Exact(inside ? T.At(px, py) : F.At(px, py));
        if (kind == 18)
            return Exact(inside ? F.At(px, py) : T.At(px, py));
        const SCanvasModel& background = kind == 19 ? F : T;
        const SCanvasModel& boxed = kind == 19 ? T : F;
        // This return also protects the divisions below: a pixel inside the box means that its
        // width and height are not zero.
        if (!inside)
            return Exact(background.At(px, py));
        if (x < box.left + 2 || x >= box.right - 2 || y < box.top + 2 || y >= box.bottom - 2)
            return std::nullopt;
        // The whole boxed picture is scaled into the box; its colour there must be uniform.
        const double scaleX = static_cast<double>(W) / (box.right - box.left);
        const double scaleY = static_cast<double>(H) / (box.bottom - box.top);
        // The probe grows with the reduction: a box of half size has scale 2 and a reach of 5
        // source pixels, so samples near the black border are left out.
        const auto sample =
            boxed.Around((px - box.left) * scaleX, (py - box.top) * scaleY, 2.0 * std::max(scaleX, scaleY) + 1.0);
        if (!sample)
            return std::nullopt;
        double over;
        double under;
        if (kind == 19) {
            over = Single(p / 50.0);
            under = std::max(Single(1.0 - over), 0.5f);
        } else {
            over = Single(p / 50.0);
            under = Single(1.0 - over);
        }
        // Share of the box's colour when it is laid with opacity over on a background of opacity
        // under, divided by the combined opacity. Kind 19 at p = 25 has 0.5 for both, which gives
        // 0.5 / 0.75 = 2/3.
        const double weight = over / (over + under * (1.0 - over));
        return SExpected{MixRgb(background.At(px, py), *sample, weight), 3};
    }

    std::optional<SExpected> ExpectClock(bool clockwise, float angle, double px, double py) const
    {
        const DWORD from = F.At(px, py);
        const DWORD to = T.At(px, py);
        if (angle == 0.0f)
            return Exact(from);
        // The division is done in integers before the conversion: width 65 has its centre at 32,
        // not 32.5.
        const double cx = W / 2;
        const double cy = H / 2;
        const double radius = std::hypot(px - cx, py - cy);
        // Swapping the usual arguments makes 0 point straight up and lets angles grow clockwise,
        // so a point right of the centre is at 90 degrees.
        double theta = std::atan2(px - cx, cy - py) * 180.0 / 3.14159265358979;
        if (theta < 0)
            theta += 360.0;
        // Clockwise the sector is 0..angle; counter-clockwise it is (360 - angle)..360.
        const double edge = clockwise ? angle : Single(360.0 - angle);
        // Distance to a ray starting at the centre. From 90 degrees away the nearest point of the
        // ray is the centre itself, hence the radius.
        const auto distanceToRay = [&](double rayAngle) {
            double difference = std::fabs(theta - rayAngle);
            difference = std::min(difference, 360.0 - difference);
            return difference >= 90.0 ? radius : radius * std::sin(difference * 3.14159265358979 / 180.0);
        };
        if (radius < 2.0 || distanceToRay(0.0) < 2.0 || distanceToRay(edge) < 2.0)
            return std::nullopt;
        const bool swept = clockwise ? theta < edge : theta > edge;
        return Exact(swept ? to : from);
    }

    int W;
    int H;
    SCanvasModel F;
    SCanvasModel T;
    std::vector<float> angles;
};

class KindPixels : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override
    {
        const auto [width, height] = GetParam();
        from = folder.File(L"red.png");
        to = folder.File(L"blue.png");
        ASSERT_TRUE(transitiontest::WriteSolidPicture(from, width, height, kRed));
        ASSERT_TRUE(transitiontest::WriteSolidPicture(to, width, height, kBlue));
    }
    testsupport::ScratchFolder folder{L"kinds"};
    std::wstring from;
    std::wstring to;
};

TEST_P(KindPixels, FirstMiddleAndLastFramesFollowTheGeometry)
{
    const auto [width, height] = GetParam();
    const COracle oracle(width, height);
    for (int kind = 1; kind <= 20; ++kind) {
        if (kind == 3)
            continue; // random order: RandomBlocksTest
        SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << width << "x" << height);
        // Each kind gets a new sink, so the frame count and the indexes below belong to this kind
        // alone.
        CCaptureSink sink;
        ASSERT_TRUE(RenderTransition(width, height, from, to, kind, 1, sink));
        const int expectedFrames = oracle.FrameCount(kind);
        ASSERT_EQ(static_cast<int>(sink.frames.size()), expectedFrames);
        for (int n = 0; n < expectedFrames; ++n)
            ASSERT_EQ(sink.frames[n].fileIndex, oracle.FileIndex(kind, n));
        for (int frame : {0, expectedFrames / 2, expectedFrames - 1}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            const CCaptureSink::SFrame& got = sink.frames[frame];
            ASSERT_EQ(got.width, width);
            ASSERT_EQ(got.height, height);
            int checked = 0;
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const auto expected = oracle.Expect(kind, frame, x, y);
                    if (!expected)
                        continue;
                    ++checked;
                    const DWORD actual = got.At(x, y);
                    bool same = true;
                    // Only the three colour channels are compared; the top byte is ignored.
                    for (int shift : {0, 8, 16})
                        same = same &&
                               std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                                        static_cast<int>((expected->colour >> shift) & 0xFF)) <= expected->tolerance;
                    if (!same && ++wrong <= 3)
                        ADD_FAILURE() << "at " << x << "," << y << std::hex << " got " << actual << " expected "
                                      << expected->colour;
                }
            }
            EXPECT_EQ(wrong, 0);
            // Keeps the test from passing with hardly any pixel compared, should the model leave
            // out too many points.
            EXPECT_GE(checked, width * height / 2);
        }
    }
}

TEST_P(KindPixels, OneFrameAloneEqualsTheSameFrameInSequence)
{
    // What the preview and the look tool rely on: any frame can be drawn by itself.
    const auto [width, height] = GetParam();
    CFrameCanvas fromCanvas;
    CFrameCanvas toCanvas;
    ASSERT_TRUE(BuildPictureCanvas(from, width, height, fromCanvas));
    ASSERT_TRUE(BuildPictureCanvas(to, width, height, toCanvas));
    for (int kind = 1; kind <= 20; ++kind) {
        SCOPED_TRACE(kind);
        // Kind 3 can take part here, because both sides come from the same renderer and no model
        // is needed.
        const auto renderer = CreateTransitionKind(kind, fromCanvas, toCanvas, 50, 7);
        ASSERT_NE(renderer, nullptr);
        CFrameCanvas surface(width, height);
        CCaptureSink sink;
        RenderKindFrames(*renderer, surface, sink);
        ASSERT_EQ(static_cast<int>(sink.frames.size()), renderer->FrameCount());
        for (int frame : {0, renderer->FrameCount() / 2, renderer->FrameCount() - 1}) {
            // The sequence reuses one surface for its frames. A new canvas here exposes a kind
            // that builds on what the frame before left behind.
            CFrameCanvas alone(width, height);
            RenderKindFrame(*renderer, frame, alone);
            EXPECT_EQ(transitiontest::CanvasPixels(alone), sink.frames[frame].pixels) << "frame " << frame;
        }
    }
}

// The odd size makes the halves and the fitted rectangle uneven. Both widths exceed 60, so kind 8
// also shows the start of a second strip.
INSTANTIATE_TEST_SUITE_P(EvenAndOdd, KindPixels, testing::Values(std::make_pair(64, 36), std::make_pair(65, 37)));

} // namespace
