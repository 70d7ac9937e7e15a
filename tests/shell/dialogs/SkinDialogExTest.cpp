// The skinned dialog base on real windows: control events become named commands, refreshes by
// name reach the controls of that name, the dialog's own commands, the hosted views.
#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "common/DialogPlacement.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinState.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/ShellTestSkin.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/Waits.h"
#include "tests/support/ScriptedModal.h"

#include <thread>

namespace {

using shelltest::CTestExecutive;

// Drives the skinned dialog through real window messages and reads the results from the doubles
// linked behind it: an executive, settings and a view factory. CTestDialog only makes
// ProcessCommand callable from a test. The fixture writes a scratch skin, links the doubles and
// creates the window, so a SkinDialogExTest case starts with a visible dialog and an empty list of
// executed commands. The later suites check the name copy, the colour parser and the centring
// arithmetic by plain calls, without the fixture.
class CTestDialog : public CSkinDialogInfoEx {
public:
    CTestDialog() : CSkinDialogInfoEx(CSkinDialogEx::kPopupTemplate) {}
    using CSkinDialogInfoEx::ProcessCommand;
};

class SkinDialogExTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but gtest still calls TearDown.
        ASSERT_TRUE(shelltest::WriteShellSkin(folder.Path()));
        settings.values[L"CurrentSkinPath"] = folder.Path();
        // The skin engine keeps one current skin file per process: this test's skin becomes it.
        nsSkin::SetSkinFile(folder.File(L"skin.ini"));
        // The links and the skin name go in before Create, because the skin's views are already
        // there once SetUp ends: the view test finds five without loading anything itself.
        dialog.SetViewBlock({&executive, &factory, &settings, nullptr});
        dialog.SetSkinName(L"MainDlg");
        ASSERT_TRUE(dialog.Create(CSkinDialogEx::kPopupTemplate));
        dialog.ShowWindow(SW_SHOWNOACTIVATE);
        testwin::PumpPending();
    }
    void TearDown() override
    {
        // The handle is null when SetUp stopped before Create.
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }

    // Gives null when no control has the name, so a test that sends messages to the handle asserts
    // it first.
    HWND Button(const wchar_t* name) const
    {
        CWnd* control = dialog.FindControl(name);
        return control ? control->m_hWnd : nullptr;
    }

    // Members are destroyed in reverse order: the dialog, declared last, goes before the doubles
    // it was given pointers to, and the folder goes last.
    testsupport::ScratchFolder folder{L"shell-dialog"};
    CTestExecutive executive;
    shelltest::CMemorySettings settings;
    shelltest::CPlainViewFactory factory;
    CTestDialog dialog;
};

TEST_F(SkinDialogExTest, AClickOnASkinButtonRunsItsCommandWithTheDialogWindowAndTheCursor)
{
    const HWND button = Button(L"BtnStart");
    ASSERT_TRUE(button);
    // The command carries the cursor's screen position, not the click's own (5, 5), so the cursor
    // is put at a known point: 300 and 200 come back in words 1 and 2.
    SetCursorPos(300, 200);
    // The click is sent, not posted: the command has run when the second call returns, and the
    // list can be read without pumping.
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, executive.executed.size());
    const auto& run = executive.executed[0];
    EXPECT_TRUE(nsWin::EqualsNoCase(run.name, L"BtnStart"));
    EXPECT_EQ(kCommandClick, run.kind);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(dialog.m_hWnd), run.param.words[0]) << "the dialog, not the control";
    EXPECT_EQ(300, run.param.words[1]);
    EXPECT_EQ(200, run.param.words[2]);
}

// A page's owner is offered the page's buttons first: what it takes never reaches the table,
// what it leaves does.
TEST_F(SkinDialogExTest, APagesOwnerTakesTheButtonsItClaimsBeforeTheTable)
{
    struct COwner final : IPageOwner {
        std::vector<std::wstring> offered;
        bool take = true;
        BOOL OnPageButton(const std::wstring& name) override
        {
            // The offer is recorded whatever the answer, so the test can tell a button that was
            // offered from one that was taken.
            offered.push_back(name);
            return take;
        }
        BOOL OnPageComboChanged(const std::wstring&, int) override { return FALSE; }
    } owner;
    dialog.SetPageOwner(&owner);
    const HWND button = Button(L"BtnStart");
    ASSERT_TRUE(button);
    // The same click runs twice. With take true the executive gets 0 commands, with take false it
    // gets 1, and the owner is asked once each time. Both lists are cleared per round so that the
    // counts belong to that round.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "left");
        owner.take = take;
        owner.offered.clear();
        executive.executed.clear();
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        ASSERT_EQ(1u, owner.offered.size());
        EXPECT_TRUE(nsWin::EqualsNoCase(owner.offered[0], L"BtnStart"));
        EXPECT_EQ(take ? 0u : 1u, executive.executed.size());
    }
    // The owner is a local of this test while the dialog lives until TearDown, so the link is
    // dropped before the owner goes out of scope.
    dialog.SetPageOwner(nullptr);
}

