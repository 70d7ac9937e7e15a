// Window behaviour of skin dialogs on real windows: picture windows shaped by a mask, the
// stretched resizing mask, the frame's hit test and resizing, and dragging by the background.
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

#include "skin/SkinPreparedPictures.h"

namespace {

using skindialogtest::CTestSkinDialog;

constexpr COLORREF kWhite = RGB(255, 255, 255);

SIZE WindowSize(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// The window's region, or none when it has none.
HRGN WindowRegion(HWND window)
{
    // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
    // It is deleted again when the window has no region; otherwise the caller owns the returned
    // copy, and changing it leaves the window alone.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, region) == ERROR) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

// Each test gets freshly written pictures and skin.ini. The folder is declared before the dialog,
// so the dialog object is destroyed first, while its files still exist.
class SkinDialogWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Picture window: mask 60 x 40 whose left 10 columns are white (outside the shape).
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"mask.png"), 60, 40,
                                                 [](int x, int) { return x < 10 ? kWhite : RGB(0, 0, 0); }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"panel.png"), 60, 40, [](int, int) { return RGB(0, 180, 0); }));
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 100, 80, [](int, int) { return RGB(0, 0, 180); }));
        // Resizing mask 100 x 80 with a white 10 x 10 top-right corner.
        ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"resize.png"), 100, 80, [](int x, int y) {
            return x >= 90 && y < 10 ? kWhite : RGB(9, 9, 9);
        }));
        // Picture has a panel, a mask and an offset. Unmasked names a mask file that is never
        // written, and Bare names none, so both lack a shape for different reasons. Resizing and
        // Framed have the same four edges and differ only in the resizing mask.
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Picture]\r\nWindowtype=1\r\nMain=main.png\r\nNormalNoAdvancedPanel=panel.png\r\n"
            "MaskNoAdvancedPanel=mask.png\r\nMaskOffsetSize=5,3\r\n"
            "[Picture/STRINGSINFO]\r\n1=MMMM,20,5,35,25,14,700,0,255,0,0\r\n"
            "[Unmasked]\r\nWindowtype=1\r\nMain=main.png\r\nMaskNoAdvancedPanel=missing.png\r\n"
            "[Bare]\r\nWindowtype=1\r\nMain=main.png\r\n"
            "[Resizing]\r\nMain=main.png\r\nTopParam=100,10,20,10,0,0\r\nLeftParam=8,60,20,10,0,0\r\n"
            "BottomParam=100,10,20,10,0,0\r\nRightParam=8,60,20,10,0,0\r\nResizingMask=resize.png\r\n"
            "[Framed]\r\nMain=main.png\r\nTopParam=100,10,20,10,0,0\r\nLeftParam=8,60,20,10,0,0\r\n"
            "BottomParam=100,10,20,10,0,0\r\nRightParam=8,60,20,10,0,0\r\n"));
    }
    // A test may stop before its window is opened, so the handle is checked first.
    void TearDown() override
    {
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
    // Takes a point relative to the window's top-left corner and adds the window's position,
    // because WM_NCHITTEST carries screen coordinates.
    LRESULT HitTest(int x, int y)
    {
        const RECT window = dialog.GetWindowRect();
        return dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y));
    }

    testsupport::ScratchFolder folder{L"skindialog-window"};
    CTestSkinDialog dialog;
};

TEST_F(SkinDialogWindow, APictureWindowTakesTheShapeAndSizeOfItsMask)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Picture"));
    EXPECT_EQ(dialog.GetWindowType(), 1);
    const SIZE size = WindowSize(dialog);
    // The size is the mask's plus the offset: 60 + 5 = 65 wide and 40 + 3 = 43 high. Main, at 100
    // x 80, does not decide it. The region starts at 10 white columns + 5 = 15.
    EXPECT_EQ(size.cx, 65);
    EXPECT_EQ(size.cy, 43);
    CRgn region(WindowRegion(dialog));
    ASSERT_TRUE(region.IsValid());
    const RECT box = region.GetRgnBox();
    EXPECT_EQ(box.left, 15); // the white columns are left out, then the offset
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 65);
    EXPECT_EQ(box.bottom, 43);
    EXPECT_EQ(testwin::WindowPixel(dialog, 40, 38), RGB(0, 180, 0)); // the panel picture, not Main
    // Only pure red pixels count, since smoothed glyph edges mix with the green panel. More than
    // 20 of the 35 x 25 = 875 scanned pixels is enough to show that the text was drawn, without
    // depending on exact glyph shapes.
    int red = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 20; x < 55; ++x)
            red += testwin::WindowPixel(dialog, x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 20);
    // No frame: no resize zones.
    EXPECT_EQ(HitTest(62, 40), HTCLIENT);
}

