// The profile popup on real windows: size and place, painting, hovering, scrolling, the pick by
// mouse and keyboard, and closing by loss of focus or with its owner.
#include <gtest/gtest.h>

#include "shell/views/profiles/IconManager.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"

namespace {

using popuptest::COwnerWindow;

// Both colours are compared with pixels read from the popup, so they have to agree with the ones
// DefaultLook writes into the skin.
constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kHighlight = RGB(30, 110, 200);

// The popup object deletes itself when it closes. The fixture therefore keeps the window handle,
// which can still be tested with IsWindow, and looks the object up again when it needs it.
class ProfilePopupTest : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        CIconManager::GetInstance().SetFolder(popuptest::IconSkinFolder());
        ASSERT_TRUE(owner.Open(100, 100, 300, 40));
    }
    void TearDown() override
    {
        // Many tests end with the popup closed, and the handle is not reset then, so it is tested
        // before use. A popup still open goes before its owner.
        if (popupWindow && IsWindow(popupWindow))
            DestroyWindow(popupWindow);
        owner.DestroyWindow();
        testwin::PumpPending();
    }

    // Opens a popup over the groups with the look changed by `changes`.
    CProfilePopup* Open(std::vector<int> counts, const std::map<std::string, std::string>& changes = {},
                        const RECT* anchor = nullptr)
    {
        // The groups are kept in the fixture, so they outlast this call while the popup is open.
        groups = popuptest::MakeGroups(counts);
        std::vector<std::wstring> groupIcons, itemIcons;
        for (const SProfileGroup& group : groups) {
            groupIcons.push_back(group.icon);
            for (const SProfileItem& item : group.items)
                itemIcons.push_back(item.icon);
        }
        popuptest::SharedIcons(groupIcons, itemIcons);
        auto look = popuptest::DefaultLook();
        // An existing key is replaced and a new one added: {"Height", "100"} changes the height
        // alone and leaves the rest of the default look.
        for (const auto& [key, value] : changes)
            look[key] = value;
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow. The skin has to be written before Create.
        EXPECT_TRUE(popuptest::WriteSkin(skin.Path(), look));
        CProfilePopup* popup = CProfilePopup::Create(groups, &owner, &settings, anchor);
        if (popup) {
            popup->SetLanguage(&language);
            popupWindow = popup->m_hWnd;
        }
        testwin::PumpPending();
        return popup;
    }
    // The popup object while its window lives; null once it closed (it deleted itself).
    CProfilePopup* Live() const
    {
        // The handle is tested first, so a closed popup gives null and not a pointer to the
        // deleted object.
        return IsWindow(popupWindow) ? static_cast<CProfilePopup*>(CWnd::FromHandlePermanent(popupWindow)) : nullptr;
    }
    POINT At(int x, int y) const { return popuptest::ScreenPoint(popupWindow, x, y); }
    // Painting is forced first, so a change made just before, such as a new selection, is already
    // in the pixel that is read.
    COLORREF Pixel(int x, int y)
    {
        RedrawWindow(popupWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return testwin::WindowPixel(popupWindow, x, y);
    }
    // Needs an open popup, as Live() is used without a null check. The rectangle is in client
    // coordinates with the scroll position already taken off.
    RECT Cell(int index) const { return Live()->ItemRect(index); }
    POINT CellCentre(int index) const
    {
        const RECT cell = Cell(index);
        return At((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    testsupport::ScratchFolder skin{L"popupskin"};
    // Built from the folder's path, so it has to be declared after the folder.
    popuptest::CFakeSettings settings{skin.Path()};
    popuptest::CRecordingLanguage language;
    COwnerWindow owner;
    std::vector<SProfileGroup> groups;
    HWND popupWindow = nullptr;
};

TEST_F(ProfilePopupTest, OpensBelowItsOwnerAndGrowsToHoldEveryGroupRow)
{
    // Five rows of 24 and 10 pixels more need 130, which is above the 100 asked for, so the height
    // from the skin acts as a minimum here.
    CProfilePopup* popup = Open({2, 3, 1, 4, 2}, {{"Height", "100"}});
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(24, popup->GetGroupRowHeight()); // a small font's rows are raised to 24
    const RECT window = popup->GetWindowRect();
    EXPECT_EQ(100, window.left);
    // The owner stands at 100, 100 and is 40 high, so its lower edge is at 140.
    EXPECT_EQ(140, window.top);
    EXPECT_EQ(440, window.right - window.left);
    EXPECT_EQ(5 * 24 + 10, window.bottom - window.top);
    EXPECT_TRUE(IsWindowVisible(popupWindow));
    EXPECT_EQ(owner.m_hWnd, GetWindow(popupWindow, GW_OWNER));
    // The mask takes bits 8 to 15 out of the comparison; all other style bits have to match
    // exactly.
    EXPECT_EQ(0x94200048u, static_cast<DWORD>(GetWindowLongW(popupWindow, GWL_STYLE)) & 0xFFFF00FFu);
    RECT region{};
    // GetWindowRgn copies into a region that must already exist, so an empty one is made for it
    // and deleted by the test. Its coordinates count from the window's corner, so right and bottom
    // equal the window's size.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(SIMPLEREGION, GetWindowRgn(popupWindow, copy));
    GetRgnBox(copy, &region);
    DeleteObject(copy);
    EXPECT_EQ(440, region.right);
    EXPECT_EQ(130, region.bottom);
    // The keyboard tests and the closing on loss of focus both depend on the popup taking the
    // focus as it opens.
    EXPECT_EQ(popupWindow, GetFocus());
}

TEST_F(ProfilePopupTest, AnAnchoredPopupOpensAtTheAnchorsTopRight)
{
    const RECT anchor{200, 300, 260, 330};
    CProfilePopup* popup = Open({2}, {{"Height", "220"}}, &anchor);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->IsAnchored());
    const RECT window = popup->GetWindowRect();
    // The left edge is the anchor's right, 260, and the top is the anchor's top, 300; the owner's
    // place plays no part. One row needs far less than 220, so the height stays as the skin gives
    // it.
    EXPECT_EQ(260, window.left);
    EXPECT_EQ(300, window.top);
    EXPECT_EQ(220, window.bottom - window.top);
}

TEST_F(ProfilePopupTest, APopupThatWouldPassTheScreenBottomOpensAboveItsOwner)
{
    // The owner's lower edge is 20 pixels above the end of the usable height, too little for 300
    // pixels below it. Starting at x 1000 and 440 wide, the popup would end at 1440, so on a
    // narrower display it also has to move left.
    owner.SetWindowPos(nullptr, 1000, GetSystemMetrics(SM_CYFULLSCREEN) - 60, 200, 40, SWP_NOZORDER);
    CProfilePopup* popup = Open({2}, {{"Height", "300"}});
    ASSERT_NE(nullptr, popup);
    const RECT window = popup->GetWindowRect();
    const RECT ownerRect = owner.GetWindowRect();
    EXPECT_EQ(ownerRect.top, window.bottom);
    EXPECT_EQ(300, window.bottom - window.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), window.right); // moved left to stay on screen
}

TEST_F(ProfilePopupTest, FontSpecsBuildOnTheStockGuiFont)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const struct {
        const wchar_t* spec;
        LONG height;
        LONG weight; // 0: the stock font's
        const wchar_t* face;
        BYTE underline, italic;
    } cases[] = {
        {L"12,700,Arial,1,0", -MulDiv(12, dpi, 72), 700, L"Arial", 1, 0},
        {L"9,0,,0,1", -MulDiv(9, dpi, 72), 0, nullptr, 0, 1},
        {L"", 0, 0, nullptr, 0, 0},
    };
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spec \"" << std::string(c.spec, c.spec + wcslen(c.spec)) << "\"");
        CFont font;
        font.Attach(CProfilePopup::CreateFontFromSpec(c.spec));
        LOGFONTW made{};
        ASSERT_TRUE(font.GetLogFont(&made));
        EXPECT_EQ(c.height, made.lfHeight);
        EXPECT_EQ(c.weight ? c.weight : stock.lfWeight, made.lfWeight);
        EXPECT_STREQ(c.face ? c.face : stock.lfFaceName, made.lfFaceName);
        EXPECT_EQ(c.underline, made.lfUnderline);
        EXPECT_EQ(c.italic, made.lfItalic);
    }
    // At 96 dpi, 12 points are 12 * 96 / 72 = 16 pixels. The minus sign makes Windows take the
    // number as character height instead of cell height.
    if (dpi == 96) {
        EXPECT_EQ(-16, cases[0].height);
    }
}

