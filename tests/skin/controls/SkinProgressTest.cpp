// Skin progress bars on a skinned dialog: the played and reachable parts in pixels at empty, half
// and full, horizontal and vertical; presses, drags and releases with their reports; the limit.
#include "skin/SkinBitmaps.h"
#include "skin/SkinProgress.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CSkinProgress;
using skindialogtest::CTestSkinDialog;

// The three pictures are each filled with one colour, so a single pixel tells which picture the
// bar painted there: main, down for the played part or over for the reachable part.
constexpr COLORREF kProgressMain = RGB(50, 50, 50);
constexpr COLORREF kPlayed = RGB(0, 0, 200);
constexpr COLORREF kReachable = RGB(200, 0, 0);

LPARAM ProgressAt(int x, int y)
{
    return MAKELPARAM(x, y);
}

class SkinProgressBars : public testing::Test {
protected:
    // The pictures and the skin text must be written before Open reads them. The horizontal bars
    // are 100 pixels long, so a pixel column equals a position, while the vertical one has 60
    // rows. Of the fields after the rectangle, H or V gives the direction, and the last one is 1
    // in the third entry alone, the bar that ignores the mouse.
    void SetUp() override
    {
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 140, 80, [](int, int) { return kProgressMain; }));
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"down.png"), 140, 80, [](int, int) { return kPlayed; }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"over.png"), 140, 80, [](int, int) { return kReachable; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(folder.File(L"skin.ini"),
                                                  "[Player]\r\nMain=main.png\r\nDown=down.png\r\nOver=over.png\r\n"
                                                  "[Player/PROGRESSINFO]\r\n"
                                                  "1=seek,Seek,0,40,100,10,H,,,1,0\r\n"
                                                  "2=level,Level,120,0,10,60,V,,,1,0\r\n"
                                                  "3=still,Still,0,60,100,10,H,,,1,1\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 140, 80));
        ASSERT_EQ(dialog.GetProgressBars().size(), 3u);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CSkinProgress& Bar(size_t index)
    {
        return *dynamic_cast<CSkinProgress*>(dialog.GetProgressBars()[index]->window.get());
    }
    // SendMessage runs the bar's handler before it returns, and the pump then handles whatever is
    // still queued, so a test can read positions and reports straight after a call.
    void Send(size_t index, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Bar(index).SendMessage(message, wParam, lParam);
        testwin::PumpPending();
    }
    // UpdateWindow paints just what is already marked as invalid. Tests that change the limit or
    // the pictures therefore call Invalidate first, while the plain SetPos cases also check that
    // SetPos asks for its own repaint.
    COLORREF Pixel(size_t index, int x, int y)
    {
        Bar(index).UpdateWindow();
        testwin::PumpPending();
        return testwin::WindowPixel(Bar(index).m_hWnd, x, y);
    }

    // Declared before dialog so that it is destroyed after it: the skin files outlive the dialog
    // opened from them.
    testsupport::ScratchFolder folder{L"skinprogress"};
    CTestSkinDialog dialog;
};

TEST_F(SkinProgressBars, MadeFromTheEntries)
{
    CSkinProgress& seek = Bar(0);
    ASSERT_NE(&seek, nullptr);
    EXPECT_EQ(GetDlgCtrlID(seek.m_hWnd), 0);
    EXPECT_TRUE(seek.m_horizontal);
    EXPECT_FALSE(Bar(1).m_horizontal);
    EXPECT_TRUE(seek.m_clickable);
    EXPECT_FALSE(Bar(2).m_clickable);
    EXPECT_EQ(seek.m_maximum, 100u);
    EXPECT_EQ(seek.GetClientRect().right, 100);
}

TEST_F(SkinProgressBars, HorizontalPlayedPartAtEmptyHalfAndFull)
{
    struct Case {
        unsigned position;
        int x;
        COLORREF color;
    };
    // Position 50 of 100 fills 50 of the 100 columns, 0 to 49. Column 50 is the first one left
    // with the background, which pins the edge to the exact pixel.
    const Case cases[] = {
        {0, 0, kProgressMain},   {0, 99, kProgressMain}, {50, 0, kPlayed},   {50, 49, kPlayed},
        {50, 50, kProgressMain}, {100, 0, kPlayed},      {100, 99, kPlayed},
    };
    for (const Case& c : cases) {
        Bar(0).SetPos(c.position);
        EXPECT_EQ(Pixel(0, c.x, 5), c.color) << c.position << " at " << c.x;
    }
}

TEST_F(SkinProgressBars, VerticalBarGrowsFromTheBottom)
{
    struct Case {
        unsigned position;
        int y;
        COLORREF color;
    };
    // Position 50 fills 30 of the 60 rows, counted from the bottom: rows 30 to 59 are played and
    // row 29 is still background.
    const Case cases[] = {
        {0, 59, kProgressMain}, {50, 59, kPlayed}, {50, 30, kPlayed}, {50, 29, kProgressMain}, {100, 0, kPlayed},
    };
    for (const Case& c : cases) {
        Bar(1).SetPos(c.position);
        EXPECT_EQ(Pixel(1, 5, c.y), c.color) << c.position << " at " << c.y;
    }
}

TEST_F(SkinProgressBars, VerticalPlayedPartComesFromItsOwnPictureRows)
{
    // An image-list part 10 x 20 at the top of a picture: the lower half green, the upper half
    // white; what lies below the part is red and must never show.
    ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"list.png"), 10, 80, [](int, int y) {
        return y < 10 ? RGB(255, 255, 255) : y < 20 ? RGB(0, 200, 0) : RGB(255, 0, 0);
    }));
    CBitmap list;
    SIZE size{};
    ASSERT_TRUE(nsSkin::LoadSkinImage(folder.File(L"list.png"), list, &size));
    const RECT part{0, 0, 10, 20};
    // The pictures and the rectangles are matched by index, and index 2 is the played part. The
    // main rectangle is the bar's own place in the main picture, 120,0 with size 10 x 60. The
    // bitmap in list stays in scope through all the pixel reads below.
    Bar(1).SetStatePictures({dialog.GetMainImage(), nullptr, list.Get(), nullptr},
                            {RECT{120, 0, 130, 60}, RECT{}, part, RECT{}});
    Bar(1).SetPos(50);
    Bar(1).Invalidate(FALSE);
    // The part's 20 rows cover 60 bar rows, three for each, so its green lower half belongs to
    // rows 30 to 59. At half, white here would mean the played part was taken from the top of the
    // part, and red that it was read past its end.
    for (int y : {31, 45, 59})
        EXPECT_EQ(Pixel(1, 5, y), RGB(0, 200, 0)) << y;
    Bar(1).SetPos(100);
    Bar(1).Invalidate(FALSE);
    EXPECT_EQ(Pixel(1, 5, 2), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(1, 5, 58), RGB(0, 200, 0));
}

