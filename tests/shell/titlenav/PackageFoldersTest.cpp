// A package's folders made by Wine's host path are the folders the Windows path makes: the same
// names, spellings and nesting, below the same root, for every kind of name a package may hold.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "shell/views/titlenav/PackageFolders.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"
#include "tests/support/TestFiles.h"

using nsTitleNav::CPackageFolders;

namespace {

// Runs the same package paths through two CPackageFolders objects, one allowed to use Wine's host
// path and one held to the Windows path, each below its own root, and compares the resulting
// folders, the answers of MakeFor and the counters. RunsUnderWine picks the expected host path
// counts, so outside Wine the tests still run and expect 0. The counters add up over an object's
// life and are read after the MakeFor calls they cover.
bool RunsUnderWine()
{
    // ntdll.dll is loaded in every Windows process, so its handle needs no LoadLibrary; Wine's
    // copy exports this function and the Windows one does not.
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::vector<std::wstring> FoldersBelow(const std::wstring& root)
{
    // Lists folders without files: the plain file "taken" in the last test does not appear in the
    // result.
    return titlenavtest::EntriesBelow(root, true);
}

struct SFolderCase {
    const wchar_t* what;
    const wchar_t* root; // below the scratch folder
    std::vector<std::wstring> files;
    // Distinct folders, parents included: c\d\e\z.png asks for c, c\d and c\d\e, and c\d\w.png
    // after it adds none. Spellings that differ only in case count once.
    size_t requests;
    // May be lower than requests: the case with three spellings asks for two folders, Pics and b
    // below it, and expects one of them by the host path.
    size_t byHostPath; // under Wine
};

const SFolderCase kCases[] = {
    {L"side by side and nested", L"plain", {L"a\\x.png", L"b\\y.png", L"c\\d\\e\\z.png", L"c\\d\\w.png"}, 5, 5},
    {L"one folder in three spellings", L"spelt", {L"Pics\\a.png", L"PICS\\b\\c.png", L"pics\\d.png"}, 2, 1},
    {L"names beyond ASCII",
     L"wide",
     {L"Bilder \u00DC\\\u00E4.png", L"\u65E5\u672C\\x.png", L"\U0001D11E\\y.png"},
     3,
     3},
    {L"a root beyond ASCII with blanks", L"Vorlagen \u00DF \u00E9", {L"one\\x.png", L"two\\three\\y.png"}, 3, 3},
    {L"files at the root only", L"flat", {L"Template.xml", L"back.png"}, 0, 0},
    {L"blanks and dots inside names", L"dots", {L" lead\\x.png", L"a.b c\\y.png", L"v1.2\\z.png"}, 3, 3},
};

TEST(PackageFolders, TheHostPathMakesTheFoldersTheWindowsPathMakes)
{
    testsupport::ScratchFolder scratch{L"packagefolders"};
    for (const SFolderCase& test : kCases) {
        SCOPED_TRACE(test.what);
        const std::wstring host = scratch.Path() + L"host-" + test.root;
        const std::wstring windows = scratch.Path() + L"windows-" + test.root;
        ASSERT_TRUE(CreateDirectoryW(host.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(windows.c_str(), nullptr));
        // The 0 leaves no first folders to the Windows path, so under Wine even a package of two
        // or three folders exercises the host path.
        CPackageFolders byHost(host, CPackageFolders::EPath::HostWhenThere, 0);
        CPackageFolders byWindows(windows, CPackageFolders::EPath::WindowsOnly);
        EXPECT_EQ(byHost.UsesHostPath(), RunsUnderWine());
        EXPECT_FALSE(byWindows.UsesHostPath());
        for (const std::wstring& file : test.files) {
            EXPECT_TRUE(byHost.MakeFor(file));
            EXPECT_TRUE(byWindows.MakeFor(file));
            const std::wstring folder = file.substr(0, file.rfind(L'\\') + 1);
            // The file's own folder is there by its package spelling, whichever spelling came first.
            EXPECT_TRUE(folder.empty() || testsupport::FileExists(host + L"\\" + folder));
        }
        EXPECT_EQ(FoldersBelow(host + L"\\"), FoldersBelow(windows + L"\\"));
        EXPECT_EQ(byHost.GetRequests(), test.requests);
        EXPECT_EQ(byWindows.GetRequests(), test.requests);
        EXPECT_EQ(byHost.GetMadeByHostPath(), RunsUnderWine() ? test.byHostPath : 0u);
        EXPECT_EQ(byWindows.GetMadeByHostPath(), 0u);
    }
}

TEST(PackageFolders, AFewFoldersGoByTheWindowsPathAndTheRestByTheHostPath)
{
    testsupport::ScratchFolder scratch{L"packagefolders-few"};
    const size_t first = CPackageFolders::kWindowsPathFolders;
    // Built before its root exists; the root has to be there by the first MakeFor.
    CPackageFolders folders(scratch.Path() + L"root");
    ASSERT_TRUE(CreateDirectoryW((scratch.Path() + L"root").c_str(), nullptr));
    for (size_t i = 0; i < first; ++i)
        ASSERT_TRUE(folders.MakeFor(L"f" + std::to_wstring(i) + L"\\p.png"));
    EXPECT_EQ(folders.GetMadeByHostPath(), 0u);
    // Ten folders past the threshold: under Wine exactly these must count as made by the host
    // path.
    for (size_t i = first; i < first + 10; ++i)
        ASSERT_TRUE(folders.MakeFor(L"f" + std::to_wstring(i) + L"\\p.png"));
    EXPECT_EQ(folders.GetRequests(), first + 10);
    EXPECT_EQ(folders.GetMadeByHostPath(), RunsUnderWine() ? 10u : 0u);
    EXPECT_EQ(FoldersBelow(scratch.Path() + L"root\\").size(), first + 10);
}

TEST(PackageFolders, ANameInTheWayAnswersAlikeByEitherPath)
{
    testsupport::ScratchFolder scratch{L"packagefolders-taken"};
    std::vector<std::vector<bool>> answers;
    // The host path goes first, so answers[0] is its row and answers[1] that of the Windows path.
    for (const auto path : {CPackageFolders::EPath::HostWhenThere, CPackageFolders::EPath::WindowsOnly}) {
        const std::wstring root = scratch.Path() + (path == CPackageFolders::EPath::WindowsOnly ? L"w" : L"h");
        ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
        // A file where the package wants a folder: the name is there (writing the file then fails),
        // and nothing can be made below it.
        ASSERT_TRUE(testsupport::WriteBytes(root + L"\\taken", "x"));
        CPackageFolders folders(root, path, 0);
        // A braced list is evaluated from left to right, so the blocked name is tried before the
        // free one, which shows that a failed MakeFor does not spoil later calls.
        answers.push_back({folders.MakeFor(L"taken\\x.png"), folders.MakeFor(L"taken\\deeper\\y.png"),
                           folders.MakeFor(L"free\\z.png")});
        EXPECT_EQ(FoldersBelow(root + L"\\"), std::vector<std::wstring>{L"free"});
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[1], (std::vector<bool>{true, false, true}));
}

} // namespace
