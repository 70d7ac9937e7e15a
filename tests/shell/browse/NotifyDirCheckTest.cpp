// The folder watcher on a real folder: batches of added, removed and renamed files (non-ASCII
// names among them), the record chain read into a batch, and stopping while changes keep coming.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "shell/views/browse/NotifyDirCheck.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

// Checks the folder watcher in two ways: live, on a scratch folder, and by feeding hand-built
// notification records to its batch reader. In the live tests the watcher's thread calls
// CBatchLog::Callback, which stores each batch under a lock and wakes a test waiting in WaitFor.
// The log is one object for the whole program, so the fixture empties it before it starts the
// watcher. The sleeps give the thread time to begin a read or to deliver late notices. The record
// tests need no thread: CRecords lays out the bytes and ReadBatches turns them into batches to
// compare.
struct SBatch {
    int action;
    std::vector<std::wstring> paths;
};

// What the watcher thread hands over.
class CBatchLog {
public:
    // The callback is a static function without a context argument, so it finds the log through
    // this one instance.
    static CBatchLog& Get()
    {
        static CBatchLog log;
        return log;
    }
    static void Callback(int action, const std::vector<std::wstring>& paths)
    {
        CBatchLog& log = Get();
        std::lock_guard<std::mutex> hold(log.m_lock);
        log.m_batches.push_back({action, paths});
        log.m_changed.notify_all();
    }
    // Batches still on their way arrive after the reset; tests that need a clean log sleep first.
    void Reset()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_batches.clear();
    }
    // Waits until a batch with the action holds the path.
    bool WaitFor(int action, const std::wstring& path, int milliseconds = 5000)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // The condition is tested before the first wait, so a batch that came earlier counts too.
        // On a timeout the result is the last test of it.
        return m_changed.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return Has(action, path); });
    }
    // Looks at batches of any action, unlike WaitFor.
    bool Seen(const std::wstring& path)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const SBatch& batch : m_batches)
            if (std::find(batch.paths.begin(), batch.paths.end(), path) != batch.paths.end())
                return true;
        return false;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_batches.size();
    }

private:
    // The caller holds m_lock. Locking here would deadlock, since wait_for runs this with the
    // mutex already taken.
    bool Has(int action, const std::wstring& path) const
    {
        for (const SBatch& batch : m_batches)
            if (batch.action == action && std::find(batch.paths.begin(), batch.paths.end(), path) != batch.paths.end())
                return true;
        return false;
    }
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SBatch> m_batches;
};

// Cuts the last character whatever it is, so the path must end in a backslash.
std::wstring WithoutSlash(const std::wstring& folder)
{
    return folder.substr(0, folder.size() - 1);
}

// The folder is declared before the watcher and so is destroyed after it. TearDown's Stop also
// runs for tests that have stopped the watcher themselves.
class WatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBatchLog::Get().Reset();
        // Callback and directory are in place before Start, so the new thread finds both.
        watcher.SetCallback(&CBatchLog::Callback);
        watcher.SetDirectory(WithoutSlash(folder.Path()));
        ASSERT_TRUE(watcher.Start());
        ::Sleep(200); // the thread's first read is in place
    }
    void TearDown() override { watcher.Stop(); }

    testsupport::ScratchFolder folder{L"watched"};
    CNotifyDirCheck watcher;
};

