// The main window on real windows: the views follow its size, minimising keeps the layout, the
// drag strip, the close command, the skin's "Minimize" and removable volumes.
#include <gtest/gtest.h>

#include <windows.h>

#include <dbt.h>

#include "common/StringConv.h"
#include "shell/views/MainAppDlg.h"
#include "skin/SkinState.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/ShellTestSkin.h"

namespace {

using shelltest::ChildRect;

// Runs the main dialog on a real window with test doubles for the executive, the settings and the
// view factory, and sends it sizes, mouse presses, system commands and device messages. The
// fixture writes a skin, fills the settings, hands over the doubles and only then creates the
// window. Results are read from the doubles, from the views' real rectangles and from this
// subclass, which catches the caption press that would start a move. After a change the tests
// mostly pump the pending messages before they look.
class CRecordingMainDlg : public CMainAppDlg {
public:
    std::vector<POINT> dragStarts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            // The cast to short keeps the sign: LOWORD gives 0xFFF6 as 65526, while the real
            // screen coordinate is -10, as can happen on a monitor left of the main one.
            dragStarts.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0; // recorded instead of starting the system's move loop
        }
        return CMainAppDlg::WindowProc(message, wParam, lParam);
    }
};

class MainAppDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in the set-up skips the test's body, but TearDown still runs, which is
        // why it checks for a window before destroying it.
        ASSERT_TRUE(shelltest::WriteShellSkin(folder.Path()));
        settings.values[L"CurrentSkinPath"] = folder.Path();
        settings.values[L"AppName"] = L"Vostrel";
        // The skin engine keeps one current skin file per process: this test's skin becomes it.
        nsSkin::SetSkinFile(folder.File(L"skin.ini"));
        // The dialog gets the addresses of the fixture's own members, and it needs them before
        // Create, since the views come from this factory.
        dialog.SetViewBlock({&executive, &factory, &settings, nullptr});
        ASSERT_TRUE(dialog.Create(CMainAppDlg::kTemplate));
        // Moves the window to the screen's corner and keeps the size it was created with.
        dialog.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOWNOACTIVATE);
        testwin::PumpPending();
    }
    void TearDown() override
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }

    void Resize(int width, int height)
    {
        dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        testwin::PumpPending();
    }
    // at() throws when the factory has made no view of that name, so a missing view fails the test
    // instead of giving an empty rectangle.
    RECT ViewRect(const wchar_t* name) { return ChildRect(factory.made.at(name)->m_hWnd); }
    // Shifts each edge by its own amount: equal amounts on opposite edges move the view, different
    // ones stretch it.
    static RECT Moved(RECT r, int left, int top, int right, int bottom)
    {
        return RECT{r.left + left, r.top + top, r.right + right, r.bottom + bottom};
    }

    testsupport::ScratchFolder folder{L"shell-main"};
    shelltest::CTestExecutive executive;
    shelltest::CMemorySettings settings;
    shelltest::CPlainViewFactory factory;
    // Declared last and so destroyed first, while the doubles it points to still exist.
    CRecordingMainDlg dialog;
};

