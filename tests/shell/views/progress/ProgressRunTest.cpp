// A progress window's run: the repeat filter, percentages from worker threads, exactly one end,
// and flags that start clear at every run.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "classlib/UITask.h"
#include "classlib/Wnd.h"
#include "shell/views/progress/ProgressRun.h"
#include "tests/classlib/WindowTestSupport.h"

namespace {

// Stands in for the progress window: records the ends it is sent.
class CEndWindow final : public CWnd {
public:
    // HWND_MESSAGE makes this a message-only window: it can receive the end message, but nothing
    // appears on the screen.
    bool Open() { return CreateEx(0, L"", L"", WS_POPUP, RECT{0, 0, 10, 10}, HWND_MESSAGE, 0) != FALSE; }
    // The wParam of every kProgressEnd in order of arrival: 0 for a success, all bits set for a
    // failure. Its size shows whether a run ended exactly once.
    std::vector<WPARAM> ends;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kProgressEnd) {
            ends.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ProgressRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT stops the test here, since no run can deliver anything without the queue and the
        // window.
        ASSERT_TRUE(queue.Start());
        ASSERT_TRUE(window.Open());
        // Without this, the first value a test reports would be swallowed: 10, 10, 20 would show
        // only 20.
        filter.Accept(0); // the process's first report has been seen
    }
    void TearDown() override
    {
        window.DestroyWindow();
        queue.Stop();
    }
    // The reports are handled while this thread pumps messages, so a test calls this before it
    // looks at shown or window.ends.
    void Pump() { testwin::PumpFor(30); }

    CUITaskQueue queue;
    CProgressFilter filter;
    CEndWindow window;
    std::vector<int> shown;
    std::vector<DWORD> threads;
    // Declared last and so destroyed first, while the queue, the filter and the vectors its
    // callback writes to still exist.
    CProgressRun run{queue, filter, [this](int percent) {
                         shown.push_back(percent);
                         threads.push_back(GetCurrentThreadId());
                     }};
};

TEST(ProgressFilter, SkipsTheFirstReportRepeatsAndValuesAbove100)
{
    CProgressFilter filter;
    const struct {
        int percent;
        // One filter takes all the steps, so their order matters. The first 5 is hidden but
        // remembered, which makes the second 5 a repeat; 3 after 100 shows that a value may go
        // down, and -1 that there is no lower limit.
        bool shown;
    } steps[] = {{5, false}, {5, false}, {7, true}, {7, false}, {101, false}, {100, true}, {3, true}, {-1, true}};
    for (const auto& step : steps)
        EXPECT_EQ(step.shown, filter.Accept(step.percent)) << step.percent;
    EXPECT_EQ(-1, filter.GetLastShown());
}

TEST_F(ProgressRunTest, PercentagesFromAWorkerAreShownOnTheWindowsThread)
{
    run.Begin(window.m_hWnd);
    std::thread worker([this] {
        for (int percent : {10, 10, 20, 150, 30})
            run.ReportProgress(percent);
    });
    // The worker has finished before the first message is pumped, so every accepted value must
    // wait in the queue; keeping just the latest would lose 10 and 20.
    worker.join();
    Pump();
    // The second 10 is a repeat and 150 is above 100.
    EXPECT_EQ((std::vector<int>{10, 20, 30}), shown);
    for (DWORD thread : threads)
        EXPECT_EQ(GetCurrentThreadId(), thread);
    EXPECT_TRUE(window.ends.empty());
}

TEST_F(ProgressRunTest, ASuccessShowsAHundredThenEndsOnceWithZero)
{
    run.Begin(window.m_hWnd);
    std::thread worker([this] {
        run.ReportProgress(40);
        // The first argument tells whether the run failed. A success adds the 100 itself, since
        // the worker stopped at 40.
        run.ReportEnd(false, L"");
        run.ReportEnd(true, L"late"); // a second end is dropped
    });
    worker.join();
    Pump();
    EXPECT_EQ((std::vector<int>{40, 100}), shown);
    ASSERT_EQ(1u, window.ends.size());
    EXPECT_EQ(0u, window.ends[0]);
    std::wstring text;
    // TakeEnd returns true for a failed run only, so false is the right answer after a success.
    EXPECT_FALSE(run.TakeEnd(text));
    EXPECT_TRUE(run.IsDone());
}

