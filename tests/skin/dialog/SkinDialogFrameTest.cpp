// The frame of a framed skin window: pieces cut from Main, drawn at the designed size and wider,
// control anchoring and the hit test; then the same frame painted by a real window.
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include "skin/SkinDialogFrame.h"
#include "tests/skin/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CSkinFrame;
using nsSkin::ESkinEdge;

// A colour that MainPixel never returns, so a pixel still holding it after a draw was not painted.
// Red and blue are equal, so the value reads the same in COLORREF order and in the canvas's
// 0x00RRGGBB order.
constexpr COLORREF kSentinel = RGB(1, 254, 1);

// Main, 100 x 80: each piece of the frame in its own colour, the centre white.
COLORREF MainPixel(int x, int y)
{
    // The top band is split at x = 20, 30, 50 and 60: corner, first tile, centre, second tile,
    // last corner. These limits must agree with kTop, whose tiles start at 20 and 50 and are 10
    // wide.
    if (y < 10) {
        if (x < 20)
            return RGB(200, 0, 0);
        if (x < 30)
            return RGB(0, 200, 0);
        if (x < 50)
            return RGB(0, 0, 200);
        if (x < 60)
            return RGB(200, 200, 0);
        return RGB(200, 0, 200);
    }
    if (y >= 70) {
        if (x < 20)
            return RGB(100, 0, 0);
        if (x < 30)
            return RGB(0, 100, 0);
        return RGB(0, 0, 100);
    }
    // Between the top and bottom bands the sides change colour at y = 20 and y = 30. That matches
    // kSide, whose tile start of 20 is counted from the top of Main, not from the top of the side
    // piece.
    if (x < 8)
        return y < 20 ? RGB(0, 200, 200) : y < 30 ? RGB(100, 100, 100) : RGB(250, 120, 0);
    if (x >= 92)
        return y < 20 ? RGB(0, 100, 200) : y < 30 ? RGB(50, 50, 50) : RGB(250, 60, 0);
    return RGB(255, 255, 255);
}

// Width, height, then start and length of the first and the second tile. The rest is derived: the
// centre runs from 20 + 10 = 30 to 50, and the last corner from 60 to 100.
const std::array<int, 6> kTop{100, 10, 20, 10, 50, 10};
// A second tile of length 0 means there is none, so everything after the first tile, 30 to 100,
// becomes the last corner.
const std::array<int, 6> kTopSingleTile{100, 10, 20, 10, 0, 0};
const std::array<int, 6> kSide{8, 60, 20, 10, 0, 0};
const std::array<int, 6> kBottom{100, 10, 20, 10, 0, 0};

