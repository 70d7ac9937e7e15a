// A skinned window with a hundred labels too long for their boxes: their marquees share one
// timer, so the window's queue empties between ticks, and every label still moves.
#include "skin/SkinLabel.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"
#include "tests/support/ScreenShots.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nsSkin::CSkinLabel;
using skindialogtest::CTestSkinDialog;

// A hundred boxes of 40x20 in ten columns make ten rows and exactly fill the 400x200 picture.
constexpr int kLabels = 100;
constexpr int kColumns = 10;
constexpr COLORREF kClockMain = RGB(40, 40, 60);

// One TEXTINFO line per label: 40x20 boxes in a grid, each text several times wider.
std::string ManyLongLabels()
{
    std::string skin = "[Player]\r\nMain=main.png\r\n[Player/TEXTINFO]\r\n";
    // Keys in the skin text start at 1, names and grid places at 0. For i = 37 the line is
    // "38=label37" with left 7 * 40 = 280 and top 3 * 20 = 60.
    for (int i = 0; i < kLabels; ++i) {
        const int left = (i % kColumns) * 40;
        const int top = (i / kColumns) * 20;
        skin += std::to_string(i + 1) + "=label" + std::to_string(i) + ",DejaVu Sans,0,0,10,0x24,255,255,255," +
                std::to_string(left) + "," + std::to_string(top) + ",40,20,Label " + std::to_string(i) +
                " says far too much for its box,tip,,1\r\n";
    }
    return skin;
}

// Opens a dialog with the hundred labels for each test. The real label timer is already running
// when a test body starts, so tests that count exact steps first cut the clock off from its
// window.
class ManyScrollingLabels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            skindialogtest::WritePicture(folder.File(L"main.png"), 400, 200, [](int, int) { return kClockMain; }));
        ASSERT_TRUE(skindialogtest::WriteSkinText(folder.File(L"skin.ini"), ManyLongLabels()));
        ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 400, 200));
        // Label(i) indexes this list without a check of its own, so the count is settled here.
        ASSERT_EQ(dialog.GetLabels().size(), static_cast<size_t>(kLabels));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    CSkinLabel& Label(int index) { return *dynamic_cast<CSkinLabel*>(dialog.GetLabels()[index]->window.get()); }

    testsupport::ScratchFolder folder{L"manylabels"};
    CTestSkinDialog dialog;
};

TEST_F(ManyScrollingLabels, ShareOneTimerAndLetTheQueueEmpty)
{
    for (int i = 0; i < kLabels; ++i)
        ASSERT_TRUE(Label(i).m_timerRunning) << i;
    // Long enough for every period to have come due at least once.
    for (int wait = 0; wait < 3; ++wait) {
        testwin::PumpPending();
        ::Sleep(200);
    }
    int handled = 0;
    int ticks = 0;
    MSG msg;
    bool drained = false;
    // The cap turns a queue that never empties into a failed expectation instead of a hanging
    // test.
    while (handled < 20000) {
        // Windows hands out WM_TIMER only when no posted message is waiting, and one timer has at
        // most one tick pending. A timer per label would show up here as many ticks in one pass.
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            drained = true;
            break;
        }
        ++handled;
        ticks += msg.message == WM_TIMER;
        ProcessThreadMessage(msg);
    }
    EXPECT_TRUE(drained) << handled << " messages handled";
    // One shared timer posts one tick at a time (a second may come due while the first is drawn).
    EXPECT_LE(ticks, 3) << "timer messages in one pass over the queue";
}

// The label's client pixels as the window shows them.
std::vector<COLORREF> Pixels(CWnd& label)
{
    // UpdateWindow paints at once, without the message loop, so the pixels below show the label's
    // present offset. They are stored row by row, and two results can be compared directly while
    // the label keeps its size.
    label.Invalidate(FALSE);
    label.UpdateWindow();
    const RECT client = label.GetClientRect();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(testwin::WindowPixel(label.m_hWnd, x, y));
    return pixels;
}

