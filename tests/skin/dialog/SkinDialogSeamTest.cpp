// The creation seams filled with plain windows, as the control classes will: tooltips, relayout
// on size changes, enabling by name, refresh in place and the end of the controls' windows.
#include "tests/skin/dialog/SkinDialogTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each override returns a window owned by the caller through the unique_ptr, or null when creation
// fails. The child is made at the entry's skin rectangle without any anchoring; moving it to its
// place in the frame is left to the base dialog.
class CWindowedSkinDialog : public skindialogtest::CTestSkinDialog {
protected:
    std::unique_ptr<CWnd> CreateSkinButton(nsSkin::SSkinButtonEntry& entry) override
    {
        auto window = std::make_unique<CWnd>();
        if (!window->CreateEx(0, L"BUTTON", entry.caption.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, entry.rect,
                              m_hWnd, 0))
            return nullptr;
        return window;
    }
    std::unique_ptr<CWnd> CreateSkinComboBox(nsSkin::SSkinComboBoxEntry& entry) override
    {
        auto window = std::make_unique<CWnd>();
        if (!window->CreateEx(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, entry.rect, m_hWnd, 0))
            return nullptr;
        // The style has no CBS_SORT, so the items keep the order of the entry and a list position
        // can be used as an index into it.
        for (const auto& item : entry.items)
            window->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        return window;
    }
};

bool SameBox(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates. Mapping the rectangle as two points makes it
    // relative to the parent, so it can be compared with skin positions.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class SkinDialogSeams : public testing::Test {
protected:
    // The skin is 100 x 80 but the window opens at 140 x 100, so anchored controls must move at
    // once. The close button lies in the top-right zone, and ok and the combo box lie in the inner
    // area.
    void SetUp() override
    {
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 100, 80, [](int, int) { return RGB(0, 0, 150); }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(
            folder.File(L"skin.ini"),
            "[Framed]\r\nMain=main.png\r\nTopParam=100,10,20,10,50,10\r\nLeftParam=8,60,20,10,0,0\r\n"
            "BottomParam=100,10,20,10,0,0\r\nRightParam=8,60,20,10,0,0\r\n"
            "[Framed/BUTTONS]\r\n1=close,80,2,12,8,Close tip\r\n2=ok,30,40,20,12,OK tip\r\n"
            "[Framed/COMBOBOXINFO]\r\n"
            "1=format,10,50,60,80,Pick,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,0,One,Two\r\n"));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Framed", 140, 100));
        ASSERT_EQ(dialog.GetButtons().size(), 2u);
    }
    void TearDown() override
    {
        // One test destroys the window itself, and TearDown also runs when SetUp has failed, so
        // the window may not exist here.
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
    HWND Button(size_t index) const { return dialog.GetButtons()[index]->window->m_hWnd; }

    testsupport::ScratchFolder folder{L"skindialog-seams"};
    CWindowedSkinDialog dialog;
};

TEST_F(SkinDialogSeams, ControlsFollowTheFrameWhenTheWindowIsSized)
{
    ASSERT_NE(Button(0), nullptr);
    EXPECT_EQ(GetDlgCtrlID(Button(0)), 0);
    RECT close = ChildRect(Button(0));
    EXPECT_EQ(close.left, 120); // top-right zone: 20 from the end of the 100-wide skin
    EXPECT_EQ(close.top, 2);
    EXPECT_EQ(close.right - close.left, 12);
    EXPECT_EQ(ChildRect(Button(1)).left, 30); // inside: stays
    // The button keeps its distance of 20 from the right end: 170 - 20 = 150. The stored rectangle
    // stays in skin coordinates, so each resize is worked out from 80 again and shifts do not add
    // up.
    dialog.SetWindowPos(nullptr, 0, 0, 170, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    close = ChildRect(Button(0));
    EXPECT_EQ(close.left, 150);
    EXPECT_TRUE(SameBox(dialog.GetButtons()[0]->rect, RECT{80, 2, 92, 10})); // the skin rectangle stays
}

TEST_F(SkinDialogSeams, TooltipsAreRegisteredOnceTheTooltipControlExists)
{
    // The first load ran before the tooltip control was made.
    ASSERT_NE(dialog.GetToolTip(), nullptr);
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), 0);
    // The handle is saved first, because Button(0) gives the new window after the reload.
    const HWND first = Button(0);
    dialog.LoadSkin();
    EXPECT_FALSE(IsWindow(first));                     // the old controls went with their windows
    EXPECT_EQ(dialog.GetToolTip()->GetToolCount(), 3); // two buttons and the combo box
    EXPECT_EQ(dialog.GetToolTip()->GetText(Button(1), 1), L"OK tip");
}

TEST_F(SkinDialogSeams, EnableReloadAndDestroyReachTheWindows)
{
    dialog.EnableButton(L"Ok", FALSE);
    EXPECT_FALSE(IsWindowEnabled(Button(1)));
    dialog.EnableButton(L"OK", TRUE);
    EXPECT_TRUE(IsWindowEnabled(Button(1)));

    // The new ini has only the button entries: close gets a new tip at the same place, ok also
    // gets a new position and a caption. ReloadSkin must apply this to the existing windows.
    ASSERT_TRUE(skindialogtest::WriteSkinText(
        folder.File(L"skin.ini"),
        "[Framed/BUTTONS]\r\n1=close,80,2,12,8,Fermer\r\n2=ok,35,45,20,12,Valider,,,,,Oui\r\n"));
    const HWND close = Button(0);
    const RECT closeBefore = ChildRect(close);
    dialog.ReloadSkin(L"Framed");
    EXPECT_EQ(Button(0), close);
    EXPECT_TRUE(SameBox(closeBefore, ChildRect(close))); // unchanged: not moved
    const RECT ok = ChildRect(Button(1));
    EXPECT_EQ(ok.left, 35);
    EXPECT_EQ(ok.top, 45);
    EXPECT_EQ(dialog.GetButtons()[1]->window->GetWindowText(), L"Oui");

    // Destroying the dialog empties the button list, so Button(1) could not be called afterwards
    // to fetch the handle.
    const HWND okWindow = Button(1);
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(okWindow));
    EXPECT_TRUE(dialog.GetButtons().empty());
}

TEST_F(SkinDialogSeams, AComboSelectionReportsItsText)
{
    const auto& combo = *dialog.GetComboBoxes()[0];
    ASSERT_TRUE(combo.window);
    // CB_SETCURSEL sends no selection notification to the parent, so the test makes the report
    // itself. The report carries the name, the position 1 and the text Two read from the window.
    combo.window->SendMessage(CB_SETCURSEL, 1);
    dialog.OnComboSelChangedIndex(0);
    ASSERT_EQ(dialog.reports.size(), 1u);
    EXPECT_EQ(dialog.reports[0], L"combo format 1 Two");
}

} // namespace
