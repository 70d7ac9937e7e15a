// The frame files' JPEG encoder: files GDI+ reads back at their size, no worse than the frames GDI+
// itself wrote, and failures reported rather than half-written files.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvas.h"
#include "engine/canvas/JpegFileWriter.h"
#include "engine/canvas/JpegOutput.h"
#include "tests/support/TestFiles.h"

namespace {

// The tests write JPEGs into the scratch folder and judge them by decoding them again through
// GDI+, so the session has to live for the whole test body. Members are destroyed in reverse
// order: the folder goes first and GDI+ shuts down last.
class JpegFile : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"jpeg file"};
};

// Something like a photo with a caption: smooth gradients, fine noise and sharp text edges.
void DrawScene(CFrameCanvas& canvas)
{
    // A fixed seed gives the same noise on every run, so a quality figure that moves comes from
    // the encoder and not from the picture.
    uint32_t seed = 12345;
    for (int y = 0; y < canvas.Height(); ++y) {
        DWORD* row = canvas.Row(y);
        for (int x = 0; x < canvas.Width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            // The top four bits give 0 to 15, so the noise runs from -8 to 7. The low bits of such
            // a generator repeat after short periods and would draw visible patterns.
            const int noise = static_cast<int>(seed >> 28) - 8;
            // Noise can push a channel out of its byte: at x = 0 a noise of -8 makes red -8.
            // Unclamped, its sign bits would spill into the neighbouring channels when the pixel
            // is put together.
            auto clamp = [](int v) { return static_cast<DWORD>(v < 0 ? 0 : v > 255 ? 255 : v); };
            const DWORD r = clamp(x * 255 / canvas.Width() + noise);
            const DWORD g = clamp(y * 255 / canvas.Height() + noise);
            // A chessboard of cells 37 by 29 pixels, blue being 188 or 68 before the noise.
            // Neither side is a multiple of 8, so many cell edges fall inside JPEG's 8x8 blocks,
            // where they are hardest to encode.
            const DWORD b = clamp(128 + ((x / 37 + y / 29) % 2 ? 60 : -60) + noise);
            row[x] = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    }
    SetBkMode(canvas.DC(), TRANSPARENT);
    SetTextColor(canvas.DC(), RGB(255, 255, 255));
    // One caption every 40 rows from row 10 on: a canvas 37 high gets one, a canvas of one row
    // gets none. The last argument is the text's length in characters and must change with the
    // text.
    for (int y = 10; y < canvas.Height(); y += 40)
        TextOutW(canvas.DC(), 10, y, L"Holiday 2026 - the lake at dawn", 31);
    // GDI may batch the text calls. They must reach the bitmap's memory before anyone reads the
    // pixels directly.
    GdiFlush();
}

// The file decoded by GDI+ as 0x00RRGGBB rows; empty when it cannot be read.
std::vector<DWORD> DecodeWithGdiplus(const std::wstring& path, int* width, int* height)
{
    Gdiplus::Bitmap bitmap(path.c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return {};
    *width = static_cast<int>(bitmap.GetWidth());
    *height = static_cast<int>(bitmap.GetHeight());
    // The rows are packed with no padding, which matches the stride of width * 4 given to GDI+
    // below.
    std::vector<DWORD> pixels(static_cast<size_t>(*width) * *height);
    Gdiplus::BitmapData data{};
    data.Width = *width;
    data.Height = *height;
    data.Stride = *width * 4;
    data.PixelFormat = PixelFormat32bppRGB;
    data.Scan0 = pixels.data();
    Gdiplus::Rect all(0, 0, *width, *height);
    // With the user buffer flag GDI+ converts straight into the vector that Scan0 points to, so
    // the vector must keep its size until UnlockBits.
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppRGB,
                        &data) != Gdiplus::Ok)
        return {};
    bitmap.UnlockBits(&data);
    // The fourth byte of a 32bppRGB pixel has no defined value, so it is cleared to keep the
    // results comparable.
    for (auto& p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

// Peak signal-to-noise ratio over the three colours, in dB.
double Psnr(const CFrameCanvas& drawn, const std::vector<DWORD>& decoded)
{
    // Sums the squared error of each colour byte; the shift stops at 16, so alpha does not count.
    // If every channel were off by one, the mean would be 1 and the result about 48.1 dB.
    double sum = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        // One index serves both pictures, so they must have the same width and row order, and the
        // canvas at least as many pixels as the decoded one.
        const DWORD a = drawn.Bits()[i];
        const DWORD b = decoded[i];
        for (int shift = 0; shift <= 16; shift += 8) {
            const double d = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
            sum += d * d;
        }
    }
    // An empty picture would divide zero by zero. The callers assert that the decode gave pixels
    // before they come here.
    const double mse = sum / (decoded.size() * 3.0);
    // Identical pictures have no error to divide by; 99 dB is a finite figure for them that still
    // compares as better than a lossy result.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct SFrameSize {
    int width;
    int height;
};

class JpegFileSizes : public JpegFile, public testing::WithParamInterface<SFrameSize> {};

TEST_P(JpegFileSizes, ReadsBackAtItsSizeAndNoWorseThanGdiplus)
{
    const auto size = GetParam();
    CFrameCanvas canvas(size.width, size.height);
    ASSERT_TRUE(canvas.IsValid());
    DrawScene(canvas);
    const std::wstring ours = folder.File(L"ours.jpg");
    const std::wstring before = folder.File(L"gdiplus.jpg");
    ASSERT_TRUE(SaveCanvasAsJpeg(canvas, ours));
    CLSID encoder;
    ASSERT_TRUE(GetJpegEncoderClsid(&encoder));
    // The reference file comes from the same canvas, so the bar to reach follows the scene instead
    // of being a number fixed by hand.
    ASSERT_TRUE(SaveCanvasWithEncoder(canvas, before, encoder));

    int w = 0, h = 0;
    const auto ourPixels = DecodeWithGdiplus(ours, &w, &h);
    ASSERT_FALSE(ourPixels.empty());
    EXPECT_EQ(w, size.width);
    EXPECT_EQ(h, size.height);
    // This overwrites w and h, so the size checks of our own file have to stand before it.
    const auto beforePixels = DecodeWithGdiplus(before, &w, &h);
    ASSERT_FALSE(beforePixels.empty());
    const double ourPsnr = Psnr(canvas, ourPixels);
    const double beforePsnr = Psnr(canvas, beforePixels);
    EXPECT_GE(ourPsnr, beforePsnr) << size.width << "x" << size.height;
    // The absolute floor catches the case where both files are poor and the comparison alone would
    // still pass.
    EXPECT_GT(ourPsnr, 25.0) << size.width << "x" << size.height;
}

// 65x37 leaves partly filled blocks at the right and lower edges (65 = 8 * 8 + 1, 37 = 4 * 8 + 5),
// and 1x1 is a single block that is nearly all padding.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegFileSizes,
                         testing::Values(SFrameSize{1280, 720}, SFrameSize{65, 37}, SFrameSize{1, 1},
                                         SFrameSize{720, 1280}));

