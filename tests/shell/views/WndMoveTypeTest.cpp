// Anchoring records on real windows: each move type's rectangle for a grown or shrunk host.
#include <gtest/gtest.h>

#include "classlib/Wnd.h"
#include "shell/views/WndMoveType.h"
#include "tests/classlib/WindowTestSupport.h"

namespace {

// Each test builds a 400 x 300 host with a child at 20,30 to 120,230, fills a record for it,
// resizes the host and calls CalcRect with this reference and the new host rectangle. CalcRect
// both returns a rectangle and moves the child, so the tests can check either. Records of the
// split types also read and write one shared position, which makes the order of their calls
// matter.
constexpr RECT kReference{0, 0, 400, 300};
constexpr RECT kInitial{20, 30, 120, 230};

class WndMoveTypeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A plain WS_POPUP has no frame, so its client area is as large as the window and the
        // sizes here are also those the child is laid out in.
        ASSERT_TRUE(host.CreateEx(0, L"", L"host", WS_POPUP, kReference, nullptr, 0));
        ASSERT_TRUE(child.CreateEx(0, L"", L"child", WS_CHILD | WS_VISIBLE, kInitial, host.m_hWnd, 0));
        // The position belongs to the class and outlives a test; -1 means no split is set yet, so
        // no test inherits one from another.
        CWndMoveType::SplitPosition() = -1;
    }
    // Windows destroys the children with their parent, so the child needs no call of its own.
    void TearDown() override { host.DestroyWindow(); }

    // The host's client area takes the new size, as it would before its children are laid out.
    void ResizeHost(const RECT& rect)
    {
        // SWP_NOMOVE makes the two zeros for the position count for nothing; only the size
        // changes.
        host.SetWindowPos(nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    }
    RECT ChildRect() const
    {
        RECT r{};
        GetWindowRect(child.m_hWnd, &r);
        // The RECT is passed as two points and goes from screen to host client coordinates, the
        // ones in which the expected rectangles are written.
        MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWnd host;
    CWnd child;
};

std::string RectText(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// One row of the table: parent is the new host rectangle, and expected must match both CalcRect's
// result and the place where the window ends up.
struct SMoveCase {
    int type;
    RECT parent;
    RECT expected;
};

class MoveTypeTable : public WndMoveTypeTest, public testing::WithParamInterface<SMoveCase> {};

TEST_P(MoveTypeTable, GivesTheRectangleOfItsRule)
{
    const SMoveCase& row = GetParam();
    CWndMoveType record;
    record.Fill(child.m_hWnd, kInitial, row.type);
    ResizeHost(row.parent);
    // The host already has its new size here. The result and the real window are checked
    // separately, because a correct return value does not prove that the child was moved.
    const RECT result = record.CalcRect(kReference, row.parent);
    EXPECT_TRUE(EqualRect(&result, &row.expected)) << "type " << row.type << ": " << RectText(result);
    const RECT moved = ChildRect();
    EXPECT_TRUE(EqualRect(&moved, &row.expected)) << "the window went to " << RectText(moved);
}

// The host grows by 50 x 40 (450 x 340).
constexpr RECT kGrown{0, 0, 450, 340};
// The edges follow the growth of 50 and 40: type 1 moves only the bottom (230 + 40 = 270), type 5
// shifts the whole rectangle (20 + 50 = 70, 30 + 40 = 70). Type 16 centres the width of 100, (450
// - 100) / 2 = 175, and goes down by 40.
INSTANTIATE_TEST_SUITE_P(
    Grown, MoveTypeTable,
    testing::Values(SMoveCase{0, kGrown, kInitial}, SMoveCase{1, kGrown, {20, 30, 120, 270}},
                    SMoveCase{2, kGrown, {20, 30, 170, 230}}, SMoveCase{3, kGrown, {20, 30, 170, 270}},
                    SMoveCase{4, kGrown, {20, 70, 120, 270}}, SMoveCase{5, kGrown, {70, 70, 170, 270}},
                    SMoveCase{6, kGrown, {20, 70, 170, 270}}, SMoveCase{7, kGrown, {70, 30, 170, 230}},
                    SMoveCase{11, kGrown, {20, 70, 170, 270}}, SMoveCase{12, kGrown, kGrown},
                    SMoveCase{16, kGrown, {175, 70, 275, 270}},
                    // Types 8 to 10 wait for a first move: their margins are still 0.
                    SMoveCase{8, kGrown, kInitial}, SMoveCase{9, kGrown, kInitial}, SMoveCase{10, kGrown, kInitial}));

TEST_F(WndMoveTypeTest, TypesThatNeverMoveLeaveTheWindowAlone)
{
    // Both values lie just outside the types 0 to 16 used by the other tests.
    for (int type : {-1, 17}) {
        CWndMoveType record;
        record.Fill(child.m_hWnd, kInitial, type);
        // The window leaves the record's rectangle first; otherwise a move back to kInitial would
        // go unnoticed.
        child.MoveWindow(RECT{1, 2, 3, 4});
        ResizeHost(kGrown);
        record.CalcRect(kReference, kGrown);
        const RECT r = ChildRect();
        const RECT untouched{1, 2, 3, 4};
        EXPECT_TRUE(EqualRect(&r, &untouched)) << type;
    }
}

TEST_F(WndMoveTypeTest, TypesEightToTenApplyTheirRuleFromTheSecondMoveOn)
{
    CWndMoveType record;
    record.Fill(child.m_hWnd, kInitial, 9);
    ResizeHost(kGrown);
    const RECT first = record.CalcRect(kReference, kGrown);
    EXPECT_TRUE(EqualRect(&kInitial, &first)) << RectText(first);
    // Now the margins are known: keep the bottom margin (340 - 230 = 110) and the height.
    const RECT grownMore{0, 0, 460, 400};
    ResizeHost(grownMore);
    const RECT r = record.CalcRect(kReference, grownMore);
    // Bottom is 400 - 110 = 290 and top 290 - 200 = 90. The right edge follows the growth over the
    // reference width: 120 + (460 - 400) = 180.
    const RECT expected{20, 90, 180, 290};
    EXPECT_TRUE(EqualRect(&r, &expected)) << RectText(r);
}

TEST_F(WndMoveTypeTest, TheSplitTypesShareOnePosition)
{
    CWnd lower;
    ASSERT_TRUE(lower.CreateEx(0, L"", L"lower", WS_CHILD | WS_VISIBLE, RECT{20, 240, 120, 290}, host.m_hWnd, 0));
    CWndMoveType upper;
    CWndMoveType bottom;
    upper.Fill(child.m_hWnd, RECT{20, 20, 120, 200}, 13);
    bottom.Fill(lower.m_hWnd, RECT{20, 240, 120, 290}, 14);

    // Shrunk so far that the scaled bottom (200 * 150 / 300 = 100) would leave 80 pixels: 160 stay.
    const RECT shrunk{0, 0, 400, 150};
    ResizeHost(shrunk);
    // The upper record must go first, since it stores the split that the lower one reads. Its top
    // stays at 20, and 20 + 160 gives 180.
    RECT r = upper.CalcRect(kReference, shrunk);
    EXPECT_EQ(180, r.bottom);
    EXPECT_EQ(180, CWndMoveType::SplitPosition());
    r = bottom.CalcRect(kReference, shrunk);
    EXPECT_EQ(181, r.top);

    // A position set from outside moves the lower window as well: it starts one pixel below, at
    // 301.
    CWndMoveType::SplitPosition() = 300;
    r = bottom.CalcRect(kReference, shrunk);
    EXPECT_EQ(301, r.top);

    const RECT empty{0, 0, 400, 0};
    const RECT before = upper.Current();
    r = upper.CalcRect(kReference, empty);
    EXPECT_TRUE(EqualRect(&r, &before)) << "a host of zero height moves nothing";
}

TEST_F(WndMoveTypeTest, TheMiddleBandIsPushedBelowTheSplitOnlyOnceOneIsSet)
{
    CWndMoveType band;
    // The host keeps the reference size in this test, so scaling changes nothing and only the
    // split can move the band. The first call stores the band's own bottom, 140, as the split;
    // with 200 set, the top becomes 201 and the height of 40 gives 241.
    band.Fill(child.m_hWnd, RECT{20, 100, 120, 140}, 15);
    const RECT same{0, 0, 400, 300};
    RECT r = band.CalcRect(kReference, same);
    EXPECT_EQ(100, r.top) << "no split yet: the scaled top stays";
    EXPECT_EQ(140, CWndMoveType::SplitPosition());
    CWndMoveType::SplitPosition() = 200;
    r = band.CalcRect(kReference, same);
    EXPECT_EQ(201, r.top);
    EXPECT_EQ(241, r.bottom);
}

TEST_F(WndMoveTypeTest, MovingToTheCurrentRectangleAgainChangesNothing)
{
    CWndMoveType record;
    record.Fill(child.m_hWnd, kInitial, 0);
    // SetRect tells whether the rectangle differs from the one the record holds.
    EXPECT_TRUE(record.SetRect(1, 2, 50, 60));
    EXPECT_FALSE(record.SetRect(1, 2, 50, 60));
    // The window is moved without the record knowing, so a repeated MoveWindow to 1,2,50,60 would
    // show.
    child.MoveWindow(RECT{5, 5, 10, 10});
    record.MoveTo(1, 2, 50, 60);
    const RECT r = ChildRect();
    const RECT untouched{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&r, &untouched)) << "no MoveWindow for the current rectangle";
}

} // namespace