TEST_F(ProfilePopupTest, SelectingAGroupShowsItsCellsWithTheirPictures)
{
    CProfilePopup* popup = Open({2, 5, 1});
    ASSERT_NE(nullptr, popup);
    // Before a group is chosen the grid is empty.
    EXPECT_EQ(kBackground, Pixel(Cell(0).left + 40, Cell(0).top + 20));
    // Group and item are set in one call; the cells checked below belong to group 1, whose
    // pictures are named p1_0 to p1_4.
    popup->Select(1, 3);
    EXPECT_EQ(1, popup->GetSelectedGroup());
    EXPECT_EQ(3, popup->GetHoveredItem());
    const int r = popup->GetGroupRowHeight();
    // The selected row is filled with the highlight; its icon sits at its left.
    EXPECT_EQ(kHighlight, Pixel(60, r + 2 + r / 2 + 8));
    // Four border widths and 1 give the icon's left edge, and 8 more its middle. With a border of
    // 1 and rows of 24 that is x 13, y 38 in row 1, since its drawing starts at r + 2.
    EXPECT_EQ(popuptest::ColourOf(L"g1"), Pixel(4 * GetSystemMetrics(SM_CXBORDER) + 1 + 8, r + 2 + r / 2));
    EXPECT_EQ(popuptest::ColourOf(L"g0"), Pixel(4 * GetSystemMetrics(SM_CXBORDER) + 1 + 8, 2 + r / 2));
    EXPECT_EQ(kBackground, Pixel(60, 2 + r / 2 + 8));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const RECT cell = Cell(i);
        // The picture is sampled in the middle of the 80-pixel cell, and the fill near the lower
        // left corner, where neither picture nor name should cover it.
        EXPECT_EQ(popuptest::ColourOf(L"p1_" + std::to_wstring(i)), Pixel(cell.left + 40, cell.top + 28));
        // Under the picture: the highlight for the hovered cell, the background for the others.
        EXPECT_EQ(i == 3 ? kHighlight : kBackground, Pixel(cell.left + 2, cell.bottom - 2));
    }
    // The names are drawn translated, in the popup's section, from 260-character buffers.
    for (const wchar_t* text : {L"Group 0", L"Group 1", L"Group 2", L"Profile 1.0", L"Profile 1.4"})
        EXPECT_NE(language.asked.end(), std::find(language.asked.begin(), language.asked.end(), text)) << text;
    // The recorder's lists run in parallel: entry i of each one belongs to the same translation
    // request.
    for (size_t i = 0; i < language.sections.size(); ++i) {
        EXPECT_EQ(L"PopupProfile", language.sections[i]);
        EXPECT_EQ(260, language.capacities[i]);
    }
}