TEST_F(SkinDialogExTest, UpdateUIByNameEnablesAndChecksTheControlsOfThatName)
{
    const HWND start = Button(L"BtnStart");
    // The state is set in the executive, and UpdateUI then carries it to the control: 0 disables
    // the button, 1 below enables it again.
    executive.SetEnabled(L"BtnStart", 0, FALSE);
    dialog.UpdateUI(L"BtnStart");
    EXPECT_FALSE(IsWindowEnabled(start));
    executive.SetEnabled(L"BtnStart", 1, FALSE);
    executive.SetValue(L"BtnStart", 1, FALSE);
    // Blank entries and spaces around the commas are tolerated: this list still refreshes just
    // BtnStart.
    dialog.UpdateUI(L" ,BtnStart, ");
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_TRUE(dialog.FindButton(L"BtnStart")->GetCheck());
    // The check does not follow "not zero": value 1 checked the button above, and value 2 clears
    // it.
    executive.SetValue(L"BtnStart", 2, FALSE);
    dialog.UpdateUI(L"BtnStart");
    EXPECT_FALSE(dialog.FindButton(L"BtnStart")->GetCheck());
}

TEST_F(SkinDialogExTest, NamesWithoutACommandRowLeaveTheirControlsAlone)
{
    // "BtnShowHide" and "MainDlgTitle" have no row: refreshing must not disable them.
    dialog.UpdateUI(L"BtnShowHide,MainDlgTitle");
    EXPECT_TRUE(IsWindowEnabled(Button(L"BtnShowHide")));
    EXPECT_TRUE(IsWindowEnabled(Button(L"MainDlgTitle")));
    dialog.UpdateUI(L"");
    EXPECT_TRUE(IsWindowEnabled(Button(L"BtnShowHide")));
    EXPECT_TRUE(IsWindowEnabled(Button(L"MainDlgTitle")));
    EXPECT_TRUE(IsWindowEnabled(Button(L"Power_Off")));
}

TEST_F(SkinDialogExTest, TheDialogsOwnNamesShowAndHideIt)
{
    // Both "this" and the dialog's own name, in any case, address this dialog. ShowHide turns the
    // current state round: hidden here, then shown, then hidden again. The result tells whether
    // the dialog handled the name itself.
    EXPECT_TRUE(dialog.ProcessCommand(L"this.Hide"));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.ProcessCommand(L"mainDLG.showhide"));
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(dialog.ProcessCommand(L"MainDlg.ShowHide"));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.ProcessCommand(L"OtherDlg.Hide")) << "another dialog's name goes to the table";
    // A known prefix with an unknown verb is refused, and so is a plain command name without a
    // prefix.
    EXPECT_FALSE(dialog.ProcessCommand(L"this.Spin"));
    EXPECT_FALSE(dialog.ProcessCommand(L"BtnStart"));
}

TEST_F(SkinDialogExTest, OtherModulesAskForCommandsByMessage)
{
    // wParam holds the kind of request as a message number and lParam points to the name.
    // SendMessageW returns after the handling, so the pointer need not live longer.
    EXPECT_EQ(0, SendMessageW(dialog.m_hWnd, WM_EXECUTE_COMMAND, WM_LBUTTONUP, reinterpret_cast<LPARAM>(L"BtnStart")));
    EXPECT_EQ(0,
              SendMessageW(dialog.m_hWnd, WM_EXECUTE_COMMAND, WM_CONTEXTMENU, reinterpret_cast<LPARAM>(L"BtnStart")));
    EXPECT_EQ(
        0, SendMessageW(dialog.m_hWnd, WM_EXECUTE_COMMAND, WM_OUTSIDE_REQUEST, reinterpret_cast<LPARAM>(L"BtnStart")));
    // A message number that stands for no kind of command runs nothing, yet the answer is 0 as for
    // the others. Only the list tells them apart: four requests, three entries, in the order sent.
    EXPECT_EQ(0, SendMessageW(dialog.m_hWnd, WM_EXECUTE_COMMAND, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(L"BtnStart")));
    ASSERT_EQ(3u, executive.executed.size());
    EXPECT_EQ(kCommandClick, executive.executed[0].kind);
    EXPECT_EQ(kCommandContextMenu, executive.executed[1].kind);
    EXPECT_EQ(kCommandOutsideRequest, executive.executed[2].kind);
}

