// Child notifications go back to the child's own object, found by window and never by control
// id (all these controls have id 0).
#include "classlib/Button.h"
#include "classlib/CommonControls.h"
#include "classlib/GdiObjects.h"
#include "classlib/TextControls.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CColourButton : public CButton {
public:
    explicit CColourButton(COLORREF colour) : m_colour(colour) {}
    int draws = 0;
    int clicks = 0;
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++draws;
        HBRUSH brush = CreateSolidBrush(m_colour);
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
    }

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
            return true;
        }
        return CButton::OnChildNotify(message, wParam, lParam, result);
    }

private:
    COLORREF m_colour;
};

class CTintedEdit : public CEdit {
public:
    CBrush brush;
    CTintedEdit() { brush.CreateSolidBrush(RGB(0, 0, 255)); }

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_CTLCOLOREDIT) {
            result = reinterpret_cast<LRESULT>(brush.Get());
            return true;
        }
        return CEdit::OnChildNotify(message, wParam, lParam, result);
    }
};

class CScrollSlider : public CSliderCtrl {
public:
    int lastCode = -1;

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_HSCROLL) {
            lastCode = LOWORD(wParam);
            return true;
        }
        return CSliderCtrl::OnChildNotify(message, wParam, lParam, result);
    }
};

class CParentWnd : public CWnd {
public:
    int commandsSeen = 0;
    int scrollsSeen = 0;

protected:
    BOOL OnCommand(WPARAM, LPARAM) override
    {
        ++commandsSeen;
        return TRUE;
    }
    void OnHScroll(UINT, UINT, HWND) override { ++scrollsSeen; }
};

class Reflection : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{100, 100, 400, 300},
                                    nullptr, 0));
    }
    CParentWnd parent;
};

TEST_F(Reflection, EachOwnerDrawnButtonDrawsItselfAlthoughBothHaveIdZero)
{
    CColourButton red(RGB(255, 0, 0));
    CColourButton green(RGB(0, 255, 0));
    ASSERT_TRUE(red.Create(L"", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 50, 40}, &parent, 0));
    ASSERT_TRUE(green.Create(L"", WS_VISIBLE | BS_OWNERDRAW, RECT{60, 0, 110, 40}, &parent, 0));
    parent.UpdateWindow();
    red.UpdateWindow();
    green.UpdateWindow();
    testwin::PumpPending();
    EXPECT_GE(red.draws, 1);
    EXPECT_GE(green.draws, 1);
    EXPECT_EQ(testwin::WindowPixel(parent.m_hWnd, 25, 20), RGB(255, 0, 0));
    EXPECT_EQ(testwin::WindowPixel(parent.m_hWnd, 85, 20), RGB(0, 255, 0));
}

TEST_F(Reflection, ACommandGoesToTheChildThatSentIt)
{
    CColourButton first(RGB(1, 1, 1));
    CColourButton second(RGB(2, 2, 2));
    ASSERT_TRUE(first.Create(L"", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 50, 40}, &parent, 0));
    ASSERT_TRUE(second.Create(L"", WS_VISIBLE | BS_OWNERDRAW, RECT{60, 0, 110, 40}, &parent, 0));
    second.SendMessage(BM_CLICK);
    EXPECT_EQ(first.clicks, 0);
    EXPECT_EQ(second.clicks, 1);
    EXPECT_EQ(parent.commandsSeen, 0);
    // A notification the child does not take reaches the parent's own handler.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(first.m_hWnd));
    EXPECT_EQ(parent.commandsSeen, 1);
}

TEST_F(Reflection, TheChildChoosesItsColourBrush)
{
    CTintedEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 100, 24}, &parent, 0));
    HDC dc = GetDC(edit.m_hWnd);
    const LRESULT brush =
        parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit.m_hWnd));
    ReleaseDC(edit.m_hWnd, dc);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(edit.brush.Get()));
}

TEST_F(Reflection, ScrollNotificationsGoBackToTheTrackbar)
{
    CScrollSlider slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, RECT{0, 50, 200, 80}, &parent, 0));
    slider.SendMessage(WM_KEYDOWN, VK_RIGHT, 0); // the trackbar reports the move to its parent
    EXPECT_EQ(slider.lastCode, TB_LINEDOWN);
    EXPECT_EQ(parent.scrollsSeen, 0);
    // A scroll message without a control window stays with the parent.
    parent.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(parent.scrollsSeen, 1);
}

TEST_F(Reflection, ListViewNotificationsReachTheListObject)
{
    class CNotifiedList : public CListCtrl {
    public:
        int notifications = 0;

    protected:
        bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
        {
            if (message == WM_NOTIFY) {
                ++notifications;
                return false; // the parent still sees it
            }
            return CListCtrl::OnChildNotify(message, wParam, lParam, result);
        }
    } list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, 200, 100}, &parent, 0));
    list.InsertColumn(0, L"Name", 100);
    list.InsertItem(0, L"first");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_GE(list.notifications, 1);
}

} // namespace