TEST_F(ProfilePopupTest, OutOfRangeSelectionsAreIgnored)
{
    CProfilePopup* popup = Open({3, 2});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 501); // the export dialog's preselection in a short group
    // A valid group is taken even when the item with it is not; the item then becomes -1. An
    // invalid group, as in the next call, changes nothing at all.
    EXPECT_EQ(0, popup->GetSelectedGroup());
    EXPECT_EQ(-1, popup->GetHoveredItem());
    popup->Select(7, 0);
    EXPECT_EQ(0, popup->GetSelectedGroup());
    popup->SelectGroup(-1);
    EXPECT_EQ(0, popup->GetSelectedGroup());
    // Group 0 has items 0 to 2, so 3 is the first index past its end.
    popup->HighlightItem(3);
    EXPECT_EQ(-1, popup->GetHoveredItem());
}

TEST_F(ProfilePopupTest, TheGridScrollsByWholePagesUpToItsContent)
{
    // 7 items in 3 columns of 80 + 10 from y = 5: 275 pixels of content in a 200-pixel window.
    CProfilePopup* popup = Open({7, 1}, {{"Height", "200"}, {"LItemTop", "5"}});
    ASSERT_NE(nullptr, popup);
    popup->SelectGroup(0);
    // The maximum is the height of the content, not the furthest position: 7 items make 3 rows, 5
    // + 3 * 90 = 275. The position itself ends at 275 - 200 = 75.
    EXPECT_EQ(275, popup->GetScrollMaximum());
    popup->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(75, popup->GetScrollPosition()); // the remaining distance
    EXPECT_EQ(75, GetScrollPos(popupWindow, SB_VERT));
    popup->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(75, popup->GetScrollPosition());
    // One line up covers the whole 75 pixels as well, so a line step here is no smaller than the
    // distance that is left.
    popup->SendMessage(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(0, popup->GetScrollPosition());

    // The wheel scrolls over the grid, not over the group column.
    const POINT grid = At(300, 100);
    // The wheel message carries screen coordinates and has the signed distance in its high word.
    // The cast to WORD keeps the sign bits of -120 out of the rest of the value.
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(grid.x, grid.y));
    EXPECT_EQ(75, popup->GetScrollPosition());
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(grid.x, grid.y));
    EXPECT_EQ(0, popup->GetScrollPosition());
    const POINT column = At(40, 100);
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(column.x, column.y));
    EXPECT_EQ(0, popup->GetScrollPosition());

    // The scrolled cells are drawn and hit where they now are.
    popup->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    const RECT last = Cell(6);
    // Item 6 is the first cell of the third row: 5 + 180 - 75 = 110.
    EXPECT_EQ(5 + 2 * 90 - 75, last.top);
    EXPECT_EQ(popuptest::ColourOf(L"p0_6"), Pixel(last.left + 40, last.top + 28));
    EXPECT_EQ(6, popup->ItemFromPoint(POINT{last.left + 10, last.top + 10}));
    // Choosing another group scrolls back to the top; a group that fits has no range.
    popup->SelectGroup(1);
    EXPECT_EQ(0, popup->GetScrollPosition());
    // One row ends at 5 + 90 = 95, well inside the 200 pixels.
    EXPECT_EQ(0, popup->GetScrollMaximum());
}

