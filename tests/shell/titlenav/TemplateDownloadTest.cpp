// The download manager over the download library: percentages from the link's size, the end
// states, cancelling, and nothing left of a download that did not finish.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "shell/views/titlenav/OnlineProfileManager.h"
#include "tests/shell/titlenav/HttpFileServer.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"
#include "tests/support/Waits.h"

namespace {

// Drives the one shared download manager through whole downloads and checks what reaches the event
// sink and what is left in the template folder. Reports arrive on a download's thread: the sink
// records them under its lock, runs a test's hook at the first block and wakes WaitForEnd at the
// end. Tests set the hook before calling Download and read the end fields after the end has come.
// Most downloads use the real engine; one test swaps in an engine whose reports and end it
// controls itself.
class CRecordingSink final : public IEventSink {
public:
    std::function<void()> onFirstProgress;

    void OnProgress(int percent) override
    {
        // The hook is copied under the lock but called after it is released. It may cancel the
        // download, and an OnFinish arriving meanwhile needs the same non-recursive mutex.
        std::function<void()> first;
        {
            std::lock_guard lock(m_lock);
            percents.push_back(percent);
            if (percents.size() == 2) // the first is the start's 0
                first = onFirstProgress;
        }
        if (first)
            first();
    }
    void OnFinish(const wchar_t*, int failedCode) override
    {
        std::lock_guard lock(m_lock);
        ++ends;
        failed = failedCode;
        // Notified with the lock held, so the waiting test cannot return and destroy the sink in
        // the middle of the call.
        m_changed.notify_all();
    }
    bool WaitForEnd()
    {
        std::unique_lock lock(m_lock);
        const auto limit = std::chrono::milliseconds(testsupport::kPatientWaitMs);
        // The predicate is tested before waiting, so an end that came before this call is not
        // missed. False means the time ran out.
        return m_changed.wait_for(lock, limit, [&] { return ends > 0; });
    }
    void ForgetEnds()
    {
        std::lock_guard lock(m_lock);
        // Percents stay, so the hook, tied to the second entry, does not run again for a later
        // download on this sink.
        ends = 0;
    }
    std::vector<int> Percents()
    {
        std::lock_guard lock(m_lock);
        return percents;
    }

    std::vector<int> percents;
    int ends = 0;
    // -1 until an end arrives; then 0 for a finished download and 1 for a failed or cancelled one.
    int failed = -1;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

// An engine whose task reports its start and first block on its own thread while StartDownload
// has not returned yet, as a slow machine lets the real one do: StartDownload returns once the
// reports are made, or after a second in which the manager held them. The test ends the task.
class CEarlyReportingEngine final : public IDownloadEngine, public IDownloadTask {
public:
    ~CEarlyReportingEngine()
    {
        // The thread uses this object, and destroying a std::thread that is still joinable ends
        // the process.
        if (m_reports.joinable())
            m_reports.join();
    }
    void Release() override {}
    IDownloadTask* StartDownload(const char*, const wchar_t*, IDownState* state) override
    {
        m_state = state;
        // One start per engine object: assigning to a std::thread that is still joinable ends the
        // process.
        m_reports = std::thread([this, state] {
            state->OnState(kDownStarted);
            state->OnProgress(64 * 1024, 0);
            reported = true;
        });
        // A second is many times what two reports take; held, they rightly do not come.
        testsupport::WaitUntil([&] { return reported.load(); }, 1000);
        return this;
    }
    void Cancel() override { cancelled = true; }
    BOOL IsRunning() override { return m_ended ? FALSE : TRUE; }
    bool WaitForReports()
    {
        return testsupport::WaitUntil([&] { return reported.load(); });
    }
    void End()
    {
        // Set before the report, so a manager that asks IsRunning while handling the end already
        // gets FALSE. The report runs on the caller's thread, so the test can check the sink right
        // after End.
        m_ended = true;
        m_state->OnState(cancelled ? kDownStopped : kDownFinished);
    }

    std::atomic<bool> cancelled{false};
    std::atomic<bool> reported{false};

private:
    IDownState* m_state = nullptr;
    std::atomic<bool> m_ended{false};
    std::thread m_reports;
};

class TemplateDownload : public testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs without an
    // engine.
    void SetUp() override { ASSERT_TRUE(manager->HasEngine()) << "Streamlift.dll beside the tests"; }

    COnlineProfileManager* manager = COnlineProfileManager::GetInstance();
    titlenavtest::CTemplateFolder templates;
    testsupport::ScratchFolder source{L"titlenav source"};
};

} // namespace