TEST_F(WatcherTest, AddedRenamedAndRemovedFilesArriveAsBatchesWithFullPaths)
{
    const std::wstring added = folder.File(L"\u00d6lbild \u00f1 \u6771\u4eac.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(added, "picture"));
    EXPECT_TRUE(CBatchLog::Get().WaitFor(CNotifyDirCheck::kPathsAdded, added));

    const std::wstring renamed = folder.File(L"\u0421\u043d\u0435\u0433 renamed.jpg");
    ::Sleep(300); // the write's own change notices have come
    CBatchLog::Get().Reset();
    // The log was emptied just before, so a batch naming the old path could come only from this
    // rename or a late notice.
    ASSERT_TRUE(::MoveFileW(added.c_str(), renamed.c_str()));
    EXPECT_TRUE(CBatchLog::Get().WaitFor(CNotifyDirCheck::kPathsRenamed, renamed));
    EXPECT_FALSE(CBatchLog::Get().Seen(added)) << "the old name of a rename is left out";

    CBatchLog::Get().Reset();
    ASSERT_TRUE(::DeleteFileW(renamed.c_str()));
    EXPECT_TRUE(CBatchLog::Get().WaitFor(CNotifyDirCheck::kPathsRemoved, renamed));
    watcher.Stop();
    EXPECT_FALSE(watcher.HasThread());
    EXPECT_FALSE(watcher.IsRunning());
}

TEST_F(WatcherTest, AnEmptiedDirectoryGivesNoPathsAndANewOneIsFollowed)
{
    // The directory is emptied while the thread runs; the watcher is not stopped.
    watcher.SetDirectory(L"");
    ::Sleep(100);
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"unseen.jpg"), "x"));
    ::Sleep(400);
    EXPECT_FALSE(CBatchLog::Get().Seen(folder.File(L"unseen.jpg")));

    testsupport::ScratchFolder other(L"watched-next");
    watcher.SetDirectory(other.Path()); // with its trailing backslash: no second one in the paths
    ::Sleep(200);
    ASSERT_TRUE(testsupport::WriteBytes(other.File(L"seen.png"), "x"));
    EXPECT_TRUE(CBatchLog::Get().WaitFor(CNotifyDirCheck::kPathsAdded, other.File(L"seen.png")));
    // The local folder goes out of scope before TearDown runs, so the watcher has to let go of it
    // here.
    watcher.Stop();
}

// Between the start and the join of the writer there are only EXPECT checks: an ASSERT would
// return with the thread still joinable, which ends the program.
TEST_F(WatcherTest, StoppingWhileFilesKeepChangingEndsTheThread)
{
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i) {
            // Each round writes one name and deletes the one written 25 rounds before: round 30
            // writes "burst 30" and deletes "burst 5". The first 25 deletions find no file, which
            // does no harm.
            testsupport::WriteBytes(folder.File(L"burst " + std::to_wstring(i % 50) + L".jpg"), std::string(4096, 'x'));
            ::DeleteFileW(folder.File(L"burst " + std::to_wstring((i + 25) % 50) + L".jpg").c_str());
        }
    });
    testsupport::WaitUntil([] { return CBatchLog::Get().Count() >= 3; });
    EXPECT_GE(CBatchLog::Get().Count(), 3u) << "changes were arriving";
    watcher.Stop();
    EXPECT_FALSE(watcher.HasThread());
    // The writer is still running at this point, so an unchanged count shows that the stop itself
    // ended the callbacks.
    const size_t afterStop = CBatchLog::Get().Count();
    ::Sleep(200);
    EXPECT_EQ(CBatchLog::Get().Count(), afterStop) << "nothing arrives after the stop";
    writing = false;
    writer.join();
}

// Neither IsRunning nor HasThread shows that the folder failed to open: both stay true until Stop.
TEST(Watcher, AFolderThatCannotBeOpenedEndsTheThreadButStaysMarkedRunning)
{
    CNotifyDirCheck watcher;
    watcher.SetCallback(&CBatchLog::Callback);
    watcher.SetDirectory(L"C:\\no such folder here\\at all");
    ASSERT_TRUE(watcher.Start());
    ::Sleep(200);
    EXPECT_TRUE(watcher.IsRunning());
    EXPECT_TRUE(watcher.HasThread());
    watcher.Stop();
    EXPECT_FALSE(watcher.HasThread());
}

// A chain of notification records as the system writes them.
class CRecords {
public:
    // Appends one record and links the one before it to it. Returns the object so that calls can
    // be chained.
    CRecords& Add(DWORD action, const std::wstring& name)
    {
        const size_t start = m_bytes.size();
        // The name starts at byte 12, so "a.jpg" needs 12 + 10 = 22 bytes, padded to 24 to keep
        // the next record on a DWORD boundary.
        const size_t length = offsetof(FILE_NOTIFY_INFORMATION, FileName) + name.size() * sizeof(wchar_t);
        const size_t padded = (length + 3) & ~size_t{3};
        m_bytes.resize(start + padded);
        // The pointer is taken after the resize, which may move the buffer; m_last is an offset
        // for the same reason.
        auto* record = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(m_bytes.data() + start);
        record->NextEntryOffset = 0;
        record->Action = action;
        // The length is in bytes, not characters, and the name has no terminating null.
        record->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
        std::memcpy(record->FileName, name.data(), name.size() * sizeof(wchar_t));
        // SIZE_MAX marks an empty chain. With a second record at 24 after a first at 0, the first
        // gets the offset 24; the last keeps 0, which ends the chain.
        if (m_last != SIZE_MAX)
            reinterpret_cast<FILE_NOTIFY_INFORMATION*>(m_bytes.data() + m_last)->NextEntryOffset =
                static_cast<DWORD>(start - m_last);
        m_last = start;
        return *this;
    }
    // Valid until the next Add, which may move the bytes.
    const BYTE* Data() const { return m_bytes.data(); }
    DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }

