// What a viewer sees of clips in a production: the frames a transition shows of a clip are fitted as
// the clip is, every transition ends on the real frames beside it, and one colour range throughout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/StringConv.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace production_test;

namespace {

constexpr int kFramesWidth = 128;
constexpr int kFramesHeight = 72;

int Red(DWORD c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
int Green(DWORD c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(DWORD c)
{
    return static_cast<int>(c & 0xFF);
}
int Brightest(DWORD c)
{
    return std::max({Red(c), Green(c), Blue(c)});
}

class ProductionFrames : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\sox.exe"));
    }

    std::wstring Make(const wchar_t* name, const std::wstring& arguments)
    {
        const std::wstring path = m_folder.File(name);
        return MakeMedia(arguments, path) ? path : std::wstring();
    }

    // A whole production into a built-in MP4 of the small frame.
    static void ProduceMp4(const std::vector<SC_Slide_Item>& slides, const std::wstring& output)
    {
        RecordingSink sink;
        const RunOutcome outcome =
            Produce(slides, Codec(L"h264", L"aac", L"mp4", kFramesWidth, kFramesHeight, output), {}, sink);
        ASSERT_TRUE(outcome.ended);
        ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    }

    testsupport::ScratchFolder m_folder{L"clip frames \u00e9 100%"};
};

// Black pictures between lime clips of every shape: wherever a transition shows a clip's frame,
// the clip's bars stay black, and where the clip's picture is, lime rises or falls with the
// transition. A stretched frame would put lime into the bars.
TEST_F(ProductionFrames, TransitionsShowEachClipFittedAsItPlays)
{
    const std::wstring black = Make(L"black.jpg", L"-f lavfi -i color=c=black:s=320x180 -frames:v 1");
    const auto clip = [&](const wchar_t* name, const wchar_t* size, const wchar_t* extra) {
        return Make(name, std::wstring(L"-f lavfi -i color=c=lime:s=") + size +
                              L":r=25:d=1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p " + extra);
    };
    const std::wstring portrait = clip(L"portrait.mp4", L"90x160", L"");
    const std::wstring square = clip(L"square.mp4", L"100x100", L"");
    const std::wstring fourThree = clip(L"four three.mp4", L"160x120", L"");
    // Stored wide, shown upright by its rotation: a portrait clip as phones write it (the encoder
    // writes the rotation only on a copy).
    const std::wstring wide = clip(L"wide.mp4", L"160x90", L"");
    const std::wstring turned =
        Make(L"turned.mp4", L"-i " + testsupport::QuoteArgument(wide) + L" -c copy -metadata:s:v:0 rotate=90");
    ASSERT_FALSE(black.empty() || portrait.empty() || square.empty() || fourThree.empty() || turned.empty());

    // Pictures 1 s, clips 1 s, transitions 1.92 s (cross-fades, kind 10). The portrait clip has no
    // transition of its own: the one into it still ends on its first frame.
    const std::vector<SC_Slide_Item> slides = {
        Slide(SlideTypePicture, black, 1000, 10), // 0-1, fade 1-2.92
        Slide(SlideTypeVideo, portrait, 0, 0),    // 2.92-3.92
        Slide(SlideTypePicture, black, 1000, 10), // 3.92-4.92, fade 4.92-6.84
        Slide(SlideTypeVideo, square, 0, 10),     // 6.84-7.84, fade 7.84-9.76
        Slide(SlideTypePicture, black, 1000, 10), // 9.76-10.76, fade 10.76-12.68
        Slide(SlideTypeVideo, fourThree, 0, 10),  // 12.68-13.68, fade 13.68-15.6
        Slide(SlideTypePicture, black, 1000, 10), // 15.6-16.6, fade 16.6-18.52
        Slide(SlideTypeVideo, turned, 0, 10),     // 18.52-19.52, fade 19.52-21.44
        Slide(SlideTypePicture, black, 1000, 0),  // 21.44-22.44
    };
    const std::wstring output = m_folder.File(L"clips in transitions.mp4");
    ASSERT_NO_FATAL_FAILURE(ProduceMp4(slides, output));

    // Where the clip's picture and its bars are in the 128 x 72 frame, with a few pixels' margin.
    struct Shape {
        const char* name;
        int barX;    // inside the left bar (the right one is mirrored)
        int insideX; // inside the fitted picture, near its left edge
    };
    const Shape portraitShape{"portrait", 26, 52};
    const Shape squareShape{"square", 12, 38};
    const Shape fourThreeShape{"4:3", 6, 24};
    struct Case {
        double seconds; // three quarters into a fade towards a clip, a quarter into one away from it
        Shape shape;
    } cases[] = {
        {2.44, portraitShape},   {6.36, squareShape},    {8.32, squareShape},   {12.2, fourThreeShape},
        {14.16, fourThreeShape}, {18.04, portraitShape}, {20.0, portraitShape},
    };
    for (const Case& c : cases) {
        std::vector<DWORD> pixels;
        ASSERT_TRUE(ReadVideoFramePixels(output, c.seconds, kFramesWidth, kFramesHeight, &pixels)) << c.seconds;
        const auto at = [&](int x) { return pixels[static_cast<size_t>(kFramesHeight / 2) * kFramesWidth + x]; };
        for (int x : {c.shape.barX, kFramesWidth - 1 - c.shape.barX})
            EXPECT_LT(Brightest(at(x)), 24)
                << c.shape.name << " bar at x " << x << ", " << c.seconds << " s: " << std::hex << at(x);
        for (int x : {c.shape.insideX, kFramesWidth / 2, kFramesWidth - 1 - c.shape.insideX}) {
            const DWORD colour = at(x);
            EXPECT_GT(Green(colour), 120)
                << c.shape.name << " picture at x " << x << ", " << c.seconds << " s: " << std::hex << colour;
            EXPECT_LT(Red(colour), 60) << c.shape.name << " at x " << x << ", " << c.seconds << " s";
            EXPECT_LT(Blue(colour), 60) << c.shape.name << " at x " << x << ", " << c.seconds << " s";
        }
    }
}

// Patches of black, white, mid-grey and saturated red, green and blue, in a picture and in a
// camera's BT.709 clip, at an HD and an SD size: the video is limited range (players that ignore
// the range flag show it right), tagged with the matrix players take for its size and converted
// with it, so that decoded as tagged every patch is within 4 of its own value, beside black bars
// within 4 of 0. A clip kept in its own matrix, or frames left in the JPEG's, shift the colours.
TEST_F(ProductionFrames, PicturesAndClipsKeepTheirColoursInLimitedRangeWithTheSizesMatrix)
{
    // Six patches side by side, the picture 4:3 so that the frame has bars on both sides.
    const std::wstring patches = L"drawbox=x=0:y=0:w=40:h=240:c=black:t=fill,"
                                 L"drawbox=x=40:y=0:w=40:h=240:c=white:t=fill,"
                                 L"drawbox=x=80:y=0:w=40:h=240:c=0x808080:t=fill,"
                                 L"drawbox=x=120:y=0:w=40:h=240:c=0xFF0000:t=fill,"
                                 L"drawbox=x=160:y=0:w=40:h=240:c=0x00FF00:t=fill,"
                                 L"drawbox=x=200:y=0:w=40:h=240:c=0x0000FF:t=fill,"
                                 L"drawbox=x=240:y=0:w=80:h=240:c=0x404040:t=fill";
    const std::wstring picture =
        Make(L"patches.png", L"-f lavfi -i color=c=black:s=320x240," + patches + L" -frames:v 1");
    const std::wstring clip =
        Make(L"patches 709.mp4", L"-f lavfi -i color=c=black:s=320x240:r=25:d=1," + patches +
                                     L",scale=out_color_matrix=bt709:out_range=tv:flags=bilinear+accurate_rnd,"
                                     L"format=yuv420p -c:v libx264 -preset ultrafast -qp 0 -colorspace bt709 "
                                     L"-color_primaries bt709 -color_trc bt709 -color_range tv");
    ASSERT_FALSE(picture.empty() || clip.empty());
    // The clip's own colours, decoded as tagged: its making rounds them a little.
    std::vector<DWORD> own;
    ASSERT_TRUE(ReadVideoFramePixels(clip, 0.5, 320, 240, &own));
    struct Size {
        int width, height;
        const char* matrix;
    } sizes[] = {{1280, 720, "bt709"}, {640, 360, "smpte170m"}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // Picture 0-1 s, clip 1-2 s.
        const std::vector<SC_Slide_Item> slides = {Slide(SlideTypePicture, picture, 1000, 0),
                                                   Slide(SlideTypeVideo, clip, 0, 0)};
        const std::wstring output = m_folder.File(L"colours " + std::to_wstring(size.width) + L".mp4");
        RecordingSink sink;
        const RunOutcome outcome =
            Produce(slides, Codec(L"h264", L"aac", L"mp4", size.width, size.height, output), {}, sink);
        ASSERT_TRUE(outcome.ended);
        ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);

        const auto stream = ProbeStream(output, "v:0");
        EXPECT_EQ("yuv420p", stream.at("pix_fmt"));
        EXPECT_EQ("tv", stream.at("color_range"));
        EXPECT_EQ(size.matrix, stream.at("color_space"));
        EXPECT_EQ(std::string(size.matrix), stream.at("color_primaries"));
        EXPECT_EQ(std::string(size.matrix), stream.at("color_transfer"));

        // The picture is fitted to the frame's height: 4/3 of it wide, centred; each patch is an
        // eighth of that.
        const int pictureWidth = size.height * 4 / 3;
        const int left = (size.width - pictureWidth) / 2;
        const int patch = pictureWidth / 8;
        const struct Patch {
            const char* name;
            int r, g, b;
        } expected[] = {{"black", 0, 0, 0}, {"white", 255, 255, 255}, {"grey", 128, 128, 128},
                        {"red", 255, 0, 0}, {"green", 0, 255, 0},     {"blue", 0, 0, 255}};
        for (double seconds : {0.5, 1.5}) {
            std::vector<DWORD> pixels;
            ASSERT_TRUE(ReadVideoFramePixels(output, seconds, size.width, size.height, &pixels)) << seconds;
            const auto at = [&](int x) { return pixels[static_cast<size_t>(size.height / 2) * size.width + x]; };
            for (int x : {left / 2, size.width - 1 - left / 2})
                EXPECT_LE(Brightest(at(x)), 4) << "bar at x " << x << ", " << seconds << " s: " << std::hex << at(x);
            for (int i = 0; i < 6; ++i) {
                const DWORD c = at(left + patch * i + patch / 2);
                const DWORD clipOwn = own[120 * 320 + 40 * i + 20];
                const int r = seconds < 1.0 ? expected[i].r : Red(clipOwn);
                const int g = seconds < 1.0 ? expected[i].g : Green(clipOwn);
                const int b = seconds < 1.0 ? expected[i].b : Blue(clipOwn);
                EXPECT_LE(std::abs(Red(c) - r), 4) << expected[i].name << " at " << seconds << " s: " << std::hex << c;
                EXPECT_LE(std::abs(Green(c) - g), 4)
                    << expected[i].name << " at " << seconds << " s: " << std::hex << c;
                EXPECT_LE(std::abs(Blue(c) - b), 4) << expected[i].name << " at " << seconds << " s: " << std::hex << c;
            }
        }
    }
}

} // namespace