TEST_F(ManyScrollingLabels, EveryLabelMovesOnTheSharedTicks)
{
    const nsSkin::CLabelScrollClock& clock = dialog.GetLabelScrollClock();
    EXPECT_EQ(clock.GetLabelCount(), static_cast<size_t>(kLabels));
    EXPECT_TRUE(clock.IsTicking());
    dialog.GetLabelScrollClock().SetHost(nullptr); // only the ticks sent here count
    // Ticks and paints already under way are finished before the starting offsets are read; a late
    // one would spoil the exact counts below.
    testwin::PumpPending();
    int before[kLabels];
    for (int i = 0; i < kLabels; ++i)
        before[i] = Label(i).m_scrollOffset;
    const std::vector<COLORREF> firstBefore = Pixels(Label(0));
    const std::vector<COLORREF> lastBefore = Pixels(Label(kLabels - 1));
    // SendMessage runs the dialog's timer handler directly, so three ticks happen without a
    // running timer or any waiting.
    for (int tick = 0; tick < 3; ++tick)
        dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
    // All hundred labels fit into one tick's share, so three ticks move each by exactly three.
    for (int i = 0; i < kLabels; ++i)
        EXPECT_EQ(Label(i).m_scrollOffset, before[i] + 3) << i;
    EXPECT_NE(Pixels(Label(0)), firstBefore) << "the first label's text moved on screen";
    EXPECT_NE(Pixels(Label(kLabels - 1)), lastBefore) << "the last label's text moved on screen";

    // A label given a short text leaves the clock; the others go on.
    Label(7).SetText(L"ok");
    EXPECT_EQ(clock.GetLabelCount(), static_cast<size_t>(kLabels - 1));
    // This is the fourth tick since the offsets were noted: label 8 stands at its start plus 4,
    // while label 7, reset by its short text, stays at 0.
    dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
    EXPECT_EQ(Label(7).m_scrollOffset, 0);
    EXPECT_EQ(Label(8).m_scrollOffset, before[8] + 4);
}

