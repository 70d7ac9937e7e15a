// Saving replaces the old file only when the new one is complete, and says why when it cannot;
// opening sets the storyboard commands from what was opened.
#include <gtest/gtest.h>

#include "common/Handle.h"
#include "common/StringConv.h"
#include "tests/shell/project/ProjectTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace project_test;
using namespace nsProject;

namespace {

// Checks what a save leaves on the disk and what opening does to the commands and to the
// storyboard. The save tests work in a scratch folder of their own, and several list it afterwards
// with FilesIn, where a leftover temporary file would show as an extra name. The command tests
// save a storyboard, set the commands to the opposite state and open the project, so the expected
// state must come from OpenProject. The last test opens a project of one slide over a full
// storyboard to show that nothing of the old content stays.
std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    // The folder must end in a backslash. Without it the pattern would match names beside the
    // folder that begin like it, and not its content.
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Windows lists the folder itself and its parent as entries too; with them an empty folder
        // would not give an empty list.
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

TEST(ProjectSave, ReplacesAnOlderProjectWholly)
{
    testsupport::ScratchFolder folder(L"save replace");
    const std::wstring path = folder.File(L"show.KVZ");
    // The old file is far longer than the new project, so writing over it without cutting it off
    // would leave a tail of o's.
    ASSERT_TRUE(testsupport::WriteBytes(path, std::string(100000, 'o')));
    CTestStoryboard board;
    FillPlainStoryboard(board);
    ASSERT_TRUE(SaveProject(path, board.storyboard).done);
    EXPECT_EQ(testsupport::ReadBytes(path), testsupport::ReadBytes(GoldenFile(L"EmptyTitleNoMusic.KVZ")));
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"show.KVZ"}) << "no temporary file is left";
}

TEST(ProjectSave, AFolderThatDoesNotExistIsReported)
{
    testsupport::ScratchFolder folder(L"save missing");
    CTestStoryboard board;
    FillGoldenStoryboard(board);
    const SProjectOutcome saved = SaveProject(folder.File(L"gone\\show.KVZ"), board.storyboard);
    EXPECT_FALSE(saved.done);
    EXPECT_NE(saved.message.find(L"not saved"), std::wstring::npos) << nsWin::WideToUtf8(saved.message);
    // An empty list shows that the save neither created the missing folder nor left a file in its
    // parent.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

// A target that cannot be replaced keeps its old bytes, and the new text is not left behind.
TEST(ProjectSave, AFileThatCannotBeReplacedKeepsItsOldContent)
{
    testsupport::ScratchFolder folder(L"save locked");
    const std::wstring path = folder.File(L"show.KVZ");
    const std::string old = testsupport::ReadBytes(GoldenFile(L"EmptyTitleNoMusic.KVZ"));
    ASSERT_TRUE(testsupport::WriteBytes(path, old));
    CTestStoryboard board;
    // The storyboard differs from the one in the old file, so a replaced file could not pass for
    // the kept one.
    FillGoldenStoryboard(board);
    // Declared outside the block because the handle must be closed before the file is read back:
    // it shares nothing, so ReadBytes could not open the file while it is held.
    SProjectOutcome saved;
    {
        // Another program holds the file open without sharing it.
        nsWin::CHandle holder(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder.IsValid());
        saved = SaveProject(path, board.storyboard);
    }
    EXPECT_FALSE(saved.done);
    EXPECT_FALSE(saved.message.empty());
    EXPECT_EQ(testsupport::ReadBytes(path), old);
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"show.KVZ"});
}

TEST(ProjectSave, AFolderInTheWayIsReported)
{
    testsupport::ScratchFolder folder(L"save folder");
    const std::wstring path = folder.File(L"show.KVZ");
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    CTestStoryboard board;
    FillPlainStoryboard(board);
    const SProjectOutcome saved = SaveProject(path, board.storyboard);
    EXPECT_FALSE(saved.done);
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The name is checked as well, because GetFileAttributesW sets the directory bit in its
    // failure value too.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::wstring>{L"show.KVZ"});
}

