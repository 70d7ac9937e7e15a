// Title frames: the frame clock, the arithmetic of the twelve styles, and the pixels each style
// draws at its start, stop and end times; pictures below texts.
#include "engine/titles/TitleRender.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/GdiplusSession.h"
#include "engine/titles/TitleContactSheet.h"
#include "engine/titles/TitleFont.h"
#include "engine/titles/TitleTextLayout.h"
#include "tests/engine/titles/TemplateFixture.h"

namespace {

TEST(TitleFrames, CountIsTotalOver40PlusOneNumberedFromOne)
{
    struct Case {
        int total;
        // Whole steps of 40 are counted, plus the frame at 0: 39 gives 0 + 1 and 41 gives 1 + 1. A
        // total of -1 needs care, since C++ division rounds toward zero and the same sum would
        // give 1 instead of 0.
        int count;
    } cases[] = {{4000, 101}, {0, 1}, {39, 1}, {40, 2}, {41, 2}, {-1, 0}, {-40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TitleFrameCount(c.total), c.count) << c.total;
    // The time is (number - 1) * 40, the inverse of numbering from one.
    EXPECT_EQ(TitleFrameTime(1), 0);
    EXPECT_EQ(TitleFrameTime(2), 40);
    EXPECT_EQ(TitleFrameTime(TitleFrameCount(4000)), 4000); // the last frame is the end itself
    EXPECT_LE(TitleFrameTime(TitleFrameCount(4039)), 4039);
    // For 4039 the count is 101, whose time is 4000; frame 102 would stand at 4040, past the end.
    EXPECT_GT(TitleFrameTime(TitleFrameCount(4039) + 1), 4039);
}

// Start 1000, stop 2000; times: start, half way, stop, and 3000 (after the stop).
struct PlaceCase {
    // The index in the three arrays below is the index in the times of the test, so each column is
    // one moment.
    int style;
    float x[4];
    float y[4];
    // From 0, transparent, to 255, opaque.
    int alpha[4];
};

class TitleStylePlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(TitleStylePlacement, StartMiddleStopAndAfter)
{
    const PlaceCase& c = GetParam();
    // The last time lies a full second past the stop and shows that the place reached at the stop
    // is held.
    const int times[4] = {1000, 1500, 2000, 3000};
    for (int i = 0; i < 4; ++i) {
        // Location (100, 80), title 400 x 300, text 50 x 20.
        const STitleTextPlacement place = PlaceTitleText(c.style, 1000, 2000, times[i], 100, 80, 400, 300, 50, 20);
        // Even a text with alpha 0 or one outside the title is reported as drawn; draw is false
        // only for cases without a valid placement.
        ASSERT_TRUE(place.draw) << "style " << c.style << " t " << times[i];
        EXPECT_FLOAT_EQ(place.x, c.x[i]) << "style " << c.style << " t " << times[i];
        EXPECT_FLOAT_EQ(place.y, c.y[i]) << "style " << c.style << " t " << times[i];
        EXPECT_EQ(place.alpha, c.alpha[i]) << "style " << c.style << " t " << times[i];
        EXPECT_EQ(place.inRectangle, c.style >= 4) << c.style;
        // Styles 8 and 9 are laid out across the whole title width, 400; the other rectangle
        // styles take the text's own 50. For styles 0 to 3 the value is compared with itself, so
        // their width is left open.
        EXPECT_FLOAT_EQ(place.width, c.style == 8 || c.style == 9 ? 400 : (c.style >= 4 ? 50 : place.width));
    }
}

// Moving styles go in a straight line. Style 4 starts a text height above the title, at -20, and
// ends at 80, so half way is 30. Style 5 starts at the bottom edge: (300 + 80) / 2 = 190. Style 8
// runs from -20 to 300 + 20 = 320, with 150 half way, and style 10 from -50 to 500, with 225. Half
// of 255 is 127.5, cut to 127.
INSTANTIATE_TEST_SUITE_P(Table, TitleStylePlacement,
                         testing::Values(PlaceCase{0, {100, 100, 100, 100}, {80, 80, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{1, {100, 100, 100, 100}, {80, 80, 80, 80}, {0, 127, 255, 255}},
                                         PlaceCase{2, {100, 100, 100, 100}, {80, 80, 80, 80}, {0, 127, 255, 255}},
                                         PlaceCase{3, {100, 100, 100, 100}, {80, 80, 80, 80}, {255, 127, 0, 0}},
                                         PlaceCase{4, {100, 100, 100, 100}, {-20, 30, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{5, {100, 100, 100, 100}, {300, 190, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{6, {-50, 25, 100, 100}, {80, 80, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{7, {400, 250, 100, 100}, {80, 80, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{8, {0, 0, 0, 0}, {-20, 150, 320, 320}, {255, 255, 255, 255}},
                                         PlaceCase{9, {0, 0, 0, 0}, {340, 160, -20, -20}, {255, 255, 255, 255}},
                                         PlaceCase{10, {-50, 225, 500, 500}, {80, 80, 80, 80}, {255, 255, 255, 255}},
                                         PlaceCase{11, {400, 175, -50, -50}, {80, 80, 80, 80}, {255, 255, 255, 255}}));

TEST(TitleStylePlacement, ZoomScaleTruncationAndStillAnimations)
{
    // The font scale is the elapsed share of the animation: 500 of 1000 ms.
    const STitleTextPlacement half = PlaceTitleText(1, 0, 1000, 500, 0, 0, 10, 10, 0, 0);
    EXPECT_FLOAT_EQ(half.fontScale, 0.5f);
    // The share is 0.52, and 0.52 * 255 would round to 133, so this value tells truncation from
    // rounding. The fade out below takes the remaining 0.48.
    EXPECT_EQ(PlaceTitleText(2, 0, 1000, 520, 0, 0, 10, 10, 0, 0).alpha, 132); // 132.6 truncated
    EXPECT_EQ(PlaceTitleText(3, 0, 1000, 520, 0, 0, 10, 10, 0, 0).alpha, 122); // 122.4
    // A stop equal to or before the start leaves no span to animate over, so the moving and fading
    // styles draw nothing.
    for (int style = 1; style <= 11; ++style) {
        EXPECT_FALSE(PlaceTitleText(style, 1000, 1000, 1000, 0, 0, 10, 10, 5, 5).draw) << style;
        EXPECT_FALSE(PlaceTitleText(style, 1000, 900, 1000, 0, 0, 10, 10, 5, 5).draw) << style;
    }
    // Style 0 does not move and needs no span, so equal times are fine.
    EXPECT_TRUE(PlaceTitleText(0, 1000, 1000, 1000, 0, 0, 10, 10, 5, 5).draw);
    // Valid styles are 0 to 11; the numbers just outside on both sides draw nothing.
    EXPECT_FALSE(PlaceTitleText(12, 0, 1000, 500, 0, 0, 10, 10, 5, 5).draw);
    EXPECT_FALSE(PlaceTitleText(-1, 0, 1000, 500, 0, 0, 10, 10, 5, 5).draw);
}

// ---- Pixels -------------------------------------------------------------------------------

constexpr int kRenderWidth = 320;
constexpr int kRenderHeight = 240;
const wchar_t kBlocks[] = L"\x2588\x2588"; // two full blocks: solid ink across the text box
// The second field is the size; the tests below vary it and the face.
const wchar_t kFont[] = L"DejaVu Sans,30,0";

class TitlePixels : public testing::Test {
protected:
    // Lives in the fixture so that it outlasts the bitmaps and fonts local to a test body.
    nsWin::CGdiplusSession gdiplus;

    static SC_Title_Text Text(int style, int start, int stop, int end, int x = 60, int y = 50)
    {
        SC_Title_Text text;
        text.content = kBlocks;
        text.font = kFont;
        text.color = RGB(255, 0, 0);
        text.style = style;
        // Only the left and top matter to the checks here: the 10 x 10 box is smaller than the
        // text, so tests take the real extent from Measured.
        text.location = RECT{x, y, x + 10, y + 10};
        text.start = start;
        text.stop = stop;
        text.end = end;
        return text;
    }

    // The text drawn alone on a transparent canvas, so that its alpha can be read back.
    static std::unique_ptr<Gdiplus::Bitmap> DrawAlone(const SC_Title_Text& text, int t)
    {
        auto canvas = std::make_unique<Gdiplus::Bitmap>(kRenderWidth, kRenderHeight, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(canvas.get());
        // A full title frame lies on opaque black, where each pixel would read back alpha 255
        // whatever the text's own alpha.
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        DrawTitleTextItem(graphics, text, t, kRenderWidth, kRenderHeight);
        return canvas;
    }

    // Gives the size that the text should take up, using the same font and measuring helpers as
    // the title code, so the expectations hold for whichever font is installed.
    static Gdiplus::SizeF Measured(const SC_Title_Text& text, float scale = 1.0f)
    {
        // Nothing is drawn on this bitmap; measuring just needs a Graphics.
        Gdiplus::Bitmap scratch(4, 4, PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(&scratch);
        const STitleFont font = MakeTitleFont(ParseTitleFontSpec(text.font));
        // A scaled font is made in the regular style, 0, while scale 1 keeps the style of the
        // parsed font. Callers that measure a zoom have to pass its scale here.
        const auto sized =
            font.family->MakeFont(font.font->GetSize() * scale, scale == 1.0f ? font.font->GetStyle() : 0);
        if (!sized)
            return Gdiplus::SizeF(0, 0); // a zoom at size 0
        return MeasureTitleText(graphics, text, *sized, Gdiplus::StringFormat(0, LANG_NEUTRAL));
    }

    static DWORD Pixel(Gdiplus::Bitmap& bitmap, int x, int y)
    {
        Gdiplus::Color color;
        // The coordinates have to lie inside the bitmap: Color starts as opaque black, and a
        // failed read leaves it so.
        bitmap.GetPixel(x, y, &color);
        return color.GetValue();
    }

    // Pixels with any alpha, inside and outside a box (with a margin for antialiasing).
    static void CountInk(Gdiplus::Bitmap& bitmap, const Gdiplus::RectF& box, int& inside, int& outside)
    {
        inside = outside = 0;
        Gdiplus::BitmapData data{};
        // The bitmap has to be at least kRenderWidth by kRenderHeight, as the whole of that area
        // is locked and walked.
        Gdiplus::Rect all(0, 0, kRenderWidth, kRenderHeight);
        bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data);
        for (int y = 0; y < kRenderHeight; ++y) {
            // Stride counts bytes, so the row offset is added to a byte pointer before the cast to
            // pixels.
            const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
            for (int x = 0; x < kRenderWidth; ++x) {
                // Alpha is the top byte of an ARGB value; colour bits under alpha 0 do not count
                // as ink.
                if ((row[x] >> 24) == 0)
                    continue;
                // The margin is two pixels on each side, for edges that blend past the measured
                // box.
                const bool in =
                    x >= box.X - 2 && x <= box.X + box.Width + 2 && y >= box.Y - 2 && y <= box.Y + box.Height + 2;
                ++(in ? inside : outside);
            }
        }
        bitmap.UnlockBits(&data);
    }
};

// TitlePixels already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TitleStylePixels : public TitlePixels, public testing::WithParamInterface<int> {};

// At the start, half way, at the stop and at the end the text lies where the style puts it, with
// the alpha the style gives it, and nothing is drawn anywhere else.
TEST_P(TitleStylePixels, StartStopAndEnd)
{
    const int style = GetParam();
    const SC_Title_Text text = Text(style, 1000, 2000, 3000);
    const int times[] = {1000, 1500, 2000, 3000};
    for (int t : times) {
        // The size at scale 1 goes in, because several styles start or end a text's width or
        // height beyond an edge.
        const STitleTextPlacement place = PlaceTitleText(style, 1000, 2000, t, 60, 50, kRenderWidth, kRenderHeight,
                                                         Measured(text).Width, Measured(text).Height);
        // Style 1 is the one that changes the font size as it runs, so its box is measured again
        // at the current scale.
        const Gdiplus::SizeF box = Measured(text, style == 1 ? place.fontScale : 1.0f);
        const Gdiplus::RectF expected(place.x, place.y, box.Width, box.Height);
        const auto canvas = DrawAlone(text, t);
        int inside = 0, outside = 0;
        CountInk(*canvas, expected, inside, outside);
        EXPECT_EQ(outside, 0) << "style " << style << " t " << t;

        // Wholly inside the frame: only then is the centre of the box sure to be readable.
        const bool inFrame = expected.X >= 0 && expected.Y >= 0 && expected.X + box.Width <= kRenderWidth &&
                             expected.Y + box.Height <= kRenderHeight;
        // Style 1 at its start has scale 0 and so no font, and a fade can be at alpha 0: both
        // leave no ink to look for.
        const bool visible = place.alpha > 0 && box.Width > 0 && !(style == 1 && place.fontScale == 0.0f);
        // Touching counts as outside. Style 4 at its start has its lower edge exactly at 0, and
        // style 5 has its top at 240, the frame height.
        const bool outOfFrame = expected.X >= kRenderWidth || expected.Y >= kRenderHeight ||
                                expected.X + box.Width <= 0 || expected.Y + box.Height <= 0;
        if (outOfFrame || !visible) {
            EXPECT_EQ(inside, 0) << "style " << style << " t " << t;
            continue;
        }
        if (!inFrame)
            continue; // partly outside: only the "nothing elsewhere" check applies
        ASSERT_GT(inside, 0) << "style " << style << " t " << t;
        const DWORD centre =
            Pixel(*canvas, static_cast<int>(expected.X + box.Width / 2), static_cast<int>(expected.Y + box.Height / 2));
        // One step of tolerance covers rounding when the alpha is blended and read back.
        EXPECT_NEAR(static_cast<int>(centre >> 24), place.alpha, 1) << "style " << style << " t " << t;
        // The bitmap's format does not premultiply colour, so the ink reads as full red even at
        // alpha 127.
        EXPECT_EQ(centre & 0x00FFFFFF, 0x00FF0000u) << "style " << style << " t " << t;
    }
}

// Range leaves out its upper end, so the last style run is kTitleStyleCount - 1.
INSTANTIATE_TEST_SUITE_P(AllStyles, TitleStylePixels, testing::Range(0, kTitleStyleCount));

TEST_F(TitlePixels, FadeInAlphaAt0_500_1000_AndGoneAfterTheEnd)
{
    SC_Title_Profile title;
    title.width = kRenderWidth;
    title.height = kRenderHeight;
    title.texts.push_back(Text(2, 0, 1000, 3000));
    const struct {
        int t;
        // The text at 3000, its end time, is still opaque: the end belongs to the time it shows.
        int alpha;
    } cases[] = {{0, 0}, {500, 127}, {1000, 255}, {3000, 255}};
    const Gdiplus::SizeF box = Measured(title.texts[0]);
    for (const auto& c : cases) {
        const auto canvas = DrawAlone(title.texts[0], c.t);
        EXPECT_NEAR(
            static_cast<int>(
                Pixel(*canvas, 60 + static_cast<int>(box.Width / 2), 50 + static_cast<int>(box.Height / 2)) >> 24),
            c.alpha, 1)
            << c.t;
    }
    // One frame step past the end of 3000. This draws the whole title, so where the text is gone
    // the frame's opaque black shows.
    const auto after = RenderTitleFrameAt(title, 3040);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Pixel(*after, 60 + static_cast<int>(box.Width / 2), 50 + static_cast<int>(box.Height / 2)), 0xFF000000u);
}

TEST_F(TitlePixels, RestingTextShowsItsColourInsideItsRectangle)
{
    SC_Title_Profile title;
    title.width = kRenderWidth;
    title.height = kRenderHeight;
    // The text slides in until 400, so at 1200 it has long been at rest at (70, 90).
    SC_Title_Text text = Text(6, 0, 400, 2000, 70, 90);
    text.color = RGB(30, 200, 90);
    title.texts.push_back(text);
    const auto frame = RenderTitleFrameAt(title, 1200);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), static_cast<UINT>(kRenderWidth));
    const Gdiplus::SizeF box = Measured(text);
    // Points from 0.3 to 0.7 of the box stay clear of its edges, where measured space without ink
    // or blended pixels could give another colour.
    const float fractions[][2] = {{0.5f, 0.5f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}};
    for (const auto& f : fractions) {
        const int x = 70 + static_cast<int>(box.Width * f[0]);
        const int y = 90 + static_cast<int>(box.Height * f[1]);
        EXPECT_EQ(Pixel(*frame, x, y), 0xFF1EC85Au) << x << "," << y; // ARGB of red 30, green 200, blue 90
    }
    EXPECT_EQ(Pixel(*frame, 65, 85), 0xFF000000u); // outside the text: the black of the frame
    // Four pixels past the right edge is beyond the two that CountInk allows for blending.
    EXPECT_EQ(Pixel(*frame, 70 + static_cast<int>(box.Width) + 4, 90), 0xFF000000u);
}

TEST_F(TitlePixels, UnknownFaceFallsBackAndStillDraws)
{
    // Start and stop are both 0, which style 0 accepts, so the font alone decides whether anything
    // is drawn.
    SC_Title_Text text = Text(0, 0, 0, 1000);
    text.font = L"No Such Face Anywhere,30,0";
    int inside = 0, outside = 0;
    // The box is the whole canvas, so all ink lands in inside and the count does not depend on the
    // fallback font's measurements.
    CountInk(*DrawAlone(text, 0), Gdiplus::RectF(0, 0, kRenderWidth, kRenderHeight), inside, outside);
    EXPECT_GT(inside, 100);
    text.font = L"";
    CountInk(*DrawAlone(text, 0), Gdiplus::RectF(0, 0, kRenderWidth, kRenderHeight), inside, outside);
    EXPECT_GT(inside, 100);         // 10 points of the fallback family
    text.font = L"DejaVu Sans,0,0"; // Wine would make this font; Windows draws nothing
    CountInk(*DrawAlone(text, 0), Gdiplus::RectF(0, 0, kRenderWidth, kRenderHeight), inside, outside);
    EXPECT_EQ(inside + outside, 0);
}

class TitlePicturePixels : public TitlePixels {
protected:
    // Has to come before the two paths, which are built from it in declaration order.
    testsupport::ScratchFolder folder{L"title-pictures"};
    std::wstring green = folder.File(L"green.png");
    std::wstring blue = folder.File(L"blue.png");

    // The files are written anew for each test, as each test gets its own fixture object.
    void SetUp() override
    {
        ASSERT_TRUE(templatetest::WriteSolidPng(green, 40, 30, 0xFF00FF00));
        ASSERT_TRUE(templatetest::WriteSolidPng(blue, 40, 30, 0xFF0000FF));
    }

    static SC_Title_Image Image(const std::wstring& path, RECT location, int style = 0)
    {
        SC_Title_Image image;
        image.path = path;
        image.location = location;
        image.style = style;
        // The start keeps its default, and the tests below rely on such a picture showing at time
        // 0.
        image.end = 1000;
        return image;
    }

    SC_Title_Profile Title() const
    {
        SC_Title_Profile title;
        title.width = kRenderWidth;
        title.height = kRenderHeight;
        return title;
    }
};

TEST_F(TitlePicturePixels, NaturalSizeWithoutLocationScaledIntoOne)
{
    SC_Title_Profile title = Title();
    // A left and top of -1 mean no location: the picture goes to the top left corner at its own 40
    // x 30.
    title.images.push_back(Image(green, RECT{-1, -1, 0, 0}));
    auto frame = RenderTitleFrameAt(title, 0);
    EXPECT_EQ(Pixel(*frame, 1, 1), 0xFF00FF00u);
    // Just inside the far corner of 40 x 30; the next point, (42, 32), is just outside.
    EXPECT_EQ(Pixel(*frame, 38, 28), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*frame, 42, 32), 0xFF000000u);

    // The rectangle is 200 x 100, another shape than the picture's 4 : 3. Ink near both opposite
    // corners shows that it is stretched to fill; with its proportions kept it would be only about
    // 133 wide.
    title.images[0].location = RECT{100, 50, 300, 150};
    frame = RenderTitleFrameAt(title, 0);
    // The points lie two or three pixels off the edges, where scaling may blend green with the
    // black around it.
    EXPECT_EQ(Pixel(*frame, 102, 52), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*frame, 297, 147), 0xFF00FF00u);
    EXPECT_EQ(Pixel(*frame, 97, 47), 0xFF000000u);
    EXPECT_EQ(Pixel(*frame, 303, 153), 0xFF000000u);
    // The natural-size picture covered this point, so black here shows that the location replaces
    // the corner placement.
    EXPECT_EQ(Pixel(*frame, 20, 20), 0xFF000000u);
}

TEST_F(TitlePicturePixels, OtherStylesMissingFilesAndHiddenTimesDrawNothing)
{
    SC_Title_Profile title = Title();
    // Pictures are drawn in style 0 only; with any drawing from style 1 the point (50, 50) would
    // be green.
    title.images.push_back(Image(green, RECT{0, 0, 100, 100}, 1));
    // A file that is not there is passed over: the frame still comes back, with the other pictures
    // in it.
    title.images.push_back(Image(folder.File(L"missing.png"), RECT{-1, -1, 0, 0}));
    title.images.push_back(Image(green, RECT{100, 100, 200, 200}));
    // The start is inclusive: hidden at 0, shown at exactly 500.
    title.images.back().start = 500;
    auto frame = RenderTitleFrameAt(title, 0);
    EXPECT_EQ(Pixel(*frame, 50, 50), 0xFF000000u);
    EXPECT_EQ(Pixel(*frame, 150, 150), 0xFF000000u);
    frame = RenderTitleFrameAt(title, 500);
    EXPECT_EQ(Pixel(*frame, 150, 150), 0xFF00FF00u);
}

TEST_F(TitlePicturePixels, PicturesUnderTextsLaterOverEarlier)
{
    SC_Title_Profile title = Title();
    // The text comes first in its list and the pictures cover the whole frame: it still shows.
    SC_Title_Text text = Text(0, 0, 0, 1000, 100, 100);
    text.color = RGB(255, 255, 255);
    title.texts.push_back(text);
    title.images.push_back(Image(green, RECT{0, 0, kRenderWidth, kRenderHeight}));
    // Blue covers x from 0 to 159 and hides green there, which leaves green visible in the right
    // half.
    title.images.push_back(Image(blue, RECT{0, 0, kRenderWidth / 2, kRenderHeight}));
    const auto frame = RenderTitleFrameAt(title, 0);
    const Gdiplus::SizeF box = Measured(text);
    // White has to show through neither list's order: texts are drawn after the pictures, so the
    // text wins over both.
    EXPECT_EQ(Pixel(*frame, 100 + static_cast<int>(box.Width / 2), 100 + static_cast<int>(box.Height / 2)),
              0xFFFFFFFFu);
    EXPECT_EQ(Pixel(*frame, 10, 10), 0xFF0000FFu); // the later picture over the earlier one
    EXPECT_EQ(Pixel(*frame, kRenderWidth - 10, 10), 0xFF00FF00u);
}

TEST_F(TitlePixels, PreviewClockChoosesTheFrame)
{
    SC_Title_Profile title;
    title.width = kRenderWidth;
    title.height = kRenderHeight;
    title.texts.push_back(Text(2, 0, 1000, 2000));
    const Gdiplus::SizeF box = Measured(title.texts[0]);
    const int x = 60 + static_cast<int>(box.Width / 2);
    const int y = 50 + static_cast<int>(box.Height / 2);
    // The clock is shared state outside the title, read by RenderTitleFrame in place of a time
    // argument, so it is set before each drawing.
    SetTitlePreviewClock(0);
    // RenderTitleFrame hands back a raw pointer that the caller owns, hence the unique_ptr here
    // and the reset below.
    std::unique_ptr<Gdiplus::Bitmap> frame(RenderTitleFrame(title));
    ASSERT_NE(frame, nullptr);
    // At 0 the fade has alpha 0, so the black of the frame shows; at 1000 it is complete and the
    // text is plain red.
    EXPECT_EQ(Pixel(*frame, x, y), 0xFF000000u);
    SetTitlePreviewClock(1000);
    frame.reset(RenderTitleFrame(title));
    EXPECT_EQ(Pixel(*frame, x, y), 0xFFFF0000u);
    // Put back to 0, as the value would otherwise stay set for later tests in the same process.
    SetTitlePreviewClock(0);

    title.width = 0;
    EXPECT_EQ(RenderTitleFrame(title), nullptr);
}

TEST_F(TitlePixels, ContactSheetHasFourFramesPerTitle)
{
    SC_Title_Profile first;
    first.width = 640;
    first.height = 360;
    first.totalTimeMs = 2000;
    first.description = L"First";
    first.texts.push_back(Text(6, 0, 2000, 2000, 100, 100));
    // Copied once the first title is complete, so the second differs only in its size: a square
    // next to a 16 : 9 title.
    SC_Title_Profile second = first;
    second.width = 480;
    second.height = 480;
    const auto sheet = RenderTitleContactSheet({&first, &second}, 160);
    ASSERT_NE(sheet, nullptr);
    // Four frames of 160 make 640, and the sheet has to be wider than that, so there is room
    // beyond the frames themselves.
    EXPECT_GT(sheet->GetWidth(), 4u * 160u);
    // A 640 x 360 title at width 160 is 90 high, so two rows need more than 180.
    EXPECT_GT(sheet->GetHeight(), 2u * 90u);
    // With no titles there is no sheet, rather than an empty bitmap.
    EXPECT_EQ(RenderTitleContactSheet({}, 160), nullptr);
}

} // namespace
