// The progress window from the default skin, driven by workers on other threads: its percent,
// its one end (also when the worker ends before the window is up), the failure message, and a
// cancel that clears for the next run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shell/views/progress/TotalProcessPosWnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/views/export/ExportTestSupport.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/Waits.h"

using namespace exporttest;

namespace {

class ProgressWindow : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        window.SetViewBlock(shell.Block());
        GetProgressFilter().Accept(0); // the process's first report only sets the start
    }
    void TearDown() override
    {
        if (worker.joinable())
            worker.join();
    }
    std::wstring Text(const wchar_t* name)
    {
        std::wstring text;
        return shell.executive.GetText(text, name);
    }
    // The work of the run: `body` on a thread of its own, started from the window.
    void Work(std::function<void()> body)
    {
        window.SetWork(
            [this, body] {
                if (worker.joinable())
                    worker.join();
                worker = std::thread(body);
                return true;
            },
            L"");
    }

    SShell shell;
    CTotalProcessPosWnd window;
    std::thread worker;
};

TEST_F(ProgressWindow, AWorkerThatEndsAtOnceStillClosesTheWindow)
{
    window.SetWork(
        [this] {
            window.OnFinish(L"", 0); // before the window has even shown
            return true;
        },
        L"");
    EXPECT_EQ(1, window.DoModal());
    EXPECT_TRUE(window.IsDone());
    EXPECT_EQ(L"100%", Text(L"labTotalPos"));
}

TEST_F(ProgressWindow, ShowsThePercentOfTheWorkerAndItsTitle)
{
    window.SetTitle(L"Upload Video");
    std::atomic<bool> seen{false};
    Work([&] {
        window.OnProgress(42);
        // Ends the run either way: a window that never shows the percent fails below.
        testsupport::WaitUntil([&] { return seen.load(); });
        window.OnFinish(L"", 0);
    });
    OnUiTimer([&] {
        if (Text(L"labTotalPos") != L"42%" || !window.m_hWnd)
            return false;
        EXPECT_EQ(42, shell.executive.GetValue(L"TotalProgress", 0));
        EXPECT_EQ(L"Upload Video", Text(L"labTotalProgressTitle"));
        SaveShot(window.m_hWnd, L"progress-window.png");
        seen = true;
        return true;
    });
    EXPECT_EQ(1, window.DoModal());
    EXPECT_TRUE(seen);
}

// Clears the flag behind `data` when a visible child still has something to paint.
BOOL CALLBACK NoteUnpaintedChild(HWND child, LPARAM data)
{
    if (::IsWindowVisible(child) && ::GetUpdateRect(child, nullptr, FALSE))
        *reinterpret_cast<bool*>(data) = false;
    return TRUE;
}

// Nothing of the window or its controls is still to paint.
bool PaintedWhole(HWND window)
{
    if (::GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool whole = true;
    EnumChildWindows(window, &NoteUnpaintedChild, reinterpret_cast<LPARAM>(&whole));
    return whole;
}

// The owner hears once that the window shows painted whole, which is when the window it
// replaces may go; a run that ends before its window shows still tells it, at the end.
TEST_F(ProgressWindow, TellsOnceWhenItShowsPaintedWholeOrAtTheEnd)
{
    for (const bool waitForTheWindow : {true, false}) {
        int told = 0;
        bool visible = false;
        bool whole = false;
        std::atomic<bool> shown{false};
        window.SetOnShown([&] {
            ++told;
            visible = window.m_hWnd && ::IsWindowVisible(window.m_hWnd);
            whole = visible && PaintedWhole(window.m_hWnd);
            if (whole)
                SaveShot(window.m_hWnd, L"progress-window-shown.png");
            shown = true;
        });
        Work([&, waitForTheWindow] {
            if (waitForTheWindow)
                testsupport::WaitUntil([&] { return shown.load(); });
            window.OnFinish(L"", 0);
        });
        EXPECT_EQ(1, window.DoModal());
        EXPECT_EQ(1, told) << waitForTheWindow;
        if (waitForTheWindow) {
            EXPECT_TRUE(visible) << "told while the window shows";
            EXPECT_TRUE(whole) << "told once the window and its controls have painted";
        }
        if (worker.joinable())
            worker.join();
    }
}

// A failed end shows the worker's text, or "Failed!" without one, then ends with 2.
struct SFailure {
    const wchar_t* text;
    const wchar_t* shown;
};
class ProgressFailure : public ProgressWindow, public testing::WithParamInterface<SFailure> {};

TEST_P(ProgressFailure, ShowsTheTextThenEndsWithTwo)
{
    CMessageBoxAnswerer answerer;
    const SFailure failure = GetParam();
    Work([&] { window.OnFinish(failure.text, 1); });
    EXPECT_EQ(2, window.DoModal());
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_EQ(failure.shown, answerer.Texts()[0]);
    EXPECT_EQ(failure.shown, window.GetLastFailure());
}

INSTANTIATE_TEST_SUITE_P(Texts, ProgressFailure,
                         testing::Values(SFailure{L"Error Audio file: a.mp3!", L"Error Audio file: a.mp3!"},
                                         SFailure{L"", L"Failed!"}));

TEST_F(ProgressWindow, AWorkThatCannotStartEndsTheRunAsFailed)
{
    CMessageBoxAnswerer answerer;
    window.SetWork([] { return false; }, L"The video could not be started.");
    EXPECT_EQ(2, window.DoModal());
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_EQ(L"The video could not be started.", answerer.Texts()[0]);
}

TEST_F(ProgressWindow, CancelReachesTheWorkerAndTheNextRunStartsClear)
{
    CMessageBoxAnswerer answerer;
    Work([&] {
        const bool cancelled = testsupport::WaitUntil([&] { return window.IsCancelled(); });
        window.OnFinish(cancelled ? L"" : L"the cancel never came", static_cast<int>(E_ABORT));
    });
    OnUiTimer([&] {
        CWnd* cancel = window.m_hWnd ? window.FindControl(L"BtnProgressCancel") : nullptr;
        if (!cancel || !::IsWindowVisible(cancel->m_hWnd))
            return false;
        ClickWindow(cancel->m_hWnd);
        return true;
    });
    EXPECT_EQ(2, window.DoModal());
    EXPECT_EQ((std::vector<std::wstring>{L"Cancelled."}), answerer.Texts());
    EXPECT_EQ((std::vector<bool>{true}), answerer.Icons()) << "a cancel is told as news, with its icon";

    // The cancel of the last run does not reach the next one.
    std::atomic<bool> cancelledAtStart{true};
    Work([&] {
        cancelledAtStart = window.IsCancelled();
        window.OnFinish(L"", 0);
    });
    EXPECT_EQ(1, window.DoModal());
    EXPECT_FALSE(cancelledAtStart);
}

TEST_F(ProgressWindow, TheDownloadInstanceCancelsTheRunningDownload)
{
    CMessageBoxAnswerer answerer; // a run that ends failed says so in a box
    int downloadCancels = 0;
    window.SetTitle(L"Download");
    window.SetDownloadCancel([&] { ++downloadCancels; });
    Work([&] {
        const bool cancelled = testsupport::WaitUntil([&] { return window.IsCancelled(); });
        window.OnFinish(cancelled ? L"" : L"the cancel never came", cancelled ? 0 : 1);
    });
    OnUiTimer([&] {
        if (!window.m_hWnd)
            return false;
        window.ProcessCommand(L"BtnProgressCancel");
        return true;
    });
    EXPECT_EQ(1, window.DoModal());
    EXPECT_EQ(1, downloadCancels);
}

} // namespace