TEST_F(SkinDialogExTest, TheSkinsViewsAreMadeAtTheirRectanglesAndRefusedOnesSkipped)
{
    ASSERT_EQ(5u, dialog.GetAppViews().size());
    const RECT browse = shelltest::ChildRect(factory.made[L"BrowseFileWnd"]->m_hWnd);
    EXPECT_TRUE(EqualRect(&shelltest::kBrowseRect, &browse));
    // Loading the same skin again rebuilds the views. With two of the five names refused, three
    // remain, and a refused name leaves no gap or null entry in the count.
    factory.refused = {L"SlideList", L"MusicList"};
    dialog.LoadSkin(L"MainDlg");
    EXPECT_EQ(5u, factory.destroyed.size()) << "the views made before go first";
    EXPECT_EQ(3u, dialog.GetAppViews().size());
    EXPECT_EQ(0u, factory.made.count(L"SlideList"));
}

TEST_F(SkinDialogExTest, TheInitSizeGivesTheDesignRectangleAndTheWindowSize)
{
    const RECT window = dialog.GetWindowRect();
    EXPECT_EQ(shelltest::kMainWidth, window.right - window.left);
    EXPECT_EQ(shelltest::kMainHeight, window.bottom - window.top);
    EXPECT_EQ(shelltest::kMainWidth, dialog.GetDesignRect().right);
}