// An extension that is there keeps its own case. The name kvz has no dot, so it is a plain name
// and becomes kvz.KVZ.
TEST(ProjectSave, TheExtensionIsAppendedUnlessItIsThereInAnyCase)
{
    EXPECT_EQ(WithProjectExtension(L"C:\\a\\Project1"), L"C:\\a\\Project1.KVZ");
    EXPECT_EQ(WithProjectExtension(L"C:\\a\\show.KVZ"), L"C:\\a\\show.KVZ");
    EXPECT_EQ(WithProjectExtension(L"C:\\a\\show.kvz"), L"C:\\a\\show.kvz");
    EXPECT_EQ(WithProjectExtension(L"C:\\a\\show.Kvz"), L"C:\\a\\show.Kvz");
    EXPECT_EQ(WithProjectExtension(L"C:\\a\\kvz"), L"C:\\a\\kvz.KVZ");
}

struct CommandCase {
    const char* name;
    void (*fill)(CTestStoryboard&);
    // The state expected after opening, 1 or 0, for the four buttons that follow the storyboard.
    // The test first sets them to 1 - enabled.
    int enabled;
};

class OpenedCommands : public testing::TestWithParam<CommandCase> {};

TEST_P(OpenedCommands, FollowTheOpenedStoryboard)
{
    testsupport::ScratchFolder folder(L"commands");
    const std::wstring path = folder.File(L"p.KVZ");
    CTestStoryboard saved;
    GetParam().fill(saved);
    ASSERT_TRUE(SaveProject(path, saved.storyboard).done);

    CTestStoryboard board;
    CRecordingExecutive executive;
    // The opposite state before, so that a command left alone shows.
    for (const wchar_t* name : {L"BtnStart", L"BtnDelete", L"BtnClear", L"BtnEdit"})
        executive.SetEnabled(name, 1 - GetParam().enabled, TRUE);
    CRecordingUI ui;
    ASSERT_TRUE(OpenProject(path, board.storyboard, &executive, &ui).done);
    // Edit acts on the storyboard too: it follows it with the others.
    for (const wchar_t* name : {L"BtnStart", L"BtnDelete", L"BtnClear", L"BtnEdit"})
        EXPECT_EQ(executive.IsEnabled(name), GetParam().enabled) << nsWin::WideToUtf8(name);
    // Same Transition has slides to act on only in the filled storyboard; a title card is none.
    EXPECT_EQ(executive.IsEnabled(L"BtnUnfiedTransi"), std::string(GetParam().name) == "Filled" ? 1 : 0);
    // Opening sends two requests, the storyboard commands first and Same Transition second. The
    // names are compared as one text, so their order and grouping count.
    ASSERT_EQ(ui.updates.size(), 2u);
    EXPECT_EQ(ui.updates[0], L"BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit");
    EXPECT_EQ(ui.updates[1], L"BtnUnfiedTransi");
}

// A title alone turns the commands on, while music alone does not. The lambdas capture nothing,
// which lets them become the plain function pointer that CommandCase holds.
INSTANTIATE_TEST_SUITE_P(
    Storyboards, OpenedCommands,
    testing::Values(CommandCase{"Filled", FillGoldenStoryboard, 1},
                    CommandCase{"OnlyATitle",
                                [](CTestStoryboard& b) { b.storyboard.SetPictureTitle(L"C:\\t.jpg", 800, 600); }, 1},
                    CommandCase{"OnlyMusic", [](CTestStoryboard& b) { b.storyboard.AddMusic({L"C:\\m.mp3"}); }, 0},
                    CommandCase{"Empty", [](CTestStoryboard&) {}, 0}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(ProjectOpen, ReplacesTheWholeStoryboard)
{
    testsupport::ScratchFolder folder(L"replace");
    const std::wstring path = folder.File(L"p.KVZ");
    CTestStoryboard saved;
    saved.storyboard.AddSlide({nsStoryboard::SlotVideo, L"C:\\only.mp4", 9});
    ASSERT_TRUE(SaveProject(path, saved.storyboard).done);

    CTestStoryboard board;
    FillGoldenStoryboard(board);
    // With the three golden slides this makes nine, besides a title and two songs. Opening must
    // bring that down to the single saved video.
    for (int i = 0; i < 6; ++i)
        board.storyboard.AddSlide({nsStoryboard::SlotPicture, L"C:\\p.jpg", 1});
    ASSERT_TRUE(OpenProject(path, board.storyboard, nullptr, nullptr).done);
    EXPECT_FALSE(board.storyboard.HasTitle());
    EXPECT_EQ(board.storyboard.Music().size(), 0u);
    const auto items = board.Items();
    // One item also means that no title item stands before the slide, so index 0 is the video.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].sourcePath, L"C:\\only.mp4");
    EXPECT_EQ(items[0].transitionKind, 9);
    EXPECT_EQ(board.storyboard.SlideCount(), 1u);
}

} // namespace