// Every label's paint made slow, as on a busy machine: it notes whether a tick was due meanwhile.
class CSlowPaints {
public:
    // The windows receive this object's address, so it must stay in place while they are
    // subclassed. The clock is held by reference and has to outlive it. Procedure and id 1
    // together identify the subclass for its later removal.
    CSlowPaints(const std::vector<HWND>& labels, const nsSkin::CLabelScrollClock& clock, DWORD paintMs)
        : m_labels(labels), m_clock(clock), m_paintMs(paintMs)
    {
        for (HWND label : m_labels)
            ::SetWindowSubclass(label, &CSlowPaints::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    // The subclass has to come off before the object dies, or the next message would reach a
    // dangling pointer. Labels already destroyed are skipped.
    ~CSlowPaints()
    {
        for (HWND label : m_labels)
            if (::IsWindow(label))
                ::RemoveWindowSubclass(label, &CSlowPaints::Proc, 1);
    }
    // A copy would remove the subclasses of the original when it was destroyed.
    CSlowPaints(const CSlowPaints&) = delete;
    CSlowPaints& operator=(const CSlowPaints&) = delete;

    int paints = 0;
    int paintsWithATickDue = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
    {
        auto* self = reinterpret_cast<CSlowPaints*>(data);
        if (message == WM_PAINT) {
            ++self->paints;
            // The clock is sampled before the label paints, so the count shows whether a tick was
            // already set while this label still waited to be drawn.
            self->paintsWithATickDue += self->m_clock.IsTicking();
            ::Sleep(self->m_paintMs); // the slow paint itself, not a wait for anything
        }
        // WM_PAINT is passed on like everything else. The label has to validate its area,
        // otherwise Windows would keep asking for the same paint.
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    std::vector<HWND> m_labels;
    const nsSkin::CLabelScrollClock& m_clock;
    DWORD m_paintMs;
};

// Adds the window handles that CSlowPaints needs to the same hundred-label dialog.
class SlowlyPaintedLabels : public ManyScrollingLabels {
protected:
    std::vector<HWND> LabelWindows()
    {
        std::vector<HWND> windows;
        for (int i = 0; i < kLabels; ++i)
            windows.push_back(Label(i).m_hWnd);
        return windows;
    }
};

TEST_F(SlowlyPaintedLabels, TheNextTickIsSetOnlyOnceTheLabelsAreDrawn)
{
    const nsSkin::CLabelScrollClock& clock = dialog.GetLabelScrollClock();
    // Clears the paints left from opening the dialog, so the counters below start with the tick
    // under test.
    testwin::PumpPending();
    CSlowPaints slow(LabelWindows(), clock, 2);
    // The host window stays attached here, unlike in the tests that count steps, because the clock
    // must set its next real tick by itself.
    dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
    EXPECT_FALSE(clock.IsTicking()) << "no tick is set while the moved labels wait for their paint";
    // -1 means no tick has been seen yet. The condition below can run many times, and the guard
    // keeps the paint count from the first time the clock was ticking again.
    int paintsBeforeTheTick = -1;
    const bool ticking = testwin::PumpUntil([&] {
        if (clock.IsTicking() && paintsBeforeTheTick < 0)
            paintsBeforeTheTick = slow.paints;
        return clock.IsTicking();
    });
    ASSERT_TRUE(ticking) << "the next tick of the label clock";
    // The comparison is at least, not equal, because a label may be painted more than once.
    EXPECT_GE(paintsBeforeTheTick, kLabels) << "every label the tick moved was drawn first";
    EXPECT_EQ(slow.paintsWithATickDue, 0) << "no tick was due while the labels were drawn";
    // With a null rectangle GetUpdateRect just tells whether the window still has an area to
    // paint.
    for (int i = 0; i < kLabels; ++i)
        EXPECT_FALSE(::GetUpdateRect(Label(i).m_hWnd, nullptr, FALSE)) << "label " << i << " still to be drawn";
}

TEST_F(SlowlyPaintedLabels, PaintsLongerThanATickStillLetTheQueueEmpty)
{
    const nsSkin::CLabelScrollClock& clock = dialog.GetLabelScrollClock();
    testwin::PumpPending();
    // A tick's paints take twice the period: a clock that ticks on regardless always has a tick
    // or a paint due.
    CSlowPaints slow(LabelWindows(), clock, 2 * nsSkin::CLabelScrollClock::kTickMilliseconds / kLabels + 1);
    // A private message number, so the loop can tell its own message from the skin's traffic.
    constexpr UINT kProbe = WM_APP + 77;
    constexpr int kTicksAllowed = 5;
    int ticks = 0;
    int probes = 0;
    bool drained = false;
    MSG msg;
    // The first tick of the real clock, then the queue handled until it is empty.
    const bool ticked = testwin::PumpUntil([&] { return slow.paints > 0; });
    ASSERT_TRUE(ticked) << "a tick of the label clock";
    // Posted once the first slow paint has begun, so it has to get through while labels are still
    // being drawn.
    dialog.PostMessage(kProbe, 0, 0);
    // The loop is bounded by ticks, not messages: if the queue has not emptied by the fifth tick,
    // drained stays false and the test fails.
    while (ticks < kTicksAllowed) {
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            drained = true;
            break;
        }
        // Only the label clock's own timer counts; other timers must not use up the allowed ticks.
        ticks += msg.message == WM_TIMER && msg.wParam == nsSkin::CLabelScrollClock::kTimerId;
        probes += msg.message == kProbe;
        ProcessThreadMessage(msg);
    }
    EXPECT_TRUE(drained) << "the queue emptied between ticks (" << ticks << " ticks handled)";
    EXPECT_EQ(probes, 1) << "the posted message was answered";
    EXPECT_EQ(slow.paintsWithATickDue, 0);
}

// Sends ticks by hand to a dialog with 40 labels more than one tick handles, and reads from the
// offsets which labels each tick reached.
TEST(LabelScrollClock, ATickReachesABoundedNumberOfLabelsAndEveryOneInTurn)
{
    // More labels than a tick reaches (short skin lines: a section holds so many characters).
    constexpr int kReach = static_cast<int>(nsSkin::CLabelScrollClock::kLabelsPerTick);
    // With 40 labels beyond the share, one tick cannot reach all of them, while a second covers
    // the rest and starts again from the front.
    constexpr int kMany = kReach + 40;
    std::string skin = "[Player]\r\nMain=main.png\r\n[Player/TEXTINFO]\r\n";
    for (int i = 0; i < kMany; ++i)
        skin += std::to_string(i + 1) + "=l" + std::to_string(i) + ",DejaVu Sans,0,0,10,0x24,255,255,255," +
                std::to_string(i % 10 * 40) + "," + std::to_string(i / 10 * 20) +
                ",40,20,Too long for its box,t,,1\r\n";
    testsupport::ScratchFolder folder{L"morelabels"};
    ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"main.png"), 400, 360, [](int, int) { return kClockMain; }));
    ASSERT_TRUE(skindialogtest::WriteSkinText(folder.File(L"skin.ini"), skin));
    CTestSkinDialog dialog;
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 400, 360));
    ASSERT_EQ(dialog.GetLabels().size(), static_cast<size_t>(kMany));
    const nsSkin::CLabelScrollClock& clock = dialog.GetLabelScrollClock();
    ASSERT_EQ(clock.GetLabelCount(), static_cast<size_t>(kMany));
    dialog.GetLabelScrollClock().SetHost(nullptr); // only the ticks sent here count
    testwin::PumpPending();
    // The cast to a reference throws if a control is not a label, so a wrong type ends the test
    // instead of giving a false offset.
    const auto offset = [&](int i) { return dynamic_cast<CSkinLabel&>(*dialog.GetLabels()[i]->window).m_scrollOffset; };
    std::vector<int> before;
    for (int i = 0; i < kMany; ++i)
        before.push_back(offset(i));
    // Steps are measured from the offsets before the first tick, so the second call returns the
    // sum of both ticks.
    const auto moves = [&] {
        std::vector<int> steps;
        for (int i = 0; i < kMany; ++i)
            steps.push_back(offset(i) - before[i]);
        return steps;
    };

    // One tick steps its share only, and only those labels are drawn again.
    dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
    EXPECT_EQ(clock.GetLastTickReach(), static_cast<size_t>(kReach));
    const std::vector<int> first = moves();
    EXPECT_EQ(std::count(first.begin(), first.end(), 1), kReach);
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), kMany - kReach);
    int paints = 0;
    MSG msg;
    for (int handled = 0; handled < 20000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++handled) {
        paints += msg.message == WM_PAINT;
        ProcessThreadMessage(msg);
    }
    // The small margin allows for paints of windows other than the moved labels; redrawing all of
    // them would exceed it by far.
    EXPECT_LE(paints, kReach + 5);

    // The next tick goes on where the first stopped: every label has moved, none more than twice.
    dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
    const std::vector<int> second = moves();
    EXPECT_EQ(std::count(second.begin(), second.end(), 0), 0);
    // With R for kReach, the first tick moves R labels and the second the remaining 40 plus R - 40
    // again. That leaves 80 labels moved once and R - 40 moved twice: 80 + 2 * (R - 40) = 2R. A
    // label moved three times would be missing from the sum.
    EXPECT_EQ(std::count(second.begin(), second.end(), 1) + 2 * std::count(second.begin(), second.end(), 2),
              2 * kReach);
    testwin::PumpPending();
    EXPECT_TRUE(testsupport::SaveScreenPng(dialog.GetWindowRect(), testsupport::ShotPath(L"labels-in-turn.png")));
    dialog.DestroyWindow();
    // The clock belongs to the dialog object, which outlives its window, so the reference is still
    // valid. Destroying the labels must have taken each of them off the clock.
    EXPECT_EQ(clock.GetLabelCount(), 0u);
}