TEST_F(JpegFile, ThePixelsAreReadAsBlueGreenRed)
{
    // A byte order mix-up would turn red into blue and still give a valid file.
    CFrameCanvas canvas(64, 32);
    // Red is 0xE0 and the other two are 0x10. With the bytes swapped, red would come back near
    // 0x10 and blue near 0xE0, failing both limits, which otherwise leave room for the coding
    // loss.
    canvas.Fill(0xFFE01010);
    const std::wstring path = folder.File(L"red.jpg");
    ASSERT_TRUE(SaveCanvasAsJpeg(canvas, path));
    int w = 0, h = 0;
    const auto pixels = DecodeWithGdiplus(path, &w, &h);
    ASSERT_FALSE(pixels.empty());
    const DWORD centre = pixels[static_cast<size_t>(16) * w + 32];
    EXPECT_GT((centre >> 16) & 0xFF, 0xC0u);
    EXPECT_LT(centre & 0xFF, 0x40u);
}

TEST_F(JpegFile, RowsAreTakenAtTheirStride)
{
    // Rows wider than the picture: only the first columns of each are encoded.
    constexpr int kWidth = 16, kHeight = 16, kStride = 32;
    // The padding is pure blue and the picture pure green. An encoder that took the width for the
    // stride would read its second row from the padding and bring blue into the result.
    std::vector<uint32_t> pixels(kStride * kHeight, 0xFF0000FF);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kStride + x] = 0xFF00FF00;
    std::vector<uint8_t> jpeg;
    // The stride is given in bytes: 32 pixels make 128, while the 16 encoded ones take 64.
    ASSERT_TRUE(EncodeJpeg(pixels.data(), kWidth, kHeight, kStride * 4, kFrameJpegQuality, jpeg));
    const std::wstring path = folder.File(L"stride.jpg");
    ASSERT_TRUE(WriteFileBytes(path, jpeg));
    int w = 0, h = 0;
    const auto decoded = DecodeWithGdiplus(path, &w, &h);
    // Besides the size, this stops the loop below from passing over an empty vector when the file
    // could not be read.
    ASSERT_EQ(decoded.size(), static_cast<size_t>(kWidth * kHeight));
    for (DWORD p : decoded) {
        EXPECT_GT((p >> 8) & 0xFF, 0xC0u);
        EXPECT_LT(p & 0xFF, 0x40u);
    }
}