TEST_F(ProfilePopupTest, HoveringTheColumnChoosesGroupsByRowAndTheGridHighlightsCells)
{
    CProfilePopup* popup = Open({2, 4, 3});
    ASSERT_NE(nullptr, popup);
    const int r = popup->GetGroupRowHeight();
    // Row hits are counted from y 0 in steps of the row height, so y 1 already belongs to row 0,
    // although its drawing starts at 2.
    popuptest::MoveCursorTo(At(40, 1));
    EXPECT_EQ(0, popup->GetSelectedGroup());
    popuptest::MoveCursorTo(At(40, r)); // row 1 is drawn from r + 2, but hit from r
    EXPECT_EQ(1, popup->GetSelectedGroup());
    EXPECT_EQ(-1, popup->GetHoveredItem());

    popuptest::MoveCursorTo(CellCentre(2));
    EXPECT_EQ(2, popup->GetHoveredItem());
    EXPECT_EQ(kHighlight, Pixel(Cell(2).left + 2, Cell(2).bottom - 2));
    CToolTipCtrl* tip = static_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(popup->GetToolTipWindow()));
    ASSERT_NE(nullptr, tip);
    // The tip's text follows the hovered cell: group 1, item 2.
    EXPECT_EQ(L"About Profile 1.2", tip->GetText(popupWindow, 1));

    // Back in the column: the group stays, the hovered cell stays until another is hovered.
    popuptest::MoveCursorTo(At(40, r + r / 2));
    EXPECT_EQ(1, popup->GetSelectedGroup());
    EXPECT_EQ(2, popup->GetHoveredItem());
    // With rows of 24 this is y 60, in row 2. Entering a different row changes the group, and
    // because the old cell belongs to the old group the hovered item is cleared.
    popuptest::MoveCursorTo(At(40, 2 * r + r / 2));
    EXPECT_EQ(2, popup->GetSelectedGroup());
    EXPECT_EQ(-1, popup->GetHoveredItem());
}

TEST_F(ProfilePopupTest, AClickOnACellClosesThePopupAndReportsGroupAndItem)
{
    const struct {
        bool right;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right ? "right button" : "left button");
        // The owner outlives both rounds, so the pick of the first has to be removed before the
        // second is counted.
        owner.picks.clear();
        CProfilePopup* popup = Open({2, 4});
        ASSERT_NE(nullptr, popup);
        const int r = popup->GetGroupRowHeight();
        popuptest::MoveCursorTo(At(40, r + 4));
        popuptest::ClickAt(CellCentre(3), c.right);
        EXPECT_FALSE(IsWindow(popupWindow));
        // Exactly one pick: the loss of focus that comes with closing, while the cursor is still
        // on the cell, must not send another.
        ASSERT_EQ(1u, owner.picks.size());
        // Without an anchor, wParam is the group index and lParam the item index within that
        // group.
        EXPECT_EQ(1u, owner.picks[0].wParam);
        EXPECT_EQ(3, owner.picks[0].lParam);
        EXPECT_EQ(owner.m_hWnd, GetFocus());
    }
}