// A section prepared beside the thread is made from the prepared pictures and region: with its
// files gone meanwhile, the window still has the mask's shape and the panel's picture.
TEST_F(SkinDialogWindow, APreparedSectionIsMadeFromWhatWasPrepared)
{
    // The pictures are deleted later in this test, so it works on copies in a folder of its own.
    // The copied skin.ini stays, because the dialog is opened with it.
    testsupport::ScratchFolder prepared{L"skindialog-prepared"};
    for (const wchar_t* name : {L"mask.png", L"panel.png", L"main.png"})
        ASSERT_TRUE(CopyFileW(folder.File(name).c_str(), prepared.File(name).c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(folder.File(L"skin.ini").c_str(), prepared.File(L"skin.ini").c_str(), FALSE));
    {
        // The inner block ends this object's life before the window is opened, so the prepared
        // pictures and region have to outlast the object that requested them.
        nsSkin::CSectionPreparation preparation;
        preparation.Prepare(prepared.File(L"skin.ini"), L"Picture");
        // The preparation must have finished before the pictures are deleted, or it could find
        // them already gone.
        preparation.Wait();
    }
    for (const wchar_t* name : {L"mask.png", L"panel.png", L"main.png"})
        ASSERT_TRUE(DeleteFileW(prepared.File(name).c_str()));

    // The same file path and section as in Prepare are used here, so this opening can be matched
    // with what was prepared.
    ASSERT_TRUE(dialog.Open(prepared.File(L"skin.ini"), L"Picture"));
    const SIZE size = WindowSize(dialog);
    EXPECT_EQ(size.cx, 65);
    EXPECT_EQ(size.cy, 43);
    CRgn region(WindowRegion(dialog));
    ASSERT_TRUE(region.IsValid()) << "the prepared region";
    const RECT box = region.GetRgnBox();
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 65);
    EXPECT_EQ(box.bottom, 43);
    EXPECT_EQ(testwin::WindowPixel(dialog, 40, 38), RGB(0, 180, 0)) << "the prepared panel picture";
}

TEST_F(SkinDialogWindow, WithoutAUsableMaskThePictureWindowKeepsItsShape)
{
    for (const wchar_t* section : {L"Unmasked", L"Bare"}) {
        CTestSkinDialog window;
        // 70 x 50 differs from both the 100 x 80 Main and the 60 x 40 mask, so an unchanged size
        // shows that neither picture resized the window.
        ASSERT_TRUE(window.Open(folder.File(L"skin.ini"), section, 70, 50));
        const SIZE size = WindowSize(window);
        EXPECT_EQ(size.cx, 70) << section;
        EXPECT_EQ(size.cy, 50) << section;
        EXPECT_EQ(WindowRegion(window), nullptr) << section;
        EXPECT_EQ(testwin::WindowPixel(window, 30, 30), RGB(0, 0, 180)) << section; // Main without a panel
        window.DestroyWindow();
    }
}

TEST_F(SkinDialogWindow, TheResizingMaskIsStretchedWithTheWindow)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Resizing"));
    SIZE size = WindowSize(dialog);
    // Open was given no size, so 100 x 80 comes from the skin. In the mask the white corner covers
    // x 90 to 99 and y 0 to 9: (95, 5) is outside the shape and (85, 5) inside.
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 80);
    {
        CRgn region(WindowRegion(dialog));
        ASSERT_TRUE(region.IsValid());
        EXPECT_FALSE(region.PtInRegion(95, 5));
        EXPECT_TRUE(region.PtInRegion(85, 5));
    }
    // The window grows by 40 columns and 20 rows. The corner keeps its size and moves with the
    // right edge, from x 90..99 to x 130..139.
    dialog.SetWindowPos(nullptr, 0, 0, 140, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRgn region(WindowRegion(dialog));
    ASSERT_TRUE(region.IsValid());
    const RECT box = region.GetRgnBox();
    EXPECT_EQ(box.right, 140);
    EXPECT_EQ(box.bottom, 100);
    // Columns right of the bottom edge's first corner moved right; rows below the left edge's
    // first corner moved down: the transparent corner stays 10 x 10 at the top right.
    EXPECT_FALSE(region.PtInRegion(135, 5));
    // These points sit right at the corner's limits: (130, 9) is its first column and last row,
    // (129, 5) lies one column to its left and (135, 10) one row below it.
    EXPECT_FALSE(region.PtInRegion(130, 9));
    EXPECT_TRUE(region.PtInRegion(129, 5));
    EXPECT_TRUE(region.PtInRegion(135, 10));
    EXPECT_TRUE(region.PtInRegion(139, 99));

    // Beyond the largest tracking size the region keeps its shape.
    EXPECT_FALSE(dialog.StretchRegion(region, 100000, 100));
    EXPECT_EQ(region.GetRgnBox().right, 140);
    EXPECT_TRUE(dialog.StretchRegion(region, 150, 100));
    EXPECT_EQ(region.GetRgnBox().right, 150);
}

