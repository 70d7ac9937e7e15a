// The control wrappers drive the system controls they stand for.
#include "classlib/CommonControls.h"
#include "classlib/TextControls.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{50, 50, 450, 350}, nullptr, 0));
    }
    CWnd parent;
};

TEST_F(Controls, ListBoxKeepsItsItems)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | WS_VSCROLL, RECT{0, 0, 150, 100}, &parent, 0));
    EXPECT_EQ(list.AddString(L"alpha"), 0);
    EXPECT_EQ(list.AddString(L"beta"), 1);
    EXPECT_EQ(list.InsertString(0, L"first"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetText(1), L"alpha");
    EXPECT_EQ(list.GetText(7), L"");
    EXPECT_EQ(list.FindStringExact(-1, L"beta"), 2);
    list.SetCurSel(2);
    EXPECT_EQ(list.GetCurSel(), 2);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(Controls, EditTakesAndGivesItsText)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 110, 150, 134}, &parent, 0));
    edit.SetWindowText(L"hello");
    edit.SetSel(5, 5);
    edit.ReplaceSel(L" world");
    EXPECT_EQ(edit.GetWindowText(), L"hello world");
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
}

TEST_F(Controls, SliderKeepsRangeAndPosition)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, RECT{0, 140, 200, 170}, &parent, 0));
    slider.SetRange(10, 90, TRUE);
    EXPECT_EQ(slider.GetRangeMin(), 10);
    EXPECT_EQ(slider.GetRangeMax(), 90);
    slider.SetPos(40);
    EXPECT_EQ(slider.GetPos(), 40);
    slider.SetPos(500);
    EXPECT_EQ(slider.GetPos(), 90);
}

TEST_F(Controls, TooltipToolsAreAddedReplacedAndRemoved)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{200, 0, 260, 40}, parent.m_hWnd, 0));
    const RECT area = child.GetClientRect();
    ASSERT_TRUE(tip.AddTool(child.m_hWnd, L"first text", &area, 1));
    ASSERT_TRUE(tip.AddTool(child.m_hWnd, L"whole window"));
    EXPECT_EQ(tip.GetToolCount(), 2);
    EXPECT_EQ(tip.GetText(child.m_hWnd, 1), L"first text");
    tip.UpdateTipText(L"second text", child.m_hWnd, 1);
    EXPECT_EQ(tip.GetText(child.m_hWnd, 1), L"second text");
    tip.Activate(TRUE);
    tip.SetDelayTime(TTDT_AUTOMATIC, 100);
    MSG move{child.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), GetTickCount(), {205, 5}};
    tip.RelayEvent(&move);
    tip.DelTool(child.m_hWnd, 1);
    EXPECT_EQ(tip.GetToolCount(), 1);
}

TEST_F(Controls, ListViewItemsAndSelection)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 180, 300, 290}, &parent, 0));
    EXPECT_EQ(list.InsertColumn(0, L"Name", 120), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Size", 80), 1);
    EXPECT_EQ(list.InsertItem(0, L"a.jpg"), 0);
    EXPECT_EQ(list.InsertItem(1, L"b.jpg"), 1);
    EXPECT_TRUE(list.SetItemText(1, 1, L"12 KB"));
    EXPECT_EQ(list.GetItemText(1, 0), L"b.jpg");
    EXPECT_EQ(list.GetItemText(1, 1), L"12 KB");
    EXPECT_EQ(list.GetItemCount(), 2);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    RECT row{};
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_LABEL));
    EXPECT_EQ(list.HitTest(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2}), 0);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(Controls, ImageListIsOwned)
{
    HIMAGELIST raw = nullptr;
    {
        CImageList images;
        ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
        HDC screen = GetDC(nullptr);
        HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(images.Add(picture, nullptr), 0);
        DeleteObject(picture);
        EXPECT_EQ(images.GetImageCount(), 1);
        raw = images.Detach();
        EXPECT_EQ(images.GetSafeHandle(), nullptr);
    }
    EXPECT_EQ(ImageList_GetImageCount(raw), 1); // detached: still alive
    ImageList_Destroy(raw);
}

} // namespace