TEST_F(ProfilePopupTest, AnAnchoredPopupReportsTheProfileIdOfThePick)
{
    const RECT anchor{150, 100, 200, 130};
    CProfilePopup* popup = Open({3, 5}, {}, &anchor);
    ASSERT_NE(nullptr, popup);
    popup->Select(1, -1);
    popuptest::ClickAt(CellCentre(4));
    EXPECT_FALSE(IsWindow(popupWindow));
    ASSERT_EQ(1u, owner.picks.size());
    EXPECT_EQ(1u, owner.picks[0].wParam);
    // With an anchor, lParam is the profile id and not the item index: 100 * (1 + 1) + 4 = 204.
    // wParam is still the group.
    EXPECT_EQ(204, owner.picks[0].lParam);
}

TEST_F(ProfilePopupTest, AClickInTheGroupColumnOrBetweenCellsKeepsItOpen)
{
    CProfilePopup* popup = Open({2, 2});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 0);
    // A press on a group row chooses nothing to report, even though an item is hovered from the
    // call above.
    popuptest::ClickAt(At(40, 5));
    EXPECT_TRUE(IsWindow(popupWindow));
    popuptest::ClickAt(At(400, 60)); // right of the last cell of a short group
    EXPECT_TRUE(IsWindow(popupWindow));
    EXPECT_TRUE(owner.picks.empty());
}

TEST_F(ProfilePopupTest, TheKeyboardWalksGroupsAndCellsAndEnterPicks)
{
    CProfilePopup* popup = Open({2, 6, 1});
    ASSERT_NE(nullptr, popup);
    popuptest::MoveCursorTo(POINT{5, 5}); // the pick by keyboard does not depend on the cursor
    ASSERT_EQ(popupWindow, GetFocus());
    popuptest::PressKey(VK_DOWN);
    EXPECT_EQ(0, popup->GetSelectedGroup());
    popuptest::PressKey(VK_DOWN);
    EXPECT_EQ(1, popup->GetSelectedGroup());
    popuptest::PressKey(VK_RIGHT);
    EXPECT_EQ(0, popup->GetHoveredItem());
    popuptest::PressKey(VK_RIGHT);
    popuptest::PressKey(VK_DOWN);
    // The grid has three columns, so Down adds 3: from item 1 to item 4. The next Down would reach
    // 7, past the last item 5, and is ignored.
    EXPECT_EQ(4, popup->GetHoveredItem());
    popuptest::PressKey(VK_DOWN); // no cell below
    EXPECT_EQ(4, popup->GetHoveredItem());
    popuptest::PressKey(VK_END);
    EXPECT_EQ(5, popup->GetHoveredItem());
    popuptest::PressKey(VK_LEFT);
    popuptest::PressKey(VK_LEFT);
    // The two moves before went from 5 to 4 and 3. Item 3 is in the first column, so this one
    // leaves the grid.
    popuptest::PressKey(VK_LEFT); // from the first column back to the groups
    EXPECT_EQ(-1, popup->GetHoveredItem());
    popuptest::PressKey(VK_HOME);
    popuptest::PressKey(VK_RIGHT);
    // Home went to item 0 of the same group and Right to item 1. The pick below confirms that the
    // group is still 1.
    EXPECT_EQ(1, popup->GetHoveredItem());
    EXPECT_TRUE(owner.picks.empty());
    popuptest::PressKey(VK_RETURN);
    EXPECT_FALSE(IsWindow(popupWindow));
    ASSERT_EQ(1u, owner.picks.size());
    EXPECT_EQ(1u, owner.picks[0].wParam);
    EXPECT_EQ(1, owner.picks[0].lParam);
}

TEST_F(ProfilePopupTest, KeyboardMovesScrollTheChosenCellIntoView)
{
    CProfilePopup* popup = Open({9}, {{"Height", "120"}});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 0);
    popuptest::PressKey(VK_END);
    EXPECT_EQ(8, popup->GetHoveredItem());
    // The rectangle already includes the scrolling, so comparing it with the client area shows
    // whether the whole cell is visible. Three rows of 90 cannot fit in 120 pixels.
    const RECT cell = Cell(8);
    RECT client{};
    GetClientRect(popupWindow, &client);
    EXPECT_GE(cell.top, 0);
    EXPECT_LE(cell.bottom, client.bottom);
    popuptest::PressKey(VK_HOME);
    EXPECT_EQ(0, popup->GetScrollPosition());
}