TEST_F(SkinDialogWindow, FrameZones)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Framed", 140, 100));
    // Points are relative to a 140 x 100 window. Corner zones reach further than the outermost
    // pixels: (133, 2) is seven columns from the right edge's last pixel and still top right, and
    // (3, 9) is nine rows down and still top left. The middle, (70, 50), stays client area.
    const struct {
        int x, y;
        LRESULT code;
    } cases[] = {
        {139, 99, HTBOTTOMRIGHT}, {133, 2, HTTOPRIGHT}, {3, 9, HTTOPLEFT}, {3, 95, HTBOTTOMLEFT}, {139, 50, HTRIGHT},
        {70, 99, HTBOTTOM},       {70, 0, HTTOP},       {0, 50, HTLEFT},   {70, 50, HTCLIENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTest(c.x, c.y), c.code) << c.x << "," << c.y;
    const RECT window = dialog.GetWindowRect();
    // WM_SETCURSOR carries a hit code but no position, so the real cursor is put on the right edge
    // to agree with the HTRIGHT sent below.
    SetCursorPos(window.left + 139, window.top + 50);
    EXPECT_EQ(
        dialog.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog.m_hWnd), MAKELPARAM(HTRIGHT, WM_MOUSEMOVE)),
        TRUE);
    // System cursors are shared, so loading the same one again gives the same handle and the two
    // can be compared directly.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
}

TEST_F(SkinDialogWindow, TheFrameResizesTheWindowUntilTheButtonIsReleased)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Framed", 140, 100));
    const RECT before = dialog.GetWindowRect();
    // The right side of a window rectangle is exclusive, so the last column is right - 1, which is
    // x 139 in window coordinates.
    const POINT press{before.right - 1, before.top + 50};
    ASSERT_EQ(HitTest(139, 50), HTRIGHT);
    dialog.SendMessage(WM_NCLBUTTONDOWN, HTRIGHT, MAKELPARAM(press.x, press.y));
    // SendMessage has returned with the capture held, so the dialog follows the mouse through its
    // own messages; a system sizing loop would not have returned yet.
    ASSERT_EQ(GetCapture(), dialog.m_hWnd);

    ASSERT_TRUE(SetCursorPos(press.x + 30, press.y));
    // The message carries position 0, 0 while the real cursor has moved, so the dialog has to ask
    // for the cursor position itself.
    dialog.SendMessage(WM_MOUSEMOVE, 0, 0);
    RECT after = dialog.GetWindowRect();
    EXPECT_EQ(after.left, before.left);
    // The edge goes to the cursor instead of moving by the distance dragged. With the left side at
    // 0, the press is at 139 and the cursor at 169, so the width becomes 169, not 170.
    EXPECT_EQ(after.right, press.x + 30);
    EXPECT_EQ(after.bottom - after.top, 100);
    EXPECT_EQ(dialog.sizingEdges, std::vector<UINT>{WMSZ_RIGHT});

    // The window is set back to 140 during the drag while the cursor stays put. If the next move
    // were applied regardless of an unchanged cursor, the width would jump back to 169 and a
    // second edge would be recorded.
    dialog.SetWindowPos(nullptr, 0, 0, 140, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.SendMessage(WM_MOUSEMOVE, 0, 0); // the same cursor position: nothing
    EXPECT_EQ(WindowSize(dialog).cx, 140);
    EXPECT_EQ(dialog.sizingEdges.size(), 1u);

    dialog.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The cursor goes to a new position, so the unchanged width comes from the ended drag and not
    // from the check for an unmoved cursor.
    ASSERT_TRUE(SetCursorPos(press.x + 50, press.y));
    dialog.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(WindowSize(dialog).cx, 140);
}

TEST_F(SkinDialogWindow, APressOnTheBackgroundDragsThePopup)
{
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Framed", 140, 100));
    dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    // The press arrives as WM_NCLBUTTONDOWN with HTCAPTION, which the test dialog records and
    // swallows. Messages are pumped because it need not arrive before SendMessage returns. The
    // client point (40, 30) comes back in screen coordinates, and the popup has no border to shift
    // it.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !dialog.captionPresses.empty(); }, 50));
    const RECT window = dialog.GetWindowRect();
    EXPECT_EQ(dialog.captionPresses[0].x, window.left + 40);
    EXPECT_EQ(dialog.captionPresses[0].y, window.top + 30);
}

} // namespace
