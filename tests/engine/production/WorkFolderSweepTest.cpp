// The work folder emptied for a run: at once empty, its old frames deleted beside it afterwards,
// and a folder a file is held open in still emptied in place.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/production/WorkFolderSweep.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

// Counts files and subfolders, leaving out names that start with a dot and so the "." and ".."
// entries. A missing folder gives 0 just as an empty one does, so callers check separately that
// the folder exists.
int FilesIn(const std::wstring& pattern)
{
    int count = 0;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    // FindFirstFileW has already filled in the first entry, so it is counted before the next is
    // fetched.
    do
        count += entry.cFileName[0] != L'.';
    while (FindNextFileW(find, &entry));
    FindClose(find);
    return count;
}

TEST(WorkFolderSweep, TheFolderIsEmptyAtOnceAndTheOldFramesGoBesideIt)
{
    testsupport::ScratchFolder root(L"work sweep");
    const std::wstring work = root.File(L"MrvTmp");
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW((work + L"\\clips").c_str(), nullptr);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(testsupport::WriteBytes(work + L"\\img" + std::to_wstring(i) + L".jpg", "frame"));
    ASSERT_TRUE(testsupport::WriteBytes(work + L"\\clips\\one.ts", "clip"));
    CWorkFolderSweeper sweeper(work);
    struct SCase {
        const char* what;
        bool again;
    } cases[] = {{"frames of the last run", false}, {"emptied again while nothing is left", true}};
    for (const SCase& c : cases) {
        // The count right after this has no wait: the folder must be empty on return, while
        // deleting the old frames may take longer.
        sweeper.Empty();
        EXPECT_EQ(FilesIn(work + L"\\*"), 0) << c.what;
        EXPECT_NE(GetFileAttributesW(work.c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        // Both are needed: the sweep has finished, and nothing matching the set-aside pattern
        // remains.
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return !sweeper.IsSweeping() && FilesIn(sweeper.AsidePattern()) == 0;
        })) << c.what
            << ": what was set aside is deleted";
    }
}

TEST(WorkFolderSweep, AFolderWithAFileHeldOpenIsEmptiedInPlace)
{
    testsupport::ScratchFolder root(L"work sweep held");
    const std::wstring work = root.File(L"MrvTmp");
    CreateDirectoryW(work.c_str(), nullptr);
    ASSERT_TRUE(testsupport::WriteBytes(work + L"\\held.jpg", "held"));
    ASSERT_TRUE(testsupport::WriteBytes(work + L"\\loose.jpg", "loose"));
    // Without FILE_SHARE_DELETE Windows refuses to delete or rename the file, or to rename the
    // folder around it, while this handle is open.
    const HANDLE held =
        CreateFileW((work + L"\\held.jpg").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CWorkFolderSweeper sweeper(work);
    sweeper.Empty();
    EXPECT_EQ(GetFileAttributesW((work + L"\\loose.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
    CloseHandle(held);
    // Lets the sweep finish before the scratch folder goes out of scope.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !sweeper.IsSweeping(); }));
}

} // namespace
