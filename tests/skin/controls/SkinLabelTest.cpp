// Skin labels on a skinned dialog: the text in its colour over the background, the marquee moved
// by timer ticks sent by hand, short texts standing still, clicks reported.
#include "skin/SkinLabel.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CSkinLabel;
using skindialogtest::CTestSkinDialog;

constexpr COLORREF kLabelMain = RGB(50, 50, 50);
constexpr COLORREF kText = RGB(255, 255, 0);

class SkinLabels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 140, 80, [](int, int) { return kLabelMain; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Player]\r\nMain=main.png\r\n"
            "[Player/TEXTINFO]\r\n"
            "1=title,DejaVu Sans,1,0,12,0x24,255,255,0,0,0,40,20,ABCDEFGHIJKLMNOPQRST,tip,,1\r\n"
            "2=time,DejaVu Sans,1,0,12,0x25,255,255,0,0,30,140,30,Hi,tip,,1\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 140, 80));
        ASSERT_EQ(dialog.GetLabels().size(), 2u);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CSkinLabel& Label(size_t index) { return *dynamic_cast<CSkinLabel*>(dialog.GetLabels()[index]->window.get()); }
    int CountPixels(size_t index, COLORREF color)
    {
        Label(index).Invalidate(FALSE);
        Label(index).UpdateWindow();
        testwin::PumpPending();
        const RECT client = Label(index).GetClientRect();
        int count = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                count += testwin::WindowPixel(Label(index).m_hWnd, x, y) == color;
        return count;
    }

    testsupport::ScratchFolder folder{L"skinlabels"};
    CTestSkinDialog dialog;
};

TEST_F(SkinLabels, TextIsDrawnInItsColourOverTheBackground)
{
    ASSERT_NE(&Label(1), nullptr);
    EXPECT_EQ(Label(1).GetWindowText(), L"Hi");
    EXPECT_GT(CountPixels(1, kText), 10);
    EXPECT_GT(CountPixels(1, kLabelMain), 100);
}

TEST_F(SkinLabels, ShortTextStandsStillAndWideTextScrollsByTicks)
{
    EXPECT_FALSE(Label(1).m_timerRunning);
    CSkinLabel& title = Label(0);
    ASSERT_TRUE(title.m_timerRunning);
    // Only the ticks sent by hand move it: on a busy machine the real timer may have ticked already.
    // The window's one scroll clock drives it.
    constexpr UINT_PTR clock = nsSkin::CLabelScrollClock::kTimerId;
    dialog.KillTimer(clock);
    title.m_scrollOffset = 0;
    dialog.SendMessage(WM_TIMER, clock, 0);
    EXPECT_EQ(title.m_scrollOffset, 1);
    for (int tick = 1; tick < 20; ++tick)
        dialog.SendMessage(WM_TIMER, clock, 0);
    EXPECT_EQ(title.m_scrollOffset, 20); // past the last character: an empty text
    dialog.SendMessage(WM_TIMER, clock, 0);
    EXPECT_EQ(title.m_scrollOffset, 0); // wrapped to the start
    title.SetText(L"A");
    EXPECT_FALSE(title.m_timerRunning);
    EXPECT_FALSE(dialog.GetLabelScrollClock().IsTicking()); // no label scrolls: no tick at all
}

TEST_F(SkinLabels, ClicksAreReported)
{
    Label(1).SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Label(1).SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    testwin::PumpPending();
    ASSERT_FALSE(dialog.reports.empty());
    EXPECT_EQ(dialog.reports.back(), L"label time");
}

} // namespace
