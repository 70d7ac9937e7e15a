// The still pictures' lossless JPEG: the encoder reads back every pixel as it was drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/canvas/JpegFileWriter.h"
#include "engine/canvas/LosslessJpeg.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

// One picture to encode, given as a function of the coordinates. The name becomes part of the
// test's name, so it must be unique in the table and hold only letters and digits.
struct SPattern {
    const char* name;
    int width;
    int height;
    uint32_t (*pixel)(int x, int y);
};

uint32_t Noise(int x, int y)
{
    uint32_t s = static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663);
    s = s * 1664525 + 1013904223;
    return 0xFF000000 | (s >> 8); // every value of every channel, neighbours far apart
}

uint32_t Gradient(int x, int y)
{
    // Each channel climbs by one and wraps at 256. Between x = 255 and 256 red drops from 255 to
    // 0, the largest step a channel can make, in the middle of an otherwise smooth slope.
    return 0xFF000000 | static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF));
}

uint32_t BlackBarsAndWhite(int x, int y)
{
    // At width 33 the bars are columns 0 to 4 and 28 to 32. They give long runs of equal pixels,
    // while the rows between them alternate and make red jump over its full range from one row to
    // the next.
    return x < 5 || x > 27 ? 0xFF000000 : (y % 2 ? 0xFFFFFFFF : 0xFF00FF80);
}

class LosslessJpeg : public testing::TestWithParam<SPattern> {};

TEST_P(LosslessJpeg, TheEncoderDecodesEveryPixelAsDrawn)
{
    // The decoding is done by an outside program. Where it is missing the test fails rather than
    // being skipped.
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    const SPattern& p = GetParam();
    std::vector<uint32_t> pixels(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            pixels[static_cast<size_t>(y) * p.width + x] = p.pixel(x, y) | 0x12000000; // alpha is not read
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeLosslessJpeg(pixels.data(), p.width, p.height, p.width * 4, jpeg));
    testsupport::ScratchFolder folder(L"lossless jpeg");
    const std::wstring file = folder.File(L"still.jpg");
    const std::wstring raw = folder.File(L"still.rgb");
    ASSERT_TRUE(WriteFileBytes(file, jpeg));
    // rgb24 raw output is bare red, green and blue bytes, with no header or row padding, so 67x41
    // pixels must give 8241 bytes. -nostdin keeps the program from waiting on the console.
    const testsupport::ProgramRun decoded = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -i " + testsupport::QuoteArgument(file) +
                                    L" -f rawvideo -pix_fmt rgb24 " + testsupport::QuoteArgument(raw));
    ASSERT_TRUE(decoded.started && decoded.exitCode == 0) << decoded.output;
    const std::string rgb = testsupport::ReadBytes(raw);
    ASSERT_EQ(rgb.size(), pixels.size() * 3);
    size_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t expected = pixels[i] & 0x00FFFFFF;
        // The cast to uint8_t comes first because char may be signed: a byte of 0x80 would
        // otherwise widen to 0xFFFFFF80 and spoil the channels above it.
        const uint32_t got = static_cast<uint32_t>(static_cast<uint8_t>(rgb[i * 3])) << 16 |
                             static_cast<uint32_t>(static_cast<uint8_t>(rgb[i * 3 + 1])) << 8 |
                             static_cast<uint8_t>(rgb[i * 3 + 2]);
        // Wrong pixels are counted and reported once, since a broken encoder could otherwise print
        // thousands of failures.
        wrong += got != expected;
    }
    EXPECT_EQ(wrong, 0u) << "pixels that changed of " << pixels.size();
}

// Lossless JPEG predicts a pixel from its left and upper neighbours, and the single pixel has
// neither. The gradient is larger than 256 both ways so that each channel wraps.
INSTANTIATE_TEST_SUITE_P(Table, LosslessJpeg,
                         testing::Values(SPattern{"Noise", 67, 41, Noise}, SPattern{"Gradient", 300, 260, Gradient},
                                         SPattern{"BlackBars", 33, 7, BlackBarsAndWhite},
                                         SPattern{"OnePixel", 1, 1, Noise}),
                         [](const testing::TestParamInfo<SPattern>& info) { return std::string(info.param.name); });

TEST(LosslessJpegSizes, BadSizesAreRefused)
{
    // The calls below each break one rule and keep the others: a stride of 8 fits rows of two
    // pixels, so in the first and last call only the width or the null pointer can be the reason.
    std::vector<uint32_t> pixels(4, 0xFF000000);
    std::vector<uint8_t> jpeg{1, 2, 3};
    EXPECT_FALSE(EncodeLosslessJpeg(pixels.data(), 0, 2, 8, jpeg));
    EXPECT_TRUE(jpeg.empty());
    EXPECT_FALSE(EncodeLosslessJpeg(pixels.data(), 2, 2, 4, jpeg)); // a row is longer than the stride
    EXPECT_FALSE(EncodeLosslessJpeg(nullptr, 2, 2, 8, jpeg));
}

} // namespace