TEST_F(ProgressRunTest, AFailureEndsWithAllBitsAndKeepsItsTextForTheWindow)
{
    run.Begin(window.m_hWnd);
    run.ReportEnd(true, L"The encoder failed.");
    Pump();
    ASSERT_EQ(1u, window.ends.size());
    EXPECT_EQ(static_cast<WPARAM>(-1), window.ends[0]);
    std::wstring text;
    EXPECT_TRUE(run.TakeEnd(text));
    EXPECT_EQ(L"The encoder failed.", text);
    EXPECT_TRUE(shown.empty()); // no 100% for a failure
}

TEST_F(ProgressRunTest, TheWorkStartsOnlyOnceTheWindowIsThereAndAQuickEndStillArrives)
{
    std::thread worker;
    run.Begin(window.m_hWnd, [&] {
        // The end is reported while Begin is still running. Begin must therefore clear its flags
        // before it calls this function; clearing them afterwards would wipe out the end.
        worker = std::thread([this] { run.ReportEnd(false, L""); }); // done before Begin returns
        worker.join();
        return true;
    });
    Pump();
    EXPECT_EQ(1u, window.ends.size());
}

TEST_F(ProgressRunTest, AWorkThatCannotStartEndsTheRunAsFailed)
{
    // Nobody calls ReportEnd here: when the start function returns false, Begin ends the run
    // itself with the third argument as the failure text.
    run.Begin(
        window.m_hWnd, [] { return false; }, L"The video could not be started.");
    Pump();
    ASSERT_EQ(1u, window.ends.size());
    EXPECT_EQ(static_cast<WPARAM>(-1), window.ends[0]);
    std::wstring text;
    EXPECT_TRUE(run.TakeEnd(text));
    EXPECT_EQ(L"The video could not be started.", text);
}

TEST_F(ProgressRunTest, EveryRunStartsWithClearFlagsAndHearsNothingOfTheLastOne)
{
    run.Begin(window.m_hWnd);
    // Cancel raises a flag for the work to see; the end is still reported separately below.
    run.Cancel();
    EXPECT_TRUE(run.IsCancelled());
    run.ReportEnd(true, L"Cancelled");
    Pump();
    std::wstring text;
    run.TakeEnd(text);
    run.Detach();
    // Both reports fall between Detach and the next Begin, so they belong to no run and must not
    // turn up in the next one.
    run.ReportEnd(true, L"a straggler of the old run");
    run.ReportProgress(55);

    window.ends.clear();
    shown.clear();
    run.Begin(window.m_hWnd);
    EXPECT_FALSE(run.IsCancelled());
    EXPECT_FALSE(run.IsDone());
    Pump();
    EXPECT_TRUE(window.ends.empty());
    EXPECT_TRUE(shown.empty());
    // The limit of one end holds for each run, so the second run can end again.
    run.ReportEnd(false, L"");
    Pump();
    EXPECT_EQ(1u, window.ends.size());
}

TEST_F(ProgressRunTest, PercentagesQueuedForAClosedWindowAreDropped)
{
    auto other = std::make_unique<CProgressRun>(queue, filter, [this](int percent) { shown.push_back(percent); });
    other->Begin(window.m_hWnd);
    other->ReportProgress(61);
    other->Detach();
    // The same window is used again, so a matching handle is not enough to accept the 61 queued
    // before Detach.
    other->Begin(window.m_hWnd);
    other->ReportProgress(62);
    // The task for 62 is still waiting at this point. It must find out that its run is gone
    // without touching the deleted object.
    other.reset(); // queued tasks outlive the run object
    Pump();
    EXPECT_TRUE(shown.empty());
}

} // namespace
