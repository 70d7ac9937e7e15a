// The judge of imported files: verdicts come on the window's thread in the order given, batches in
// the order handed over, the counts say how far it is, and a judge that ends drops what it had
// not judged instead of reporting it to a window that is gone.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "shell/views/storyboard/MediaJudge.h"
#include "tests/classlib/WindowTestSupport.h"

namespace {

using nsStoryboard::CMediaJudge;
using nsStoryboard::EImportTarget;
using nsStoryboard::SVerdict;

// Refuses the names that start with "bad", each with the target it was judged for; a name
// starting with "wait" is held until the gate opens.
class CGatedProblem {
public:
    std::wstring operator()(const std::wstring& path, EImportTarget target)
    {
        if (path.rfind(L"wait", 0) == 0) {
            std::unique_lock<std::mutex> guard(m_lock);
            ++m_waiting;
            m_changed.notify_all();
            m_changed.wait(guard, [this] { return m_open; });
        }
        if (path.rfind(L"bad", 0) != 0)
            return std::wstring();
        return target == EImportTarget::Music ? L"no music" : L"no picture";
    }
    void Open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitForWaiting(int count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_waiting >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

TEST(MediaJudge, VerdictsComeOnTheWindowsThreadInTheOrderGiven)
{
    CGatedProblem problem;
    CMediaJudge judge([&](const std::wstring& path, EImportTarget target) { return problem(path, target); }, 3);
    const DWORD ui = ::GetCurrentThreadId();
    std::vector<SVerdict> verdicts;
    std::vector<DWORD> threads;
    judge.Judge({L"a", L"bad1", L"wait c", L"bad2", L"e"}, EImportTarget::Slides, [&](SVerdict verdict) {
        threads.push_back(::GetCurrentThreadId());
        verdicts.push_back(std::move(verdict));
    });
    judge.Judge({L"bad3", L"f"}, EImportTarget::Music, [&](SVerdict verdict) {
        threads.push_back(::GetCurrentThreadId());
        verdicts.push_back(std::move(verdict));
    });
    // Held: nothing comes, and the counts say so.
    ASSERT_TRUE(problem.WaitForWaiting(1));
    testwin::PumpFor(100);
    EXPECT_TRUE(verdicts.empty());
    EXPECT_TRUE(judge.IsBusy());
    EXPECT_EQ(7u, judge.Total());
    EXPECT_LT(judge.Judged(), 5u);
    EXPECT_EQ(7u, CMediaJudge::FilesInFlight());
    problem.Open();
    ASSERT_TRUE(testwin::PumpUntil([&] { return verdicts.size() == 2; })) << "both verdicts";
    EXPECT_EQ((std::vector<DWORD>{ui, ui}), threads);
    EXPECT_EQ((std::vector<std::wstring>{L"a", L"wait c", L"e"}), verdicts[0].usable);
    ASSERT_EQ(2u, verdicts[0].refused.size());
    EXPECT_EQ(L"bad1", verdicts[0].refused[0].path);
    EXPECT_EQ(L"no picture", verdicts[0].refused[0].reason);
    EXPECT_EQ(L"bad2", verdicts[0].refused[1].path);
    EXPECT_EQ((std::vector<std::wstring>{L"f"}), verdicts[1].usable);
    ASSERT_EQ(1u, verdicts[1].refused.size());
    EXPECT_EQ(L"no music", verdicts[1].refused[0].reason);
    EXPECT_FALSE(judge.IsBusy());
    EXPECT_EQ(0u, CMediaJudge::FilesInFlight());
}

TEST(MediaJudge, AJudgeThatEndsDropsWhatItHadNotJudged)
{
    CGatedProblem problem;
    int reported = 0;
    {
        CMediaJudge judge([&](const std::wstring& path, EImportTarget target) { return problem(path, target); }, 1);
        judge.Judge({L"wait a", L"b"}, EImportTarget::Media, [&](SVerdict) { ++reported; });
        judge.Judge({L"c"}, EImportTarget::Media, [&](SVerdict) { ++reported; });
        ASSERT_TRUE(problem.WaitForWaiting(1));
        problem.Open(); // the file being read is finished; the rest is left
    }
    testwin::PumpFor(200);
    EXPECT_EQ(0, reported) << "no verdict after the judge has gone";
    EXPECT_EQ(0u, CMediaJudge::FilesInFlight());
}

// "Checking 2 of 5": the file now being read, and how many there are.
TEST(MediaJudge, SaysHowFarItIs)
{
    CGatedProblem problem;
    CMediaJudge judge([&](const std::wstring& path, EImportTarget target) { return problem(path, target); }, 1);
    EXPECT_EQ(L"", nsStoryboard::CheckingText(judge, nullptr));
    bool done = false;
    judge.Judge({L"a", L"wait b", L"c", L"d", L"e"}, EImportTarget::Media, [&](SVerdict) { done = true; });
    ASSERT_TRUE(problem.WaitForWaiting(1));
    ASSERT_TRUE(testwin::PumpUntil([&] { return judge.Judged() == 1; }));
    EXPECT_EQ(L"Checking 2 of 5", nsStoryboard::CheckingText(judge, nullptr));
    problem.Open();
    ASSERT_TRUE(testwin::PumpUntil([&] { return done; }));
    EXPECT_EQ(L"", nsStoryboard::CheckingText(judge, nullptr));
}

} // namespace