TEST(LabelScrollClock, ACharacterOfTwoUnitsWaitsTwoTicks)
{
    testsupport::ScratchFolder folder{L"pairlabel"};
    ASSERT_TRUE(skindialogtest::WritePicture(folder.File(L"main.png"), 60, 30, [](int, int) { return kClockMain; }));
    ASSERT_TRUE(skindialogtest::WriteSkinText(
        folder.File(L"skin.ini"), "[Player]\r\nMain=main.png\r\n[Player/TEXTINFO]\r\n"
                                  "1=wide,DejaVu Sans,0,0,10,0x24,255,255,255,0,0,40,20,placeholder,tip,,1\r\n"));
    CTestSkinDialog dialog;
    ASSERT_TRUE(dialog.Open(folder.File(L"skin.ini"), L"Player", 60, 30));
    auto& label = *dynamic_cast<CSkinLabel*>(dialog.GetLabels()[0]->window.get());
    // Stops the real ticks. The loop below sends its own and never pumps the queue, so no other
    // tick can slip in between.
    dialog.KillTimer(nsSkin::CLabelScrollClock::kTimerId);
    // A musical symbol (a surrogate pair) first, then plain letters.
    label.SetText(std::wstring(L"\U0001D11E") + L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_TRUE(label.m_timerRunning);
    // Offsets count UTF-16 units. The first tick steps over both halves of the pair to 2, because
    // stopping at 1 would split the character. The second tick holds there, and from then on tick
    // n stands at n again, so the overall pace stays one unit per tick.
    const int offsets[] = {2, 2, 3, 4};
    for (int expected : offsets) {
        dialog.SendMessage(WM_TIMER, nsSkin::CLabelScrollClock::kTimerId, 0);
        EXPECT_EQ(label.m_scrollOffset, expected);
    }
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.GetLabelScrollClock().GetLabelCount(), 0u);
    // Once the last label has left, the clock must not keep a tick set.
    EXPECT_FALSE(dialog.GetLabelScrollClock().IsTicking());
}

} // namespace
