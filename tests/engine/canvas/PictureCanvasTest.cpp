// Picture canvases: JPEG photos decoded at the reduced size their place in the frame needs land on the
// pixels the whole decode gives, and one production decodes each picture once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "common/GdiplusSession.h"
#include "common/PictureFile.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/canvas/JpegPictureDecode.h"
#include "engine/canvas/PictureCanvasCache.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"

namespace {

// A stored picture size, the size it has to cover, and the expected divisor: 1, 2, 4 or 8.
struct SScaleCase {
    SIZE stored;
    SIZE cover;
    int denominator;
};

TEST(JpegScale, TheSmallestDecodeThatStillCovers)
{
    // The expected divisor is the largest whose result, rounded up, is not smaller than the place
    // in either direction. For 501x375 an eighth of 4000x3000 is 500 wide, one pixel short, so a
    // quarter is taken; 4001 / 8 rounds up to 501 and just fits.
    const SScaleCase cases[] = {
        {{4000, 3000}, {960, 720}, 4},                                 // 1000x750
        {{4000, 3000}, {1280, 960}, 2},                                // 1/4 would be 1000 wide
        {{4000, 3000}, {500, 375}, 8},                                 // 500x375 exactly
        {{4001, 3001}, {501, 376}, 8},                                 // rounded up: 501x376
        {{4000, 3000}, {501, 375}, 4},  {{800, 600}, {960, 720}, 1},   // smaller than its place: decoded whole
        {{640, 480}, {640, 480}, 1},    {{3000, 4000}, {540, 720}, 4}, // portrait
        {{100000, 10}, {1280, 1}, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegScaleDenominator(c.stored, c.cover), c.denominator)
            << c.stored.cx << "x" << c.stored.cy << " for " << c.cover.cx << "x" << c.cover.cy;
}

class PictureCanvas : public testing::Test {
protected:
    // A photo-like scene: gradients, a bright square and a dark bar, saved by the frame encoder.
    std::wstring WriteScene(const wchar_t* name, int width, int height)
    {
        CFrameCanvas scene(width, height);
        for (int y = 0; y < height; ++y) {
            DWORD* row = scene.Row(y);
            for (int x = 0; x < width; ++x) {
                const DWORD r = static_cast<DWORD>(x * 255 / width);
                const DWORD g = static_cast<DWORD>(y * 255 / height);
                // The square and the bar change blue alone and do not overlap, as one ends at half
                // the height and the other starts below three quarters. They put hard edges on the
                // smooth slopes, where two ways of scaling differ most.
                DWORD b = 90;
                if (x > width / 4 && x < width / 2 && y > height / 4 && y < height / 2)
                    b = 250;
                if (y > height * 3 / 4 && y < height * 4 / 5)
                    b = 0;
                row[x] = 0xFF000000 | (r << 16) | (g << 8) | b;
            }
        }
        const std::wstring path = folder.File(name);
        // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that
        // returns a value. The path comes back even when saving failed.
        EXPECT_TRUE(SaveCanvasAsJpeg(scene, path));
        return path;
    }

    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"picture canvas"};
};

TEST_F(PictureCanvas, AReducedDecodeCoversItsPlace)
{
    const std::wstring path = WriteScene(L"large.jpg", 2000, 1500);
    SIZE seen{};
    // The decoder tells the stored size to this callback and decodes at the divisor it returns.
    // Should it never be called, seen stays 0x0 and the checks below fail.
    const auto picture = DecodeJpegScaled(path, [&](SIZE stored) {
        seen = stored;
        return 4;
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(seen.cx, 2000);
    EXPECT_EQ(seen.cy, 1500);
    EXPECT_EQ(picture->GetWidth(), 500u);
    EXPECT_EQ(picture->GetHeight(), 375u);
}

TEST_F(PictureCanvas, NoJpegIsLeftToGdiplus)
{
    const std::wstring png = folder.File(L"picture.png");
    ASSERT_TRUE(testsupport::WriteSamplePicture(png, L"image/png", 64, 48));
    // A null result means that this decoder does not take the file. A PNG and a missing file give
    // the same answer.
    EXPECT_EQ(DecodeJpegScaled(png, [](SIZE) { return 1; }), nullptr);
    EXPECT_EQ(DecodeJpegScaled(folder.File(L"missing.jpg"), [](SIZE) { return 1; }), nullptr);
    // A cut JPEG is an error, not a crash.
    const std::wstring whole = WriteScene(L"whole.jpg", 320, 240);
    const std::string bytes = testsupport::ReadBytes(whole);
    const std::wstring cut = folder.File(L"cut.jpg");
    // The file still begins as a JPEG but breaks off after 200 bytes, so the decoder has to give
    // up part way.
    ASSERT_TRUE(testsupport::WriteBytes(cut, bytes.substr(0, 200)));
    EXPECT_EQ(DecodeJpegScaled(cut, [](SIZE) { return 1; }), nullptr);
    // The PNG still makes its canvas, through GDI+.
    CFrameCanvas canvas;
    ASSERT_TRUE(BuildPictureCanvas(png, 128, 72, canvas));
    // 64x48 fitted into 128x72 becomes 96x72, so the centre of the frame lies well inside the
    // picture and away from the black sides.
    EXPECT_EQ(canvas.Pixel(64, 36), 0x2878C8u);
}

struct SCanvasCase {
    int pictureWidth;
    int pictureHeight;
    int frameWidth;
    int frameHeight;
};

class PictureCanvasSizes : public PictureCanvas, public testing::WithParamInterface<SCanvasCase> {};

TEST_P(PictureCanvasSizes, TheSamePixelsAsTheWholeDecode)
{
    const auto c = GetParam();
    const std::wstring path = WriteScene(L"scene.jpg", c.pictureWidth, c.pictureHeight);
    CFrameCanvas reduced;
    ASSERT_TRUE(BuildPictureCanvas(path, c.frameWidth, c.frameHeight, reduced));
    // The whole picture decoded by GDI+ and fitted, as every canvas was made before.
    CFrameCanvas whole(c.frameWidth, c.frameHeight);
    const auto picture = LoadPictureFile(path);
    ASSERT_NE(picture, nullptr);
    DrawPictureFitted(*picture, whole);

    // The picture's place in the frame. 2000x1500 in 320x180 takes 240x180, which leaves 80
    // columns that must stay black.
    const RECT fitted =
        FitPictureToFrame(RECT{0, 0, c.frameWidth, c.frameHeight}, RECT{0, 0, c.pictureWidth, c.pictureHeight});
    long long sum = 0;
    int worst = 0;
    for (int y = 0; y < c.frameHeight; ++y) {
        for (int x = 0; x < c.frameWidth; ++x) {
            const DWORD a = reduced.Pixel(x, y);
            const DWORD b = whole.Pixel(x, y);
            const bool inside = x >= fitted.left && x < fitted.right && y >= fitted.top && y < fitted.bottom;
            if (!inside) {
                // The bars are checked for exact black and then left out of the sums, as their
                // zero differences would pull the mean down and hide a bad picture. ASSERT ends
                // the test at the first stray pixel.
                ASSERT_EQ(a, 0u) << "outside the picture at " << x << "," << y;
                continue;
            }
            for (int shift : {0, 8, 16}) {
                // Both bytes become signed before the subtraction; with DWORD a difference of -1
                // would wrap to a huge number.
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                sum += d;
                worst = std::max(worst, d);
            }
        }
    }
    // The mean runs over the fitted area only: 240x180 pixels of three colours are 129600 values,
    // so the sum must stay below 194400.
    const double pixels = static_cast<double>(fitted.right - fitted.left) * (fitted.bottom - fitted.top);
    EXPECT_LT(sum / (pixels * 3), 1.5) << "mean difference";
    EXPECT_LT(worst, 64) << "largest difference, at a sharp edge";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureCanvasSizes,
                         testing::Values(SCanvasCase{2000, 1500, 320, 180}, // 1/4, pillar-boxed
                                         SCanvasCase{1500, 2000, 320, 180}, // portrait, 1/8
                                         SCanvasCase{1601, 601, 320, 180},  // odd size, letter-boxed
                                         SCanvasCase{400, 300, 640, 360},   // enlarged: whole decode
                                         SCanvasCase{1280, 720, 1280, 720}));

TEST_F(PictureCanvas, EachPictureIsDecodedOnceForAllItsUsers)
{
    const std::wstring first = WriteScene(L"first.jpg", 800, 600);
    const std::wstring second = WriteScene(L"second.jpg", 600, 800);
    CPictureCanvasCache cache(160, 90);
    CFrameCanvas direct;
    // Built without the cache, this is the reference that each copy from the cache must match byte
    // for byte.
    ASSERT_TRUE(BuildPictureCanvas(first, 160, 90, direct));
    // Its clip and the transitions on both sides ask at the same time.
    std::vector<std::thread> users;
    std::vector<CFrameCanvas> canvases(3);
    // Both vectors have their full size before the first thread starts, so each thread writes an
    // element of its own and nothing moves. The flags are int because vector<bool> packs its
    // elements into shared words, and neighbouring writes would race.
    std::vector<int> loaded(3, 0);
    // i is captured by value, since the loop changes it while the thread runs. The rest can be
    // captured by reference because all threads are joined before those objects go.
    for (int i = 0; i < 3; ++i)
        users.emplace_back([&, i] { loaded[i] = cache.Fill(first, canvases[i]) ? 1 : 0; });
    // Joining comes before any result is read, and a thread destroyed while still joinable would
    // end the whole program.
    for (auto& user : users)
        user.join();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded[i], 1);
        ASSERT_TRUE(canvases[i].IsValid());
        EXPECT_EQ(std::memcmp(canvases[i].Bits(), direct.Bits(), direct.PixelCount() * 4), 0) << i;
    }
    // One decode for three users: a caller that comes while the picture is being decoded must wait
    // for it and not start another.
    EXPECT_EQ(cache.DecodeCount(), 1);
    CFrameCanvas other;
    EXPECT_TRUE(cache.Fill(second, other));
    EXPECT_EQ(cache.DecodeCount(), 2);
    // A copy drawn on does not change what the next user gets.
    canvases[0].Fill(0xFFFFFFFF);
    CFrameCanvas again;
    EXPECT_TRUE(cache.Fill(first, again));
    EXPECT_EQ(cache.DecodeCount(), 2);
    EXPECT_EQ(std::memcmp(again.Bits(), direct.Bits(), direct.PixelCount() * 4), 0);
}

TEST_F(PictureCanvas, OnlyTheLatestAreKeptAndAMissingPictureIsBlack)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(WriteScene((L"p" + std::to_wstring(i) + L".jpg").c_str(), 64, 48));
    // The third argument limits the cache to two pictures, one fewer than are asked for below.
    CPictureCanvasCache cache(32, 18, 2);
    CFrameCanvas canvas;
    for (const auto& path : paths)
        EXPECT_TRUE(cache.Fill(path, canvas));
    // Three different pictures cost three decodes. With room for two, p0 has left by the time p2
    // is in.
    EXPECT_EQ(cache.DecodeCount(), 3);
    EXPECT_TRUE(cache.Fill(paths[2], canvas)); // kept
    EXPECT_EQ(cache.DecodeCount(), 3);
    EXPECT_TRUE(cache.Fill(paths[0], canvas)); // let go: decoded again
    EXPECT_EQ(cache.DecodeCount(), 4);

    // The canvas still shows p0 from the call before. A failed fill must report false and also
    // replace that picture with a valid black frame.
    EXPECT_FALSE(cache.Fill(folder.File(L"missing.jpg"), canvas));
    ASSERT_TRUE(canvas.IsValid());
    EXPECT_EQ(canvas.Pixel(16, 9), 0u);
}

} // namespace