TEST_F(ProfilePopupTest, EscapeClosesWithoutAPickWhereverTheCursorIs)
{
    CProfilePopup* popup = Open({3});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 1);
    // On a hovered cell, closing by loss of focus would report a pick. Escape must suppress that,
    // so the cursor is put in the place where a mistake would show.
    popuptest::MoveCursorTo(CellCentre(1));
    popuptest::PressKey(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_TRUE(owner.picks.empty());
    EXPECT_EQ(owner.m_hWnd, GetFocus());
}

TEST_F(ProfilePopupTest, LosingTheFocusClosesItWithoutAPickWhenTheCursorIsOutside)
{
    CProfilePopup* popup = Open({3, 3});
    ASSERT_NE(nullptr, popup);
    popup->Select(1, 2);
    // The click moves the cursor out of the popup as well as the focus; both are needed for
    // closing without a pick.
    popuptest::ClickAt(popuptest::ScreenPoint(owner.m_hWnd, 20, 20)); // a click elsewhere
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_TRUE(owner.picks.empty());

    // Another window taking the focus closes it too.
    popup = Open({3, 3});
    ASSERT_NE(nullptr, popup);
    COwnerWindow other;
    // Opening a window takes the focus by itself. The cursor is still over the owner from the
    // click before, so it counts as outside.
    ASSERT_TRUE(other.Open(700, 600, 100, 50));
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_TRUE(owner.picks.empty());
    other.DestroyWindow();
}

TEST_F(ProfilePopupTest, ClosedWithTheCursorInsideItReportsWhatIsHovered)
{
    // Not anchored (the profile combo's form): group and item, the item possibly -1.
    CProfilePopup* popup = Open({3, 3});
    ASSERT_NE(nullptr, popup);
    popup->Select(1, -1);
    // The point is in the grid but below the single row of three cells, so the item stays -1.
    popuptest::MoveCursorTo(At(300, 120));
    ::SetFocus(owner.m_hWnd);
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(popupWindow));
    ASSERT_EQ(1u, owner.picks.size());
    EXPECT_EQ(1u, owner.picks[0].wParam);
    // The owner has to expect -1 here; the profile combo keeps its old selection when it gets it.
    EXPECT_EQ(-1, owner.picks[0].lParam);

    // Anchored with nothing hovered: nothing is sent.
    owner.picks.clear();
    const RECT anchor{100, 100, 110, 110};
    popup = Open({3, 3}, {}, &anchor);
    ASSERT_NE(nullptr, popup);
    popup->Select(1, -1);
    popuptest::MoveCursorTo(At(300, 120));
    ::SetFocus(owner.m_hWnd);
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(popupWindow));
    // An anchored popup reports a profile id, and without a hovered item there is none to report.
    EXPECT_TRUE(owner.picks.empty());
}

TEST_F(ProfilePopupTest, AnOwnerDestroyedWhileItIsOpenTakesThePopupWithItAndHearsNothing)
{
    CProfilePopup* popup = Open({3, 4});
    ASSERT_NE(nullptr, popup);
    popup->Select(1, 2);
    popuptest::MoveCursorTo(CellCentre(2)); // a pick would be sent if the popup closed by itself
    ASSERT_EQ(2, popup->GetHoveredItem());
    // Windows destroys owned windows together with their owner, so the popup goes without having
    // been closed by a pick or by a change of focus.
    owner.DestroyWindow();
    testwin::PumpPending();
    EXPECT_FALSE(IsWindow(popupWindow));
    EXPECT_TRUE(owner.picks.empty());
    // The display goes on: a new owner and popup work.
    ASSERT_TRUE(owner.Open(100, 100, 300, 40));
    popup = Open({1});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 0);
    popuptest::PressKey(VK_RETURN);
    EXPECT_EQ(1u, owner.picks.size());
}

TEST_F(ProfilePopupTest, ASkinWithoutAGridHitsNothing)
{
    // Zero columns and zero cell width and spacing would all end up as divisors when a point is
    // turned into a cell, so hit testing has to answer -1 first.
    CProfilePopup* popup = Open({3}, {{"MaxColumn", "0"}, {"LItemWidth", "0"}, {"SpanH", "0"}});
    ASSERT_NE(nullptr, popup);
    popup->Select(0, 0);
    EXPECT_EQ(-1, popup->ItemFromPoint(POINT{300, 40}));
    Pixel(300, 40); // paints without dividing by zero
    popuptest::ClickAt(At(300, 40));
    // With no cell under the cursor the click is no pick, even though item 0 was selected before.
    EXPECT_TRUE(IsWindow(popupWindow));
}

} // namespace
