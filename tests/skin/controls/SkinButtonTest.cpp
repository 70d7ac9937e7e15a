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

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

class SkinButtons : public testing::Test {
protected:
    void SetUp() override
    {
        const std::pair<const wchar_t*, COLORREF> pictures[] = {
            {L"main.png", kNormal}, {L"over.png", kOver}, {L"down.png", kDown}, {L"disabled.png", kDisabled}};
        for (const auto& [file, colour] : pictures)
            ASSERT_TRUE(skindialogtest::WritePicture(folder.File(file), 100, 80,
                                                     [colour = colour](int, int) { return colour; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Player]\r\nMain=main.png\r\nOver=over.png\r\nDown=down.png\r\nDisabled=disabled.png\r\n"
            "ButtonAlpha=" +
                std::string(Fades() ? "1" : "0") +
                "\r\n"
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

// A click whose command ran a menu: the cursor moving away afterwards unlights the button.
TEST_F(SkinButtons, AfterAClickTheCursorLeavingUnlightsIt)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    Send(0, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    Send(0, WM_LBUTTONUP, 0, At(5, 5));
    ASSERT_EQ(Button(0).GetButtonState(), CBitmapBtn::kOver);
    EXPECT_EQ(GetCapture(), Button(0).m_hWnd) << "held, as a hover is";
    Send(0, WM_MOUSEMOVE, 0, At(-8, 40));
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kNormal);
    EXPECT_EQ(Shown(0), kNormal);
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

// A tab checked by its pick while hovered: the next click elsewhere must not come to it.
TEST_F(SkinButtons, CheckedWhileHoveredLetsTheMouseGoWhenTheCursorLeaves)
{
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    ASSERT_EQ(GetCapture(), Button(0).m_hWnd);
    Button(0).SetCheck(TRUE);
    Send(0, WM_MOUSEMOVE, 0, At(6, 6));
    EXPECT_EQ(GetCapture(), Button(0).m_hWnd); // still over it
    Send(0, WM_MOUSEMOVE, 0, At(-8, 40));
    EXPECT_NE(GetCapture(), Button(0).m_hWnd);
    EXPECT_TRUE(Button(0).GetCheck());
}

TEST_F(SkinButtons, CheckedStaysDownWhenItLosesTheFocus)
{
    ::SetFocus(Button(0).m_hWnd);
    Button(0).SetCheck(TRUE);
    ::SetFocus(dialog.m_hWnd);
    Button(0).UpdateWindow();
    testwin::PumpPending();
    EXPECT_EQ(Button(0).GetButtonState(), CBitmapBtn::kDown);
    EXPECT_EQ(Shown(0), kDown);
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

TEST_F(SkinButtons, NewPicturesFromTheDialogReachTheButton)
{
    const RECT part{10, 10, 40, 30};
    Button(0).SetBitmaps(dialog.GetDownImage(), &part, &part, &part, &part);
    Button(0).UpdateWindow();
    EXPECT_EQ(Shown(0), kDown);
    dialog.SetButtonImages(L"PLAY", L"", L"", L"", L""); // no name: the dialog's own pictures
    Button(0).UpdateWindow();
    EXPECT_EQ(Shown(0), kNormal);
}

TEST_F(SkinButtons, PicturesAsWideAsTheButtonAreBandsElseColumns)
{
    // 30 wide (the button's width) and 80 high: four bands of 20 rows, each its own colour.
    const COLORREF bands[] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
    ASSERT_TRUE(
        skindialogtest::WritePicture(folder.File(L"bands.png"), 30, 80, [&](int, int y) { return bands[y / 20]; }));
    ASSERT_TRUE(
        skindialogtest::WritePicture(folder.File(L"columns.png"), 120, 20, [&](int x, int) { return bands[x / 30]; }));
    struct Case {
        const wchar_t* file;
        int slice;
        COLORREF normal;
        COLORREF over;
    };
    const Case cases[] = {{L"bands.png", -1, bands[0], bands[1]},
                          {L"columns.png", -1, bands[0], bands[1]},
                          {L"columns.png", 2, bands[2], bands[2]}};
    for (const Case& c : cases) {
        if (c.slice < 0)
            Button(0).LoadBitmap(folder.File(c.file));
        else
            Button(0).LoadBitmapSlice(folder.File(c.file), c.slice);
        Button(0).UpdateWindow();
        EXPECT_EQ(Shown(0), c.normal) << c.file;
        Send(0, WM_MOUSEMOVE, 0, At(5, 5));
        EXPECT_EQ(Shown(0), c.over) << c.file;
        Send(0, WM_MOUSEMOVE, 0, At(-8, 40));
    }
    Button(0).LoadBitmap(folder.File(L"missing.png")); // nothing changes
    Button(0).UpdateWindow();
    EXPECT_EQ(Shown(0), bands[2]);
}

TEST_F(SkinButtons, CaptionTakesTheStateColourAndNoShadowWhenDisabled)
{
    CBitmapBtn& play = Button(0);
    const COLORREF normal = RGB(255, 255, 255), over = RGB(255, 255, 0), down = RGB(0, 255, 255),
                   disabled = RGB(0, 0, 0), shadow = RGB(255, 0, 255);
    play.SetTextColors(&normal, &over, &down, &disabled, &shadow);
    play.SetShadow(TRUE);
    const int offset[2] = {30, 0}; // the shadow lands outside the button
    play.SetShadowOffset(offset);
    play.SetFontFaceAndHeight(18, L"DejaVu Sans");
    play.SetWindowText(L"\x2588"); // a full block: the centre is caption colour
    const auto count = [&](COLORREF colour) {
        int found = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                found += testwin::WindowPixel(play.m_hWnd, x, y) == colour;
        return found;
    };
    play.Invalidate(FALSE);
    play.UpdateWindow();
    EXPECT_GT(count(normal), 0);
    Send(0, WM_MOUSEMOVE, 0, At(5, 5));
    EXPECT_GT(count(over), 0);
    EXPECT_EQ(count(normal), 0);
    Send(0, WM_MOUSEMOVE, 0, At(-8, 40));
    // A shadow offset by less than the caption's width shows next to it while enabled...
    const int back[2] = {2, 0};
    play.SetShadowOffset(back);
    play.Invalidate(FALSE);
    play.UpdateWindow();
    EXPECT_GT(count(shadow), 0);
    // ...and not at all when disabled.
    play.EnableWindow(FALSE);
    play.UpdateWindow();
    EXPECT_GT(count(disabled), 0);
    EXPECT_EQ(count(shadow), 0);
}

class FadingSkinButtons : public SkinButtons {
protected:
    bool Fades() const override { return true; }
};

TEST_F(FadingSkinButtons, FadeTakesFiveStepsFromTheOldPictureToTheNew)
{
    Button(0).SendMessage(WM_MOUSEMOVE, 0, At(5, 5));
    ASSERT_TRUE(Button(0).IsFading());
    // Ticks sent by hand only (the real timer would step on a busy machine): the first step draws
    // the old picture whole, the fifth mostly the new.
    ::KillTimer(Button(0).m_hWnd, 0);
    Button(0).UpdateWindow();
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