private:
    std::vector<BYTE> m_bytes;
    size_t m_last = SIZE_MAX;
};

struct SBatchCase {
    const char* what;
    std::vector<std::pair<DWORD, std::wstring>> records;
    std::wstring directory;
    std::vector<std::pair<int, std::vector<std::wstring>>> batches;
};

class BatchTest : public testing::TestWithParam<SBatchCase> {};

TEST_P(BatchTest, RecordsBecomeBatches)
{
    const SBatchCase& c = GetParam();
    CRecords records;
    for (const auto& [action, name] : c.records)
        records.Add(action, name);
    // The batches are turned into pairs so that EXPECT_EQ can compare whole lists, order included.
    std::vector<std::pair<int, std::vector<std::wstring>>> batches;
    for (const auto& batch : CNotifyDirCheck::ReadBatches(records.Data(), records.Size(), c.directory))
        batches.emplace_back(batch.action, batch.paths);
    EXPECT_EQ(batches, c.batches) << c.what;
}

using Paths = std::vector<std::wstring>;

// The expected numbers are the watcher's: 1 removed, 2 added, 3 modified, 4 renamed. Windows
// counts added as 1 and removed as 2, so the two must not be mixed up. With an empty directory the
// batch itself still comes, without paths.
INSTANTIATE_TEST_SUITE_P(
    Chains, BatchTest,
    testing::Values(
        SBatchCase{"added",
                   {{FILE_ACTION_ADDED, L"a.jpg"}, {FILE_ACTION_ADDED, L"b.jpg"}},
                   L"D:\\pics",
                   {{2, Paths{L"D:\\pics\\a.jpg", L"D:\\pics\\b.jpg"}}}},
        SBatchCase{"a rename keeps only the new names",
                   {{FILE_ACTION_RENAMED_OLD_NAME, L"old.jpg"}, {FILE_ACTION_RENAMED_NEW_NAME, L"new \u00e9.jpg"}},
                   L"D:\\pics\\",
                   {{4, Paths{L"D:\\pics\\new \u00e9.jpg"}}}},
        SBatchCase{"removed", {{FILE_ACTION_REMOVED, L"gone.png"}}, L"D:\\pics", {{1, Paths{L"D:\\pics\\gone.png"}}}},
        SBatchCase{"modified", {{FILE_ACTION_MODIFIED, L"b.png"}}, L"D:\\pics", {{3, Paths{L"D:\\pics\\b.png"}}}},
        SBatchCase{"each run of one action is its own batch",
                   {{FILE_ACTION_REMOVED, L"x.png"},
                    {FILE_ACTION_ADDED, L"y.png"},
                    {FILE_ACTION_MODIFIED, L"y.png"},
                    {FILE_ACTION_RENAMED_OLD_NAME, L"y.png"},
                    {FILE_ACTION_RENAMED_NEW_NAME, L"z.png"}},
                   L"D:\\p",
                   {{1, Paths{L"D:\\p\\x.png"}},
                    {2, Paths{L"D:\\p\\y.png"}},
                    {3, Paths{L"D:\\p\\y.png"}},
                    {4, Paths{L"D:\\p\\z.png"}}}},
        SBatchCase{"an emptied directory gives no paths", {{FILE_ACTION_ADDED, L"a.jpg"}}, L"", {{2, Paths{}}}},
        SBatchCase{"an unknown action gives none", {{0, L"a.jpg"}}, L"D:\\p", {{0, Paths{L"D:\\p\\a.jpg"}}}}));

// With a size of 0 the null buffer must not be read.
TEST(Batch, AnEmptyReadGivesNothing)
{
    EXPECT_TRUE(CNotifyDirCheck::ReadBatches(nullptr, 0, L"D:\\p").empty());
}

} // namespace