TEST_F(JpegFile, RefusedInputWritesNothing)
{
    std::vector<uint32_t> pixel(4, 0xFF808080);
    // The buffer starts with old bytes to show that a refusal clears it, so a caller who overlooks
    // the result has nothing stale to write.
    std::vector<uint8_t> jpeg{1, 2, 3};
    struct SCase {
        const uint32_t* pixels;
        int width, height, stride;
    };
    // In order: no pixels, no width, a negative height, a stride of 4 where two pixels need 8, and
    // a width above the 65535 that a JPEG header can hold. The last one must be refused before any
    // row is read, as only four pixels exist.
    const SCase cases[] = {{nullptr, 1, 1, 4},
                           {pixel.data(), 0, 1, 4},
                           {pixel.data(), 1, -1, 4},
                           {pixel.data(), 2, 2, 4},
                           {pixel.data(), 70000, 1, 280000}};
    for (const auto& c : cases) {
        EXPECT_FALSE(EncodeJpeg(c.pixels, c.width, c.height, c.stride, kFrameJpegQuality, jpeg)) << c.width;
        EXPECT_TRUE(jpeg.empty());
    }
    CFrameCanvas empty;
    EXPECT_FALSE(SaveCanvasAsJpeg(empty, folder.File(L"empty.jpg")));
    EXPECT_FALSE(testsupport::FileExists(folder.File(L"empty.jpg")));
    CFrameCanvas canvas(8, 8);
    // The canvas is valid here and only the folder is missing, so the failure has to come from
    // writing the file.
    EXPECT_FALSE(SaveCanvasAsJpeg(canvas, folder.File(L"not-there\\frame.jpg")));
}

TEST_F(JpegFile, AFrameLargerThanTheFirstBlockIsWrittenWhole)
{
    // Noise does not compress: the file outgrows the destination's first block.
    CFrameCanvas canvas(1280, 720);
    uint32_t seed = 7;
    for (size_t i = 0; i < canvas.PixelCount(); ++i) {
        seed = seed * 1664525 + 1013904223;
        // 24 pseudo-random bits fill the three colours, and alpha is set to opaque.
        canvas.Bits()[i] = 0xFF000000 | (seed >> 8);
    }
    const std::wstring path = folder.File(L"noise.jpg");
    ASSERT_TRUE(SaveCanvasAsJpeg(canvas, path));
    // Checks the test's own premise: were the file 256 KiB or smaller, the growth would not have
    // been exercised.
    EXPECT_GT(testsupport::ReadBytes(path).size(), 256u * 1024u);
    int w = 0, h = 0;
    EXPECT_FALSE(DecodeWithGdiplus(path, &w, &h).empty());
    EXPECT_EQ(w, 1280);
}

} // namespace
