/*
 * Tests small helpers that stand apart from each other: file records, path splitting, file lookup,
 * shade colours, a named event and debug output. Most checks compare a result with a fixed value,
 * while the lookups use scratch folders on disk. The event is shared by the whole process, so its
 * test ends with the signal used up.
 */
#include "media/DebugTrace.h"
#include "media/FileInformation.h"
#include "media/MonitorEvent.h"
#include "media/PathParts.h"
#include "media/ShadeColors.h"

#include "common/Handle.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileInformation, DefaultsAndFullPath)
{
    const CFileInformation empty;
    EXPECT_EQ(empty.GetFolder(), L"default.txt");
    EXPECT_EQ(empty.GetFileName(), L"");
    WIN32_FIND_DATAW data{};
    wcscpy(data.cFileName, L"a.jpg");
    data.nFileSizeLow = 77;
    // A backslash is put in only where one is needed: the root already ends in one, "C:\pics" gets
    // one, and an empty folder gets none, so the name stays relative.
    EXPECT_EQ(CFileInformation(L"C:\\", data).GetFullPath(), L"C:\\a.jpg");
    EXPECT_EQ(CFileInformation(L"C:\\pics", data).GetFullPath(), L"C:\\pics\\a.jpg");
    EXPECT_EQ(CFileInformation(L"", data).GetFullPath(), L"a.jpg");
    CFileInformation copy(CFileInformation(L"C:\\pics", data));
    EXPECT_EQ(copy.GetFileName(), L"a.jpg");
    EXPECT_EQ(copy.GetFindData().nFileSizeLow, 77u);
}

struct SPathCase {
    const wchar_t* path;
    const wchar_t* leaf;
    const wchar_t* parent;
    const wchar_t* name;
};

class PathParts : public testing::TestWithParam<SPathCase> {};

TEST_P(PathParts, SplitsAtBackslashes)
{
    const SPathCase& c = GetParam();
    // The leaf skips backslashes at the end, so "C:\" still gives "C:".
    EXPECT_EQ(GetPathLeaf(c.path), c.leaf) << c.path;
    // The parent is cut at the last backslash and no further: three at the end leave two. Without
    // a backslash the whole text comes back.
    EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
    // The name is what follows the last backslash, so it is empty for a path that ends in one and
    // also for a path that has none.
    EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Cases, PathParts,
                         testing::Values(SPathCase{L"D:\\photos\\\\\\", L"photos", L"D:\\photos\\\\", L""},
                                         SPathCase{L"photos", L"photos", L"photos", L""},
                                         SPathCase{L"C:\\a\\b.jpg", L"b.jpg", L"C:\\a", L"b.jpg"},
                                         SPathCase{L"", L"", L"", L""}, SPathCase{L"C:\\", L"C:", L"C:", L""}));

TEST(PathParts, TrimAndMissingText)
{
    EXPECT_EQ(TrimTrailingBackslashes(L"C:\\x\\\\"), L"C:\\x");
    EXPECT_EQ(TrimTrailingBackslashes(L"\\\\"), L"");
    // A null path counts as empty text.
    EXPECT_EQ(GetPathLeaf(nullptr), L"");
}

TEST(PathParts, PathInFolderNeedsAnExistingFolder)
{
    testsupport::ScratchFolder folder(L"pathparts");
    std::wstring target = folder.Path();
    // The scratch path ends in a backslash, which the folder argument is to go without.
    target.pop_back();
    std::wstring path = L"C:\\elsewhere\\a.jpg";
    // The path is both input and output; a missing folder must leave it untouched.
    EXPECT_FALSE(GetPathInFolder(L"C:\\no\\such\\folder", path));
    EXPECT_EQ(path, L"C:\\elsewhere\\a.jpg");
    EXPECT_TRUE(GetPathInFolder(target, path));
    EXPECT_EQ(path, target + L"\\a.jpg");
    std::wstring bare = L"a.jpg";
    // Without a backslash the path has no name part, as in the cases above, so the call succeeds
    // but gives just the folder and a backslash.
    EXPECT_TRUE(GetPathInFolder(target, bare));
    EXPECT_EQ(bare, target + L"\\");
}

TEST(PathParts, FindInfoGivesSizeTimeAndName)
{
    testsupport::ScratchFolder folder(L"findinfo");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"f.bin"), std::string(1234, 'x')));
    FILETIME creation{};
    ULONGLONG size = 0;
    std::wstring name;
    ASSERT_TRUE(QueryFileFindInfo(folder.File(L"f.bin"), creation, size, name));
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(name, L"f.bin");
    // The high half counts steps of about seven minutes since 1601, so it is not zero for any real
    // file time.
    EXPECT_NE(creation.dwHighDateTime, 0u);
    EXPECT_FALSE(QueryFileFindInfo(folder.File(L"none.bin"), creation, size, name));
}

TEST(ShadeColors, FiveShadesFromGreyToTheBase)
{
    DWORD shades[5] = {};
    const DWORD base = RGB(255, 158, 0);
    MakeShadeColors(base, 5, shades);
    EXPECT_EQ(shades[0], RGB(191, 191, 191));
    // The last shade comes near the base colour without reaching it: 239, 167, 39 against 255,
    // 158, 0.
    EXPECT_EQ(shades[4], RGB(239, 167, 39));
    // Each channel stays between the grey 191 and its base value, so green runs between 158 and
    // 191.
    for (DWORD shade : shades) {
        EXPECT_GE(GetRValue(shade), 191);
        EXPECT_LE(GetGValue(shade), 191);
        EXPECT_GE(GetGValue(shade), 158);
        EXPECT_LE(GetBValue(shade), 191);
    }
    DWORD untouched = 0x123456;
    // A count of zero or less writes nothing.
    MakeShadeColors(base, 0, &untouched);
    MakeShadeColors(base, -2, &untouched);
    EXPECT_EQ(untouched, 0x123456u);
}

TEST(ShadeColors, AverageOfThreeTruncates)
{
    // Red 2 / 3 gives 0, green 764 / 3 gives 254 and blue 31 / 3 gives 10. The green sum does not
    // fit in a byte, so channels must be added in a wider type.
    EXPECT_EQ(AverageColor3(RGB(0, 255, 10), RGB(1, 255, 10), RGB(1, 254, 11)), RGB(0, 254, 10));
}

TEST(MonitorEvent, HeldByTheProcessUnderItsName)
{
    HANDLE event = GetMonitorDirectoryEvent();
    ASSERT_NE(event, nullptr);
    // Opening succeeds only if the event already exists under this name. The rights asked for
    // cover waiting and SetEvent.
    nsWin::CHandle same(OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, L"SPINDRAVEL_MONITOR_DIRECTORY"));
    ASSERT_TRUE(same.IsValid());
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)); // not signalled
    // Set through the second handle and seen through the first, which proves that both name one
    // event.
    SetEvent(same);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)); // automatic reset
}

// Nothing is compared: the test passes if text of 5000 characters and a null format both return
// normally.
TEST(DebugTrace, LongAndPlainTextsAreWritten)
{
    DebugTrace(L"thumbnail %ls %d\n", L"a.jpg", 3);
    const std::wstring tooLong(5000, L'x');
    DebugTrace(L"%ls", tooLong.c_str());
    DebugTrace(nullptr);
}
