// Skin sliders on a skinned dialog: packed positions with a highlighted sub-range, jumps and
// drags from presses with their reports, the ends of the track, a vertical slider, the thumb's
// pictures and transparent blue, and the keyboard left alone.
#include "skin/SkinSlider.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CSkinSlider;
using skindialogtest::CTestSkinDialog;

constexpr COLORREF kSliderMain = RGB(50, 50, 50);
constexpr COLORREF kFilled = RGB(0, 0, 200);
constexpr COLORREF kThumbNormal = RGB(0, 200, 0);
constexpr COLORREF kThumbDragged = RGB(255, 255, 255);
constexpr COLORREF kThumbHover = RGB(200, 200, 0);
constexpr COLORREF kThumbDisabled = RGB(120, 120, 120);

LPARAM SliderAt(int x, int y)
{
    return MAKELPARAM(x, y);
}

class SkinSliders : public testing::Test {
protected:
    void SetUp() override
    {
        // Four 11 x 11 thumbs side by side, each with a blue top-left pixel.
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"list.png"), 44, 11, [](int x, int y) {
            if (x % 11 == 0 && y == 0)
                return RGB(0, 0, 255);
            const COLORREF thumbs[] = {kThumbNormal, kThumbDragged, kThumbHover, kThumbDisabled};
            return thumbs[x / 11];
        }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 140, 80, [](int, int) { return kSliderMain; }));
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"down.png"), 140, 80, [](int, int) { return kFilled; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[SKININFO]\r\nImageList=list.png\r\n"
            "[IMAGELISTINFO]\r\n1=Normal,0,0,11,11\r\n2=Dragged,11,0,11,11\r\n3=Hover,22,0,11,11\r\n"
            "4=Disabled,33,0,11,11\r\n"
            "[Player]\r\nMain=main.png\r\nDown=down.png\r\n"
            "[Player/TRACKBARINFO]\r\n"
            "1=volume,Normal,Dragged,Hover,Disabled,0,40,110,10,H,0,Volume,0,100\r\n"
            "2=balance,Normal,Dragged,Hover,Disabled,120,0,10,60,V,0,Balance,0,100\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 140, 80));
        ASSERT_EQ(dialog.GetSliders().size(), 2u);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CSkinSlider& Slider(size_t index) { return *dynamic_cast<CSkinSlider*>(dialog.GetSliders()[index]->window.get()); }
    void Send(size_t index, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Slider(index).SendMessage(message, wParam, lParam);
        Slider(index).Invalidate(FALSE);
        Slider(index).UpdateWindow();
        testwin::PumpPending();
    }
    COLORREF Pixel(size_t index, int x, int y) { return testwin::WindowPixel(Slider(index).m_hWnd, x, y); }

    testsupport::ScratchFolder folder{L"skinsliders"};
    CTestSkinDialog dialog;
};

TEST_F(SkinSliders, PackedPositionSetsTheHighlightAndZeroClearsIt)
{
    CSkinSlider& volume = Slider(0);
    volume.SetPos((5 << 24) | (16 << 16) | 64);
    EXPECT_EQ(volume.GetPos(), 64);
    EXPECT_EQ(volume.GetHighlightStart(), 5);
    EXPECT_EQ(volume.GetHighlightEnd(), 16);
    volume.SetPos(30);
    EXPECT_EQ(volume.GetPos(), 30);
    EXPECT_EQ(volume.GetHighlightEnd(), 16); // kept
    volume.SetPos(0);
    EXPECT_EQ(volume.GetHighlightStart(), 0);
    EXPECT_EQ(volume.GetHighlightEnd(), 0);
}

TEST_F(SkinSliders, PressJumpsDragContinuesAndReleaseEnds)
{
    EXPECT_EQ(GetDlgCtrlID(Slider(0).m_hWnd), 0);
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, SliderAt(55, 5)); // the middle of the track (5 to 105)
    EXPECT_EQ(Slider(0).GetPos(), 50);
    EXPECT_TRUE(Slider(0).IsDragging());
    Send(0, WM_MOUSEMOVE, MK_LBUTTON, SliderAt(65, 30)); // only the axis counts
    EXPECT_EQ(Slider(0).GetPos(), 60);
    Send(0, WM_LBUTTONUP, 0, SliderAt(65, 30));
    EXPECT_FALSE(Slider(0).IsDragging());
    const std::vector<std::wstring> expected{
        L"slider VOLUME 4 50",                        // press
        L"slider VOLUME 5 60", L"slider VOLUME 4 60", // drag: the thumb-track message, then the move
        L"slider VOLUME 8 60", L"slider VOLUME 8 60", // release: the end-scroll message, then the release
    };
    EXPECT_EQ(dialog.reports, expected);
}

TEST_F(SkinSliders, PressesBeyondTheTrackEndsGiveTheRangeEnds)
{
    struct Case {
        size_t slider;
        POINT point;
        int position;
    };
    const Case cases[] = {
        {0, {2, 5}, 0},  {0, {108, 5}, 100}, {0, {30, 5}, 25},
        {1, {5, 58}, 0}, {1, {5, 2}, 100},   {1, {5, 30}, 50}, // vertical: the minimum is at the bottom
    };
    for (const Case& c : cases) {
        Send(c.slider, WM_LBUTTONDOWN, MK_LBUTTON, SliderAt(c.point.x, c.point.y));
        Send(c.slider, WM_LBUTTONUP, 0, SliderAt(c.point.x, c.point.y));
        EXPECT_EQ(Slider(c.slider).GetPos(), c.position) << c.slider << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(SkinSliders, ThumbPicturesFollowTheStateWithBlueLeftOut)
{
    Slider(0).SetPos(50);
    Send(0, WM_MOUSEMOVE, 0, SliderAt(0, 0));
    // Thumb 10 x 10 (the last column and row are cut) centred at x 55: from (50, 0).
    EXPECT_EQ(Pixel(0, 54, 4), kThumbNormal);
    EXPECT_EQ(Pixel(0, 50, 0), kFilled); // the blue corner shows the filled part under it
    EXPECT_EQ(Pixel(0, 59, 9), kThumbNormal);
    EXPECT_EQ(Pixel(0, 60, 5), kSliderMain); // right of the thumb: beyond the filled part
    EXPECT_EQ(Pixel(0, 20, 5), kFilled);

    Send(0, WM_MOUSEMOVE, 0, SliderAt(55, 5));
    EXPECT_TRUE(Slider(0).IsHover());
    EXPECT_EQ(Pixel(0, 54, 4), kThumbHover);
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, SliderAt(55, 5));
    EXPECT_EQ(Slider(0).GetPos(), 50); // a press on the thumb does not jump
    EXPECT_EQ(Pixel(0, 54, 4), kThumbDragged);
    Send(0, WM_LBUTTONUP, 0, SliderAt(55, 5));

    dialog.EnableSlider(L"VOLUME", FALSE);
    Slider(0).Invalidate(FALSE);
    Slider(0).UpdateWindow();
    EXPECT_EQ(Pixel(0, 54, 4), kThumbDisabled);
}

TEST_F(SkinSliders, ArrowKeysDoNothing)
{
    Slider(0).SetPos(40);
    Send(0, WM_KEYDOWN, VK_RIGHT, 0);
    Send(0, WM_KEYUP, VK_RIGHT, 0);
    Send(0, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(Slider(0).GetPos(), 40);
    EXPECT_TRUE(dialog.reports.empty());
}

} // namespace
