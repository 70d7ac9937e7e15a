// A title's own words inside the frame: a text that would cross an edge at the user's size is
// moved in, and made smaller only when it is wider than the frame; the one-off drawing (the title
// card and the editor's still), the kept renderer (the preview and the video's frames) and the
// measured box (the editor's selection) agree.
#include "engine/titles/TitleRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/GdiplusSession.h"
#include "engine/titles/TitleFrameRenderer.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

TEST(TitleTextFit, MovedInFromTheEdgeItWouldCrossSmallerOnlyWhenWiderThanTheFrame)
{
    struct Case {
        const char* name;
        int style;
        float x, y, tw, th;
        STitleTextFit expected;
    } cases[] = {
        {"fits: stays", 0, 100, 50, 300, 40, {100, 50, 1.0f}},
        {"past the right edge", 7, 700, 270, 640, 50, {640, 270, 1.0f}},
        {"past the bottom", 2, 100, 700, 300, 50, {100, 670, 1.0f}},
        {"left of the frame", 6, -30, -10, 300, 50, {0, 0, 1.0f}},
        {"wider than the frame", 0, 120, 170, 2560, 100, {0, 170, 0.5f}},
        {"wider and low", 4, 120, 700, 2560, 100, {0, 670, 0.5f}},
        {"scrolling down: only its width", 9, 300, 900, 2560, 100, {300, 900, 0.5f}},
        {"scrolling across: only its height", 11, 1500, 700, 2560, 100, {1500, 620, 1.0f}},
    };
    for (const Case& c : cases) {
        const STitleTextFit fit = FitTitleTextIntoFrame(c.style, c.x, c.y, c.tw, c.th, 1280, 720);
        EXPECT_FLOAT_EQ(c.expected.x, fit.x) << c.name;
        EXPECT_FLOAT_EQ(c.expected.y, fit.y) << c.name;
        EXPECT_FLOAT_EQ(c.expected.scale, fit.scale) << c.name;
    }
}

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct SInk {
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    bool Any() const { return left >= 0; }
};

// Where pixels of one colour are (within a margin for the antialiasing).
SInk InkOf(Gdiplus::Bitmap& frame, COLORREF colour)
{
    SInk ink;
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, static_cast<INT>(frame.GetWidth()), static_cast<INT>(frame.GetHeight()));
    frame.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data);
    for (int y = 0; y < all.Height; ++y) {
        const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        for (int x = 0; x < all.Width; ++x) {
            const int r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
            if (std::abs(r - GetRValue(colour)) + std::abs(g - GetGValue(colour)) + std::abs(b - GetBValue(colour)) >
                    60 ||
                r + g + b < 200)
                continue;
            if (!ink.Any() || x < ink.left)
                ink.left = x;
            ink.right = std::max(ink.right, x);
            if (ink.top < 0)
                ink.top = y;
            ink.bottom = y;
        }
    }
    frame.UnlockBits(&data);
    return ink;
}

SC_Title_Text Text(const wchar_t* words, const wchar_t* font, COLORREF colour, int style, int x, int y)
{
    SC_Title_Text text;
    text.content = words;
    text.font = font;
    text.color = colour;
    text.style = style;
    text.location = RECT{x, y, x + 400, y + 50};
    text.start = 0;
    text.stop = 1400;
    text.end = 5000;
    return text;
}

std::vector<DWORD> PixelsOf(Gdiplus::Bitmap& frame)
{
    std::vector<DWORD> pixels(static_cast<size_t>(frame.GetWidth()) * frame.GetHeight());
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, static_cast<INT>(frame.GetWidth()), static_cast<INT>(frame.GetHeight()));
    data.Width = all.Width;
    data.Height = all.Height;
    data.Stride = all.Width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels.data();
    frame.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB, &data);
    frame.UnlockBits(&data);
    return pixels;
}

bool PixelsEqual(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b)
{
    return PixelsOf(a) == PixelsOf(b);
}

// The frame at the end of the title, drawn both ways.
struct SFrames {
    std::unique_ptr<Gdiplus::Bitmap> oneOff;
    std::unique_ptr<Gdiplus::Bitmap> kept;
};

SFrames DrawBothWays(const SC_Title_Profile& title, int timeMs)
{
    SFrames frames;
    frames.oneOff = RenderTitleFrameAt(title, timeMs);
    CTitleFrameRenderer renderer;
    for (int t = 0; t <= timeMs; t += 40) // as the preview and the clip's frames go
        renderer.DrawFrame(title, t);
    frames.kept = renderer.NewFrame(title, timeMs);
    return frames;
}

class TitleTextInFrame : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
};