// The box's buttons say what they do; the one pressed is answered.
TEST_F(SkinDialogExTest, AChoiceBoxShowsItsOwnButtonTextsAndAnswersThePressedOne)
{
    nsWin::CGdiplusSession pictures; // for the screenshot
    std::vector<std::wstring> shown;
    // Away from the screen's centre, so that a box centred on the screen tells.
    dialog.SetWindowPos(nullptr, 20, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT boxFrame{};
    HWND boxOwner = nullptr;
    // ShowChoiceBox blocks this thread until the box is answered, so the script has to be started
    // before it. The script writes shown, boxFrame and boxOwner by reference, and they are read
    // only after Join.
    testsupport::CScriptedUser user([&] {
        HWND box = nullptr;
        testsupport::WaitUntil(
            [&] {
                // #32770 is the system's window class for dialogs. A box that exists but is not
                // yet visible counts as not found.
                box = FindWindowW(L"#32770", L"Choice");
                if (box && !IsWindowVisible(box))
                    box = nullptr;
                return box != nullptr;
            },
            testsupport::kPatientWaitMs, 25);
        if (!box)
            return;
        // A visible box need not be painted yet, and the picture below is taken from the screen.
        Sleep(200);
        for (int id : {IDYES, IDNO, IDCANCEL}) {
            wchar_t text[64] = {};
            GetDlgItemTextW(box, id, text, 64);
            shown.push_back(text);
        }
        RECT frame{};
        GetWindowRect(box, &frame);
        boxFrame = frame;
        boxOwner = GetWindow(box, GW_OWNER);
        testsupport::SaveScreenPng(frame, testsupport::ShotPath(L"choice-box.png"));
        // A button id with 0 in the high word is what a click on that button sends. It is posted
        // so that the script does not wait for the box to close.
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    // Only the texts change: the answer is still the id of the pressed button, so "Go back"
    // returns IDCANCEL.
    const int answer =
        ShowChoiceBox(dialog.m_hWnd, L"Save the changes first?", L"Choice", MB_YESNOCANCEL | MB_ICONQUESTION,
                      {{IDYES, L"Save"}, {IDNO, L"Discard"}, {IDCANCEL, L"Go back"}});
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_EQ((std::vector<std::wstring>{L"Save", L"Discard", L"Go back"}), shown);
    EXPECT_EQ(dialog.m_hWnd, boxOwner) << "the box belongs to its window";
    const RECT owner = dialog.GetWindowRect();
    EXPECT_NEAR((owner.left + owner.right) / 2, (boxFrame.left + boxFrame.right) / 2, 2) << "centred over its window";
    EXPECT_NEAR((owner.top + owner.bottom) / 2, (boxFrame.top + boxFrame.bottom) / 2, 2) << "centred over its window";

    // The next plain box has the system's texts again.
    shown.clear();
    // MessageBoxW blocks this thread too, so another one looks for the box, up to 200 times with
    // 25 ms between, and answers No.
    std::thread again([&] {
        for (int i = 0; i < 200; ++i) {
            HWND box = FindWindowW(L"#32770", L"Plain");
            if (box && IsWindowVisible(box)) {
                wchar_t text[64] = {};
                GetDlgItemTextW(box, IDYES, text, 64);
                shown.push_back(text);
                PostMessageW(box, WM_COMMAND, IDNO, 0);
                return;
            }
            Sleep(25);
        }
    });
    EXPECT_EQ(IDNO, ::MessageBoxW(dialog.m_hWnd, L"Plain?", L"Plain", MB_YESNO));
    again.join();
    ASSERT_EQ(1u, shown.size());
    // The system's own text depends on its language, so the test only demands that it is not the
    // one set before.
    EXPECT_NE(L"Save", shown[0]);
}

// Six characters hold five letters and the terminating zero, so "MediaNavDlg" is cut to "Media",
// and the cut still answers S_OK. No window is needed for this.
TEST(SkinDialogExViewTest, GetNameCopiesWithinTheBuffer)
{
    CSkinDialogEx dialog;
    dialog.SetSkinName(L"MediaNavDlg");
    wchar_t small[6] = {};
    EXPECT_EQ(E_POINTER, dialog.GetName(nullptr, 6));
    EXPECT_EQ(S_OK, dialog.GetName(small, 6));
    EXPECT_STREQ(L"Media", small);
}

struct SHexColour {
    const wchar_t* text;
    COLORREF colour;
};

class HexColourTest : public testing::TestWithParam<SHexColour> {};

// COLORREF keeps red in its lowest byte, so the text cannot simply be taken as one hexadecimal
// number: 102030 has to give red 0x10 and blue 0x30.
TEST_P(HexColourTest, ReadsPairsRedFirst)
{
    EXPECT_EQ(GetParam().colour, ParseHexColor(GetParam().text)) << GetParam().text;
}

// The prefix is optional and may be in either case. Missing digits count as zeros on the right:
// "FF" is red alone, and "12345" reads as 12, 34, 50.
INSTANTIATE_TEST_SUITE_P(Texts, HexColourTest,
                         testing::Values(SHexColour{L"00FF00", RGB(0, 255, 0)}, SHexColour{L"0x00ff00", RGB(0, 255, 0)},
                                         SHexColour{L"0X102030", RGB(0x10, 0x20, 0x30)},
                                         SHexColour{L"FF", RGB(255, 0, 0)}, SHexColour{L"12345", RGB(0x12, 0x34, 0x50)},
                                         SHexColour{L"", 0}, SHexColour{L"0x", 0}));

// An owner rectangle left empty means that there is no owner.
struct SCentreCase {
    SIZE size;
    RECT owner;
    RECT work;
    POINT expected;
};

class CentredPositionTest : public testing::TestWithParam<SCentreCase> {};

TEST_P(CentredPositionTest, OverTheOwnerAndInsideTheWorkArea)
{
    const SCentreCase& c = GetParam();
    const POINT at = nsDialogs::CentredPosition(c.size, c.owner, c.work);
    EXPECT_EQ(c.expected.x, at.x);
    EXPECT_EQ(c.expected.y, at.y);
}

// The first case gives (1050 - 780) / 2 = 135 and (670 - 560) / 2 = 55. In the third the owner's
// middle would put the box at (710, 570), which is held back to 1280 - 780 = 500 and 1024 - 560 =
// 464. When the box is larger than the work area, the top-left corner wins over the far edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredPositionTest,
    testing::Values(SCentreCase{{780, 560}, {0, 0, 1050, 670}, {0, 0, 1280, 1024}, {135, 55}}, // over the owner
                    SCentreCase{{780, 560}, {}, {0, 0, 1280, 1024}, {250, 232}},               // no owner: the screen
                    SCentreCase{{780, 560}, {900, 700, 1300, 1000}, {0, 0, 1280, 1024}, {500, 464}}, // kept on screen
                    SCentreCase{{1400, 1100}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0}})); // too large: top-left

// A dialog asked to open centred does so over its owner, as every dialog of the program does.
TEST_F(SkinDialogExTest, ADialogCentredOverItsOwnerOpensInItsMiddle)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, RECT{40, 30, 1240, 830}, nullptr, 0));
    CTestDialog centred;
    centred.SetViewBlock(SViewLinks{&executive, nullptr, &settings, nullptr});
    centred.SetSkinName(L"MainDlg");
    // Set before Create, since the place is chosen while the dialog opens. The owner's middle is
    // (40 + 1240) / 2 = 640 and (30 + 830) / 2 = 430.
    centred.SetCentredOverOwner(true);
    ASSERT_TRUE(centred.CDialog::Create(CSkinDialogEx::kPopupTemplate, &owner));
    const RECT window = centred.GetWindowRect();
    EXPECT_GT(window.right - window.left, 0);
    EXPECT_NEAR(640, (window.left + window.right) / 2, 1);
    EXPECT_NEAR(430, (window.top + window.bottom) / 2, 1);
    // Windows destroys owned windows along with their owner, so the dialog goes first.
    centred.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace
