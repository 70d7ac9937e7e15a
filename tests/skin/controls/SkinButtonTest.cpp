// Skin buttons on a skinned dialog: the state pictures shown while hovering, pressing, releasing
// and disabling, the click report by skin name, locked (checked) buttons and the cross-fade.
#include "skin/SkinButton.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

using nsSkin::CBitmapBtn;
using skindialogtest::CTestSkinDialog;

constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kOver = RGB(0, 200, 0);
constexpr COLORREF kDown = RGB(0, 0, 200);
constexpr COLORREF kDisabled = RGB(100, 100, 100);

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class SkinButtons : public testing::Test {
protected:
    void SetUp() override
    {
        const std::pair<const wchar_t*, COLORREF> pictures[] = {
            {L"main.png", kNormal}, {L"over.png", kOver}, {L"down.png", kDown}, {L"disabled.png", kDisabled}};
        for (const auto& [file, colour] : pictures)
            ASSERT_TRUE(skindialogtest::WritePicture(folder.File(file), 100, 80,
                                                     [colour = colour](int, int) { return colour; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(folder.File(L"skin.ini"),
            "[Player]\r\nMain=main.png\r\nOver=over.png\r\nDown=down.png\r\nDisabled=disabled.png\r\n"
            "ButtonAlpha=" + std::string(Fades() ? "1" : "0") + "\r\n"
            "[Player/BUTTONS]\r\n"
            "1=play,10,10,30,20,Play tip,F\r\n"
            "2=Mute,50,10,30,20,Mute tip,T\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 100, 80));
        SetForegroundWindow(dialog.m_hWnd);
        SetActiveWindow(dialog.m_hWnd);
        testwin::PumpPending();
        ASSERT_EQ(dialog.GetButtons().size(), 2u);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    virtual bool Fades() const { return false; }

    CBitmapBtn& Button(size_t index) { return *dynamic_cast<CBitmapBtn*>(dialog.GetButtons()[index]->window.get()); }
    void Send(size_t index, UINT message, WPARAM flags, LPARAM point)
    {
        Button(index).SendMessage(message, flags, point);
        Button(index).UpdateWindow();
        testwin::PumpPending();
    }
    COLORREF Shown(size_t index) { return testwin::WindowPixel(Button(index).m_hWnd, 15, 10); }

    testsupport::ScratchFolder folder{L"skinbuttons"};
    CTestSkinDialog dialog;
};

TEST_F(SkinButtons, AreChildrenWithIdZeroShowingTheirNormalPicture)
{
    CBitmapBtn& play = Button(0);
    EXPECT_EQ(GetDlgCtrlID(play.m_hWnd), 0);
    EXPECT_EQ(GetWindowLongW(play.m_hWnd, GWL_STYLE) & (WS_TABSTOP | WS_BORDER), 0);
    const RECT client = play.GetClientRect();
    EXPECT_EQ(client.right, 30);
    EXPECT_EQ(client.bottom, 20);
    EXPECT_EQ(Shown(0), kNormal);
    EXPECT_EQ(play.GetButtonState(), CBitmapBtn::kNormal);
}

TEST_F(SkinButtons, HoverPressReleaseInsideReportsOneClickByName)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kOver);
    EXPECT_EQ(GetCapture(), Button(0).m_hWnd);
    EXPECT_EQ(Shown(0), kOver);

    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kDown);
    EXPECT_EQ(Shown(0), kDown);
    EXPECT_TRUE(dialog.reports.empty());

    Send(0, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kOver);
    EXPECT_EQ(Shown(0), kOver);
    ASSERT_EQ(dialog.reports.size(), 1u);
    EXPECT_EQ(dialog.reports[0], L"button PLAY");
}

TEST_F(SkinButtons, ReleaseOutsideReportsNothingAndEndsNormal)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    Send(0, WM_LBUTTONUP, 0, At(-8, 40)); // over the dialog
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kNormal);
    EXPECT_EQ(Button(0).GetPreviousState(), CBitmapBtn::kNormal);
    EXPECT_EQ(Shown(0), kNormal);
    EXPECT_TRUE(dialog.reports.empty());
}

TEST_F(SkinButtons, LeavingReturnsToNormalAndReleasesTheCapture)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    ASSERT_EQ(GetCapture(), Button(0).m_hWnd);
    Send(0, WM_MOUSEMOVE, 0, At(-8, 40));
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kNormal);
    EXPECT_EQ(Button(0).GetPreviousState(), CBitmapBtn::kOver);
    EXPECT_NE(GetCapture(), Button(0).m_hWnd);
    EXPECT_EQ(Shown(0), kNormal);
}

TEST_F(SkinButtons, DisabledShowsItsPictureUntilEnabledAgain)
{
    dialog.EnableButton(L"PLAY", FALSE);
    Button(0).UpdateWindow();
    testwin::PumpPending();
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kDisabled);
    EXPECT_EQ(Shown(0), kDisabled);
    dialog.EnableButton(L"PLAY", TRUE);
    Button(0).UpdateWindow();
    testwin::PumpPending();
    EXPECT_EQ(Shown(0), kNormal);
}

TEST_F(SkinButtons, LockedButtonShowsDownWhileCheckedWhateverTheHover)
{
    CBitmapBtn& mute = Button(1);
    EXPECT_TRUE(mute.GetCheck());
    EXPECT_EQ(Shown(1), kDown);
    Send(1, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(Shown(1), kDown);
    EXPECT_NE(GetCapture(), mute.m_hWnd); // a checked button ignores hovering

    mute.SetCheck(FALSE);
    EXPECT_EQ(Shown(1), kNormal);
    Send(1, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_EQ(Shown(1), kNormal); // locked: the picture follows the check, not the hover
    mute.SetCheck(TRUE);
    EXPECT_EQ(Shown(1), kDown);
}

class FadingSkinButtons : public SkinButtons {
protected:
    bool Fades() const override { return true; }
};

TEST_F(FadingSkinButtons, FadeTakesFiveStepsFromTheOldPictureToTheNew)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    ASSERT_TRUE(Button(0).IsFading());
    // Ticks sent by hand: the first step draws the old picture whole, the fifth mostly the new.
    Button(0).SendMessage(WM_TIMER, 0);
    EXPECT_EQ(Shown(0), kNormal);
    for (int step = 1; step < 5; ++step)
        Button(0).SendMessage(WM_TIMER, 0);
    const COLORREF blended = Shown(0);
    EXPECT_GT(GetGValue(blended), 150);
    EXPECT_LT(GetRValue(blended), 60);
    EXPECT_TRUE(Button(0).IsFading());
    Button(0).SendMessage(WM_TIMER, 0);
    EXPECT_FALSE(Button(0).IsFading());
    Button(0).Invalidate(FALSE);
    Button(0).UpdateWindow();
    EXPECT_EQ(Shown(0), kOver);
}

TEST_F(FadingSkinButtons, LockedButtonNeverFades)
{
    Button(1).SetCheck(FALSE);
    Send(1, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_FALSE(Button(1).IsFading());
}

} // namespace