TEST_F(SkinProgressBars, ReachablePartShowsUpToTheLimit)
{
    Bar(0).SetLimit(60);
    Bar(0).SetPos(30);
    Bar(0).Invalidate(FALSE);
    // With limit 60 and position 30, columns 0 to 29 are played, 30 to 59 reachable, and the rest
    // is background.
    EXPECT_EQ(Pixel(0, 20, 5), kPlayed);
    EXPECT_EQ(Pixel(0, 45, 5), kReachable);
    EXPECT_EQ(Pixel(0, 59, 5), kReachable);
    EXPECT_EQ(Pixel(0, 61, 5), kProgressMain);
}

TEST_F(SkinProgressBars, ClickBeyondTheLimitIsRefusedAndDragStopsAtIt)
{
    CSkinProgress& seek = Bar(0);
    seek.SetLimit(60);
    // A press at 80 lies beyond the limit of 60 and is dropped as a whole, not moved back to 60.
    // The move that follows must not count as a drag either.
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(80, 5));
    Send(0, WM_MOUSEMOVE, MK_LBUTTON, ProgressAt(85, 5));
    Send(0, WM_LBUTTONUP, 0, ProgressAt(80, 5));
    EXPECT_EQ(seek.GetPos(), 0u);
    EXPECT_TRUE(dialog.reports.empty());
    EXPECT_FALSE(seek.m_tracking); // the refused press does not leave the bar stuck

    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(40, 5));
    Send(0, WM_MOUSEMOVE, MK_LBUTTON, ProgressAt(90, 5));
    EXPECT_EQ(seek.GetPos(), 60u);
    Send(0, WM_LBUTTONUP, 0, ProgressAt(90, 5));
    EXPECT_EQ(seek.GetPos(), 60u);
    ASSERT_FALSE(dialog.reports.empty());
    // The first report is 60 and not 40, so the accepted press at 40 reports nothing by itself.
    EXPECT_EQ(dialog.reports.front(), L"progress seek 60"); // the drag
    EXPECT_EQ(dialog.reports.back(), L"progress seek 60");  // the release
}

TEST_F(SkinProgressBars, SetPosRespectsLimitMaximumAndTracking)
{
    CSkinProgress& seek = Bar(0);
    seek.SetLimit(60);
    // The two bounds act differently: a position over the limit is ignored, so 70 leaves 0, while
    // one over the maximum is cut, so 150 becomes 100. Raising the limit to 0xFFFF lets the second
    // case reach the maximum.
    seek.SetPos(70);
    EXPECT_EQ(seek.GetPos(), 0u);
    seek.SetLimit(0xFFFF);
    seek.SetPos(150);
    EXPECT_EQ(seek.GetPos(), 100u);
    EXPECT_EQ(Pixel(0, 99, 5), kPlayed);
    // The press starts tracking without moving the position, which stays 100 until the release at
    // column 20 sets it.
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(20, 5));
    seek.SetPos(70); // the user holds the bar
    EXPECT_EQ(seek.GetPos(), 100u);
    Send(0, WM_LBUTTONUP, 0, ProgressAt(20, 5));
    EXPECT_EQ(seek.GetPos(), 20u);
    EXPECT_EQ(dialog.reports.back(), L"progress seek 20");
}

TEST_F(SkinProgressBars, VerticalClickNearTheBottomIsNearZero)
{
    // Row 59 is one row above the bottom edge: 1 * 100 / 60 is 1.67, cut to 1. Row 70 would give a
    // negative value and is held at 0.
    Send(1, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(5, 59));
    Send(1, WM_LBUTTONUP, 0, ProgressAt(5, 59));
    EXPECT_EQ(Bar(1).GetPos(), 1u);
    Send(1, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(5, 70)); // below the bar: never negative
    Send(1, WM_LBUTTONUP, 0, ProgressAt(5, 70));
    EXPECT_EQ(Bar(1).GetPos(), 0u);
}

TEST_F(SkinProgressBars, UnclickableBarIgnoresTheMouse)
{
    // Column 50 would give position 50 and a report on a clickable bar, so an unchanged 0 and an
    // empty list prove that the press was ignored.
    Send(2, WM_LBUTTONDOWN, MK_LBUTTON, ProgressAt(50, 5));
    Send(2, WM_LBUTTONUP, 0, ProgressAt(50, 5));
    EXPECT_EQ(Bar(2).GetPos(), 0u);
    EXPECT_TRUE(dialog.reports.empty());
}

} // namespace