class SkinFrameDrawing : public testing::Test {
protected:
    // Cuts the four edges out of Main. Only the top varies between the tests; the sides and the
    // bottom stay the same, so differences in the results come from the top's parameters.
    void Load(const std::array<int, 6>& top)
    {
        nsWin::CWindowDC screen(nullptr);
        frame.LoadEdge(ESkinEdge::Top, top, screen, main);
        frame.LoadEdge(ESkinEdge::Left, kSide, screen, main);
        frame.LoadEdge(ESkinEdge::Bottom, kBottom, screen, main);
        frame.LoadEdge(ESkinEdge::Right, kSide, screen, main);
    }
    // Draws the frame into a canvas prefilled with the sentinel colour.
    void Draw(int width, int height, COLORREF inner)
    {
        // A failed assertion leaves only this helper, not the test that called it, so the pixel
        // checks that follow would still run.
        ASSERT_TRUE(canvas.Create(width, height));
        for (int i = 0; i < width * height; ++i)
            canvas.Bits()[i] = 0x0001FE01;
        nsWin::CMemoryDC dc(nullptr);
        // The selection is declared after the DC and is therefore destroyed first, while the DC
        // still exists. The canvas is a fixture member, so At can read it after both are gone.
        nsWin::CScopedSelect select(dc, canvas.Get());
        frame.Draw(dc, width, height, inner);
    }
    COLORREF At(int x, int y) const
    {
        // The canvas stores red in the high byte of the three and COLORREF stores it in the low
        // one, so the bytes are taken apart and put together again by RGB.
        const DWORD p = canvas.Pixel(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    CBitmap main{skintest::MakeBitmap(100, 80, MainPixel)};
    CSkinFrame frame;
    nsWin::CDibSection canvas;
};

TEST_F(SkinFrameDrawing, PiecesAndTheirSizes)
{
    Load(kTop);
    const auto& top = frame.Edge(ESkinEdge::Top);
    // From kTop: the first corner ends where the first tile starts (20), the centre is 50 - 30 =
    // 20 wide, and the last corner is 100 - 60 = 40.
    EXPECT_EQ(top.first, 20);
    EXPECT_EQ(top.centre, 20);
    EXPECT_EQ(top.last, 40);
    EXPECT_EQ(top.secondTile.GetSize().cx, 10);
    const auto& left = frame.Edge(ESkinEdge::Left);
    // The side starts below the 10-pixel top, so its tile at y = 20 leaves a first corner of 10.
    // It ends at 60 + 10 = 70, which leaves 70 - 30 = 40 for the last corner.
    EXPECT_EQ(left.first, 10);
    EXPECT_EQ(left.centre, 0);
    EXPECT_EQ(left.last, 40);
    EXPECT_FALSE(left.secondTile.IsValid());
    EXPECT_EQ(frame.Edge(ESkinEdge::Bottom).last, 70);
    EXPECT_EQ(frame.DesignedWidth(), 100);
    EXPECT_EQ(frame.DesignedHeight(), 80);
    EXPECT_EQ(skintest::PixelOf(frame.CentreOfFrame(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(skintest::PixelOf(frame.Edge(ESkinEdge::Right).lastCorner, 0, 0), RGB(250, 60, 0));
}

TEST_F(SkinFrameDrawing, AtTheDesignedSizeTheFrameIsMain)
{
    Load(kTop);
    Draw(100, 80, CLR_INVALID);
    // Mismatches are counted and checked once, so a broken frame gives one failure instead of up
    // to 8000.
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inner = x >= 8 && x < 92 && y >= 10 && y < 70;
            wrong += At(x, y) != (inner ? kSentinel : MainPixel(x, y)); // no inner colour: untouched
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SkinFrameDrawing, WiderAndHigherCentresTheTopAndTilesTheRest)
{
    Load(kTop);
    Draw(140, 100, RGB(10, 20, 30));
    // At 140 wide the corners (20 and 40) and the centre (20) keep their size, and the remaining
    // 60 are shared equally by the tiles: tile 20 to 50, centre 50 to 70, tile 70 to 100, corner
    // from 100. The sides run from y = 10 to 90, with the tile from 20 to 50. The samples sit on
    // both sides of these borders.
    const struct {
        int x, y;
        COLORREF colour;
    } cases[] = {
        {5, 5, RGB(200, 0, 0)},     {25, 5, RGB(0, 200, 0)},   {49, 5, RGB(0, 200, 0)},     {50, 5, RGB(0, 0, 200)},
        {69, 5, RGB(0, 0, 200)},    {70, 5, RGB(200, 200, 0)}, {99, 5, RGB(200, 200, 0)},   {100, 5, RGB(200, 0, 200)},
        {139, 5, RGB(200, 0, 200)}, {4, 15, RGB(0, 200, 200)}, {4, 49, RGB(100, 100, 100)}, {4, 50, RGB(250, 120, 0)},
        {4, 89, RGB(250, 120, 0)},  {19, 95, RGB(100, 0, 0)},  {20, 95, RGB(0, 100, 0)},    {69, 95, RGB(0, 100, 0)},
        {70, 95, RGB(0, 0, 100)},   {139, 99, RGB(0, 0, 100)}, {135, 15, RGB(0, 100, 200)}, {135, 40, RGB(50, 50, 50)},
        {135, 60, RGB(250, 60, 0)}, {8, 10, RGB(10, 20, 30)},  {131, 89, RGB(10, 20, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(SkinFrameDrawing, WithoutASecondTileTheFirstFillsTheTop)
{
    Load(kTopSingleTile);
    EXPECT_EQ(frame.Edge(ESkinEdge::Top).last, 70);
    Draw(140, 100, CLR_INVALID);
    // The corners take 20 and 70 of the 140 pixels, so the single tile has to cover 20 to 70
    // without a gap.
    for (int x = 20; x < 70; ++x)
        EXPECT_EQ(At(x, 3), RGB(0, 200, 0)) << x;
    EXPECT_EQ(At(70, 3), RGB(0, 0, 200)); // the last corner is Main's 30 .. 100
    EXPECT_EQ(At(139, 3), RGB(200, 0, 200));
    EXPECT_EQ(At(70, 50), kSentinel);
}

TEST_F(SkinFrameDrawing, ControlsFollowTheirZone)
{
    Load(kTop);
    const struct {
        POINT skin;
        POINT shown;
    } cases[] = {
        {{5, 5}, {5, 5}},      // top-left
        {{80, 2}, {120, 2}},   // top-right: 20 from the end of a 100-wide skin shown 140 wide
        {{40, 5}, {60, 5}},    // top middle: 10 past the start of the centre piece
        {{5, 75}, {5, 95}},    // bottom-left
        {{95, 75}, {135, 95}}, // bottom-right
        {{50, 40}, {50, 40}},  // elsewhere
    };
    for (const auto& c : cases) {
        // The 7 x 3 size is arbitrary. It shows that anchoring moves a control but does not
        // stretch it.
        const RECT rect = frame.CalcAnchoredRect(RECT{c.skin.x, c.skin.y, c.skin.x + 7, c.skin.y + 3}, 140, 100);
        EXPECT_EQ(rect.left, c.shown.x) << c.skin.x << "," << c.skin.y;
        EXPECT_EQ(rect.top, c.shown.y) << c.skin.x << "," << c.skin.y;
        EXPECT_EQ(rect.right - rect.left, 7);
        EXPECT_EQ(rect.bottom - rect.top, 3);
    }
}

TEST(SkinFrameHitTest, ZeroSidesCountAsFivePixels)
{
    // No edge is loaded, so the frame has no thickness of its own. With the five-pixel minimum the
    // right zone starts at 95 and the bottom zone at 75: (97, 77) is in both, while (94, 74) is
    // just outside both and gives 0.
    CSkinFrame frame;
    EXPECT_EQ(frame.HitTest(POINT{97, 77}, 100, 80), HTBOTTOMRIGHT);
    EXPECT_EQ(frame.HitTest(POINT{2, 2}, 100, 80), HTTOPLEFT);
    EXPECT_EQ(frame.HitTest(POINT{50, 40}, 100, 80), 0);
    EXPECT_EQ(frame.HitTest(POINT{94, 74}, 100, 80), 0);
}

// The same skin on a real window.
class SkinDialogPainting : public testing::Test {
protected:
    // The ini repeats the values of kTop, kSide and kBottom, so the pixel positions worked out for
    // a 140 x 100 canvas hold for the window too. OtherColor is deliberately not the colour of the
    // string, so the two can be told apart.
    void SetUp() override
    {
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"main.png"), 100, 80, MainPixel));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Framed]\r\nMain=main.png\r\nTopParam=100,10,20,10,50,10\r\nLeftParam=8,60,20,10,0,0\r\n"
            "BottomParam=100,10,20,10,0,0\r\nRightParam=8,60,20,10,0,0\r\nOtherColor=10,20,30\r\n"
            "[Framed/STRINGSINFO]\r\n1=MMMM,20,30,40,20,14,700,0,255,0,0\r\n"
            "[Plain]\r\nBKColor=0,0,200\r\nOtherColor=5,5,5\r\n"));
    }
    int CountInRect(HWND window, const RECT& rect, COLORREF colour)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                count += testwin::WindowPixel(window, x, y) == colour;
        return count;
    }

    testsupport::ScratchFolder folder{L"skindialog-paint"};
    skindialogtest::CTestSkinDialog dialog;
};

TEST_F(SkinDialogPainting, AFramedWindowDrawsItsFrameAndTexts)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Framed", 140, 100));
    EXPECT_EQ(dialog.GetStyle() & WS_CAPTION, 0u);
    EXPECT_NE(dialog.GetStyle() & WS_SYSMENU, 0u);
    EXPECT_EQ(testwin::WindowPixel(dialog, 60, 5), RGB(0, 0, 200));
    EXPECT_EQ(testwin::WindowPixel(dialog, 120, 5), RGB(200, 0, 200));
    EXPECT_EQ(testwin::WindowPixel(dialog, 4, 70), RGB(250, 120, 0));
    EXPECT_EQ(testwin::WindowPixel(dialog, 100, 95), RGB(0, 0, 100));
    // The string's colour became OtherColor, which fills the inner area around the text's piece.
    EXPECT_EQ(testwin::WindowPixel(dialog, 100, 50), RGB(255, 0, 0));
    const RECT text{20, 30, 60, 50};
    // How many pixels the glyphs cover depends on the font, so only a lower bound is checked for
    // the text and for the background between the letters.
    EXPECT_GT(CountInRect(dialog, text, RGB(255, 0, 0)), 20);
    EXPECT_GT(CountInRect(dialog, text, RGB(255, 255, 255)), 20); // Main's centre under the text
    RECT inner{};
    dialog.GetSkinClientRect(&inner);
    // The window less its borders: 8 and 140 - 8 = 132 across, 10 and 100 - 10 = 90 down.
    const RECT expected{8, 10, 132, 90};
    EXPECT_TRUE(EqualRect(&inner, &expected));
    dialog.DestroyWindow();
}

TEST_F(SkinDialogPainting, WithoutMainTheWindowIsFilledWithBKColor)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Plain", 50, 40));
    // The first pixel, the middle and the last pixel of the 50 x 40 window. OtherColor is 5,5,5 in
    // this section, so a fill with the wrong key would show.
    for (const POINT p : {POINT{0, 0}, POINT{25, 20}, POINT{49, 39}})
        EXPECT_EQ(testwin::WindowPixel(dialog, p.x, p.y), RGB(0, 0, 200));
    dialog.DestroyWindow();
}

} // namespace