TEST_F(TemplateDownload, PercentagesComeFromTheLinksSize)
{
    // 150 KB of a package the link says is 300 KB: 50 %.
    const std::wstring file = source.File(L"15.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(file, std::string(153600, 'x')));
    CRecordingSink sink;
    // The size is in KB and percentages are cut, not rounded: 65536 of 307200 bytes is 21.3,
    // giving 21, and 131072 is 42.7, giving 42.
    ASSERT_TRUE(manager->Download(titlenavtest::FileUrl(file), L"15.vtp", 300, &sink));
    ASSERT_TRUE(sink.WaitForEnd());
    EXPECT_EQ(0, sink.failed);
    EXPECT_EQ(1, sink.ends);
    // Started (0), then 64 KB blocks: 21 %, 42 %, and the rest: 50 %.
    EXPECT_EQ((std::vector<int>{0, 21, 42, 50}), sink.Percents());
    EXPECT_EQ(std::string(153600, 'x'), testsupport::ReadBytes(templates.Path() + L"\\15.vtp"));
    EXPECT_FALSE(manager->HasRunningTask());

    // The byte count's high half counts: 4 GB of a 4 GB link is 100 %.
    // Counted again before the start: the download may end before Download returns.
    sink.ForgetEnds();
    ASSERT_TRUE(manager->Download(titlenavtest::FileUrl(file), L"16.vtp", 4 * 1024 * 1024, &sink));
    ASSERT_TRUE(sink.WaitForEnd());
    // Calls the manager directly with low half 0 and high half 1, which is 4294967296 bytes, the
    // same as 4194304 KB. With the high half dropped this would give 0 %.
    manager->OnProgress(0, 1);
    EXPECT_EQ(100, sink.Percents().back());
}

TEST_F(TemplateDownload, AMissingSourceFailsAndLeavesNothing)
{
    // A file URL and a plain path to a file that does not exist, and a scheme that cannot be
    // downloaded.
    struct SCase {
        std::wstring address;
    } cases[] = {
        {titlenavtest::FileUrl(source.File(L"none.vtp"))}, {source.File(L"none.vtp")}, {L"gopher://nowhere/x.vtp"}};
    for (const SCase& c : cases) {
        CRecordingSink sink;
        // The start succeeds even for these addresses; the failure comes later through OnFinish.
        ASSERT_TRUE(manager->Download(c.address, L"20.vtp", 100, &sink));
        ASSERT_TRUE(sink.WaitForEnd());
        EXPECT_EQ(1, sink.failed);
        EXPECT_TRUE(templates.Contents().empty());
    }
    // Addresses the engine cannot be given start nothing.
    CRecordingSink sink;
    EXPECT_FALSE(manager->Download(L"", L"20.vtp", 100, &sink));
    // 1103 characters in all. A refused start returns false and makes no OnFinish call, so a
    // caller must not wait for an end.
    EXPECT_FALSE(manager->Download(L"C:\\" + std::wstring(1100, L'a'), L"20.vtp", 100, &sink));
    EXPECT_EQ(0, sink.ends);
}

TEST_F(TemplateDownload, ACancelledDownloadEndsAsFailedWithoutItsFile)
{
    const std::wstring file = source.File(L"big.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(file, std::string(4 * 1024 * 1024, 'y')));
    CRecordingSink sink;
    // Runs inside the progress report of the first block, so CancelTask has to work when called
    // from within a report.
    sink.onFirstProgress = [&] {
        EXPECT_TRUE(manager->HasRunningTask());
        manager->CancelTask();
    };
    ASSERT_TRUE(manager->Download(titlenavtest::FileUrl(file), L"21.vtp", 4096, &sink));
    ASSERT_TRUE(sink.WaitForEnd());
    EXPECT_EQ(1, sink.failed);
    // The whole file would be 64 blocks of 64 KB. The limit leaves room for a few reports already
    // on their way when the cancel is made.
    EXPECT_LT(sink.Percents().size(), 5u);
    EXPECT_TRUE(templates.Contents().empty());
    manager->CancelTask(); // a finished task: nothing happens
    EXPECT_FALSE(manager->HasRunningTask());
}

TEST_F(TemplateDownload, ACancelAtTheFirstReportReachesTheTaskAtOnce)
{
    CEarlyReportingEngine engine;
    // Returns the engine in use until now. The manager outlives this test and the engine is a
    // local, so the old one is put back at the end.
    IDownloadEngine* real = manager->UseEngine(&engine);
    CRecordingSink sink;
    bool runningAtFirstReport = false;
    bool cancelledAtOnce = false;
    sink.onFirstProgress = [&] {
        runningAtFirstReport = manager->HasRunningTask();
        manager->CancelTask();
        // Read inside the hook: a cancel that was only remembered and passed on after
        // StartDownload returned would still show false here.
        cancelledAtOnce = engine.cancelled;
    };
    const bool started = manager->Download(L"C:\\packages\\22.vtp", L"22.vtp", 64, &sink);
    EXPECT_TRUE(started);
    // The reported flag is set after both reports have returned, so the hook is done and its two
    // results can be read.
    ASSERT_TRUE(engine.WaitForReports()) << "the task's start and first block";
    EXPECT_TRUE(runningAtFirstReport) << "the download is known as running from its first report";
    EXPECT_TRUE(cancelledAtOnce) << "the cancel asked for at the first report reached the task at once";
    // A cancel is a request: the download counts as running until the task reports its end.
    EXPECT_TRUE(manager->HasRunningTask());
    engine.End();
    EXPECT_EQ(1, sink.ends);
    EXPECT_EQ(1, sink.failed);
    EXPECT_FALSE(manager->HasRunningTask());
    manager->UseEngine(real);
}

TEST_F(TemplateDownload, ANewDownloadStopsTheRunningOneWhoseEndGoesToItsOwnSink)
{
    titlenavtest::CHttpFileServer endless{titlenavtest::CHttpFileServer::SEndless{}};
    ASSERT_TRUE(endless.IsListening());
    std::mutex gate;
    std::condition_variable arrived;
    bool reported = false;
    CRecordingSink first;
    // The source never ends, so the first download is surely still running when the second one
    // starts; waiting for its first block proves it got going.
    first.onFirstProgress = [&] {
        std::lock_guard lock(gate);
        reported = true;
        arrived.notify_all();
    };
    ASSERT_TRUE(manager->Download(endless.Url(L"/endless.vtp"), L"23.vtp", 1024, &first));
    {
        std::unique_lock lock(gate);
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::milliseconds(testsupport::kPatientWaitMs), [&] {
            return reported;
        })) << "the endless download's first block";
    }
    const std::wstring file = source.File(L"24.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(file, std::string(1000, 'z')));
    CRecordingSink second;
    ASSERT_TRUE(manager->Download(titlenavtest::FileUrl(file), L"24.vtp", 1, &second));
    // No wait here: the old download's end must have been delivered by the time the second
    // Download returns.
    EXPECT_EQ(1, first.ends) << "the stopped download ended to its own sink";
    EXPECT_EQ(1, first.failed);
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(0, second.failed);
    EXPECT_EQ(1, second.ends);
    EXPECT_EQ(std::string(1000, 'z'), testsupport::ReadBytes(templates.Path() + L"\\24.vtp"));
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\23.vtp"));
}

TEST_F(TemplateDownload, OverHttpTheAnswersBodyIsThePackage)
{
    const std::string package = titlenavtest::TitlePackage(40);
    {
        // The server lives in this block alone, so the install below works from the saved file.
        titlenavtest::CHttpFileServer server(200, package);
        ASSERT_TRUE(server.IsListening());
        CRecordingSink sink;
        ASSERT_TRUE(manager->Download(server.Url(L"/templates/40.vtp?lang=en"), L"40.vtp", 1, &sink));
        ASSERT_TRUE(sink.WaitForEnd());
        EXPECT_EQ(0, sink.failed);
        EXPECT_EQ("GET /templates/40.vtp?lang=en HTTP/1.1", server.RequestLine());
        EXPECT_EQ(package, testsupport::ReadBytes(templates.Path() + L"\\40.vtp"));
    }
    // A package that is not there gives an empty path; a successful install gives the path of its
    // Template.xml.
    EXPECT_EQ(L"", manager->InstallTemplate(L"missing.vtp"));
    EXPECT_EQ(templates.Path() + L"\\Title\\40\\Template.xml", manager->InstallTemplate(L"40.vtp"));
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\40.vtp")); // the package goes once read

    // A refusal of the server is a failed download.
    titlenavtest::CHttpFileServer refusing(404, "no such template");
    CRecordingSink sink;
    ASSERT_TRUE(manager->Download(refusing.Url(L"/41.vtp"), L"41.vtp", 1, &sink));
    ASSERT_TRUE(sink.WaitForEnd());
    // The 404 answer has a body too, but it must not be saved as a package, neither under the
    // final name nor as a .part file.
    EXPECT_EQ(1, sink.failed);
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\41.vtp"));
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\41.vtp.part"));
}