std::string Text(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

struct SSizeCase {
    int dW;
    int dH;
};

class MainLayoutTest : public MainAppDlgTest, public testing::WithParamInterface<SSizeCase> {};

TEST_P(MainLayoutTest, ViewsFollowTheWindowsSizeByTheirRules)
{
    const auto [dW, dH] = GetParam();
    Resize(shelltest::kMainWidth + dW, shelltest::kMainHeight + dH);
    // Division drops the fraction towards zero, so 101 gives 50 and -101 gives -50. At 101 the
    // browse pane grows by 50 and the preview, whose left edge moves 50 and right edge 101, takes
    // the remaining 51.
    const int half = dW / 2;
    const struct {
        const wchar_t* name;
        RECT expected;
    } rows[] = {
        {L"SlideList", Moved(shelltest::kSlideRect, 0, dH, dW, dH)},
        {L"BrowseFileWnd", Moved(shelltest::kBrowseRect, 0, 0, half, dH)},
        {L"PreViewWnd", Moved(shelltest::kPreviewRect, half, 0, dW, dH)},
        {L"TitleWnd", Moved(shelltest::kTitleRect, 0, dH, 0, dH)},
        {L"MusicList", Moved(shelltest::kMusicRect, 0, dH, dW, dH)},
    };
    for (const auto& row : rows) {
        const RECT actual = ViewRect(row.name);
        EXPECT_TRUE(EqualRect(&actual, &row.expected))
            << nsWin::WideToUtf8(row.name) << " " << Text(actual) << " expected " << Text(row.expected);
    }
    // The two panes hear their new size before they move.
    const auto& notices = factory.made.at(L"BrowseFileWnd")->sizeNotices;
    // back() on an empty list is undefined, so the test stops here if the pane was told nothing.
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(static_cast<WPARAM>(shelltest::kBrowseRect.right - shelltest::kBrowseRect.left + half),
              notices.back().first);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainLayoutTest,
                         testing::Values(SSizeCase{101, 0}, SSizeCase{-101, 0}, SSizeCase{0, 30}, SSizeCase{101, 30},
                                         SSizeCase{-101, -40}));

TEST_F(MainAppDlgTest, MinimisingAndRestoringKeepsTheLayout)
{
    // A size other than the skin's own, so a layout that fell back to its starting rectangles
    // would be noticed.
    Resize(shelltest::kMainWidth + 60, shelltest::kMainHeight + 20);
    const RECT browse = ViewRect(L"BrowseFileWnd");
    const RECT slide = ViewRect(L"SlideList");
    // A minimised window reports a client size of zero. Views that followed it would collapse, and
    // their proportions could be lost on the way back.
    dialog.ShowWindow(SW_MINIMIZE);
    testwin::PumpPending();
    EXPECT_TRUE(IsIconic(dialog.m_hWnd));
    dialog.ShowWindow(SW_RESTORE);
    testwin::PumpPending();
    const RECT browseAfter = ViewRect(L"BrowseFileWnd");
    const RECT slideAfter = ViewRect(L"SlideList");
    EXPECT_TRUE(EqualRect(&browse, &browseAfter)) << Text(browseAfter);
    EXPECT_TRUE(EqualRect(&slide, &slideAfter)) << Text(slideAfter);
}

struct SPress {
    POINT client;
    bool drags;
};

class DragStripTest : public MainAppDlgTest, public testing::WithParamInterface<SPress> {};

TEST_P(DragStripTest, OnlyPressesInsideTheTopStripDragTheWindow)
{
    POINT screen = GetParam().client;
    ClientToScreen(dialog.m_hWnd, &screen);
    // The cursor is put where the message says the press is, so the message and the cursor's
    // position agree.
    SetCursorPos(screen.x, screen.y);
    SendMessageW(dialog.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(GetParam().client.x, GetParam().client.y));
    testwin::PumpPending();
    EXPECT_EQ(GetParam().drags ? 1u : 0u, dialog.dragStarts.size());
    // Ends the press, so that no button state or capture is left for what follows.
    SendMessageW(dialog.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(GetParam().client.x, GetParam().client.y));
}

// The strip's last point is x = 1044, y = 43: one pixel further right or down no longer drags.
INSTANTIATE_TEST_SUITE_P(Points, DragStripTest,
                         testing::Values(SPress{{1044, 43}, true}, SPress{{0, 0}, true}, SPress{{500, 20}, true},
                                         SPress{{1045, 10}, false}, SPress{{10, 44}, false},
                                         SPress{{700, 300}, false}));

TEST_F(MainAppDlgTest, TheSystemCloseCommandRunsPowerOffAndNothingElse)
{
    SendMessageW(dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Exactly one command, checked before the first entry is read.
    ASSERT_EQ(1u, executive.executed.size());
    EXPECT_EQ(L"Power_Off", executive.executed[0].name);
    for (INT_PTR word : executive.executed[0].param.words)
        EXPECT_EQ(0, word);
    // The executive only records the command, so the window must still stand: the dialog leaves
    // closing to the command and does not destroy itself.
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

TEST_F(MainAppDlgTest, TheSkinsMinimizeMinimisesAndOfferedAgainRestores)
{
    // The name matches in either case. The same command works both ways, minimising a normal
    // window and restoring a minimised one. A false result, as for "BtnStart" below, means the
    // dialog did not take the command.
    EXPECT_TRUE(dialog.ProcessCommand(L"minimize"));
    testwin::PumpPending();
    EXPECT_TRUE(IsIconic(dialog.m_hWnd));
    EXPECT_TRUE(dialog.ProcessCommand(L"Minimize"));
    testwin::PumpPending();
    EXPECT_FALSE(IsIconic(dialog.m_hWnd));
    EXPECT_FALSE(dialog.ProcessCommand(L"BtnStart"));
}

TEST_F(MainAppDlgTest, TheTitleLabelGivesTheCaptionRectangleAndTheSettingTheWindowText)
{
    const RECT expected{12, 12, 312, 32};
    EXPECT_TRUE(EqualRect(&expected, &dialog.GetCaptionRect())) << Text(dialog.GetCaptionRect());
    EXPECT_EQ(L"Vostrel", dialog.GetWindowText());
}

TEST_F(MainAppDlgTest, TheLastArrivedVolumeIsRememberedUntilADeviceLeaves)
{
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 stands for drive A, so 0x10, bit 4, is drive E.
    volume.dbcv_unitmask = 0x10;
    EXPECT_EQ(0, SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume)));
    EXPECT_EQ(L"E:", dialog.GetLastVolumeDrive());
    // Bits 2 and 4 are drives C and E, and the lower one is taken.
    volume.dbcv_unitmask = 0x14; // the lowest drive counts
    SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
    EXPECT_EQ(L"C:", dialog.GetLastVolumeDrive());
    // This event comes with no data, so the handler must not read through its null parameter.
    SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_EQ(L"C:", dialog.GetLastVolumeDrive()) << "other events change nothing";
    // A bare header of another device type. Its removal still clears the remembered drive, so the
    // type of the leaving device does not matter.
    DEV_BROADCAST_HDR port{};
    port.dbch_size = sizeof(port);
    port.dbch_devicetype = DBT_DEVTYP_PORT;
    SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(L"", dialog.GetLastVolumeDrive());
    EXPECT_EQ(nullptr, dialog.ImportFromDevice());
    // Drive E is remembered again first. Otherwise the drive would already be empty and the port's
    // arrival would prove nothing.
    volume.dbcv_unitmask = 0x10;
    SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
    SendMessageW(dialog.m_hWnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&port));
    EXPECT_EQ(L"", dialog.GetLastVolumeDrive()) << "an arrival that is no volume";
}

} // namespace