// "Sunset Ride" with the user's words: the subtitle, longer than the template's, slides in from
// the right and would end past the right edge; the main line at size 80 bold; a line wider than
// the frame. Each is whole in the frame, the subtitle at its own size (as wide as drawn alone in
// a wide title), the long line made smaller; and the box the editor selects is where the ink is.
TEST_F(TitleTextInFrame, EveryWordShowsAtTheEndOfTheSunsetRideTitle)
{
    const COLORREF mainColour = RGB(255, 240, 60);
    const COLORREF subColour = RGB(60, 230, 255);
    const COLORREF longColour = RGB(255, 60, 200);
    const SC_Title_Text main = Text(L"Endless Summer am Gardasee", L"DejaVu Sans,80,1", mainColour, 6, 120, 170);
    const SC_Title_Text sub =
        Text(L"Gr\u00fc\u00dfe aus Meran, Juli 2026", L"DejaVu Serif,32,0", subColour, 7, 700, 270);
    const SC_Title_Text wide = Text(L"Sommerferien in S\u00fcdtirol mit der ganzen Familie und den Gro\u00dfeltern",
                                    L"DejaVu Sans,80,0", longColour, 0, 40, 600);
    SC_Title_Profile title;
    title.width = kWidth;
    title.height = kHeight;
    title.totalTimeMs = 5000;
    title.texts = {main, sub, wide};
    const int end = 2000;

    // The subtitle alone in a title wide enough for it: how wide its words are at the user's size.
    SC_Title_Profile roomy = title;
    roomy.width = 3000;
    roomy.texts = {sub};
    const auto alone = RenderTitleFrameAt(roomy, end);
    ASSERT_NE(nullptr, alone);
    const SInk own = InkOf(*alone, subColour);
    ASSERT_TRUE(own.Any());
    ASSERT_GT(700 + own.right - own.left, kWidth) << "the words must cross the edge where they stand";

    const SFrames frames = DrawBothWays(title, end);
    for (Gdiplus::Bitmap* frame : {frames.oneOff.get(), frames.kept.get()}) {
        ASSERT_NE(nullptr, frame);
        for (COLORREF colour : {mainColour, subColour, longColour}) {
            const SInk ink = InkOf(*frame, colour);
            ASSERT_TRUE(ink.Any()) << std::hex << colour;
            // Whole: clear of every edge, where a cut text would touch it.
            EXPECT_GE(ink.left, 2) << std::hex << colour;
            EXPECT_LE(ink.right, kWidth - 3) << std::hex << colour;
            EXPECT_GE(ink.top, 2) << std::hex << colour;
            EXPECT_LE(ink.bottom, kHeight - 3) << std::hex << colour;
        }
        const SInk subInk = InkOf(*frame, subColour);
        EXPECT_NEAR(own.right - own.left, subInk.right - subInk.left, 2) << "the subtitle keeps its size";
        EXPECT_NEAR(own.top, subInk.top, 1) << "and its height in the frame";
        const SInk longInk = InkOf(*frame, longColour);
        EXPECT_GT(longInk.right - longInk.left, kWidth * 9 / 10) << "made only as small as it must";
    }
    EXPECT_TRUE(PixelsEqual(*frames.oneOff, *frames.kept));

    Gdiplus::Bitmap scratch(4, 4, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&scratch);
    const Gdiplus::RectF box = TitleTextBoxAt(graphics, sub, end, kWidth, kHeight);
    const SInk subInk = InkOf(*frames.kept, subColour);
    EXPECT_LE(box.X, subInk.left);
    EXPECT_GE(box.X + box.Width, subInk.right);
    EXPECT_LE(box.X + box.Width, kWidth + 0.5f);
}

// A text that fits keeps its place and size: the template's own words are drawn as before.
TEST_F(TitleTextInFrame, AFittingTextStaysWhereTheTemplatePutIt)
{
    const COLORREF colour = RGB(60, 230, 255);
    SC_Title_Profile title;
    title.width = kWidth;
    title.height = kHeight;
    title.totalTimeMs = 5000;
    title.texts = {Text(L"on the road again", L"DejaVu Serif,32,0", colour, 7, 700, 270)};
    SC_Title_Profile roomy = title;
    roomy.width = 3000;
    const SFrames frames = DrawBothWays(title, 2000);
    const auto wide = RenderTitleFrameAt(roomy, 2000);
    ASSERT_NE(nullptr, frames.kept);
    ASSERT_NE(nullptr, wide);
    const SInk ink = InkOf(*frames.kept, colour);
    const SInk own = InkOf(*wide, colour);
    EXPECT_EQ(own.left, ink.left);
    EXPECT_EQ(own.right, ink.right);
    EXPECT_EQ(own.top, ink.top);
}

} // namespace
