// The handlers with the system's own open and save dialogs, driven as a user would: several files
// at once, a selection longer than the first name buffer, and projects saved and opened by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>

#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/views/storyboard/StoryboardModels.h"
#include "tests/classlib/FileDialogTestSupport.h"
#include "tests/shell/commands/CommandTestDoubles.h"
#include "tests/support/TestFiles.h"

namespace {

using commandtest::SHandlerBench;

// Counting windows whose file dialogs are the system's.
class CDialogWindows final : public commandtest::CCountingWindows {
public:
    std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) override
    {
        choices.push_back(choice);
        Note(L"ChooseFiles", choice.title);
        return ChooseFilesWithDialog(choice);
    }
};

constexpr DWORD kDialogWaitMs = 10000;

// Types the names into the dialog and presses its OK button.
void TypeAndAccept(const wchar_t* title, const std::wstring& typed)
{
    const HWND box = testwin::WaitForFileDialog(title, kDialogWaitMs);
    if (!box)
        return;
    Sleep(200);
    SetDlgItemTextW(box, cmb13, typed.c_str());
    SetDlgItemTextW(box, edt1, typed.c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Selects every file the dialog lists, as Ctrl+A in its list does, and presses OK.
void SelectAllAndAccept(const wchar_t* title)
{
    const HWND box = testwin::WaitForFileDialog(title, kDialogWaitMs);
    if (!box)
        return;
    HWND list = nullptr;
    for (int i = 0; i < 100 && !list; ++i) {
        EnumChildWindows(box, testwin::FindFileList, reinterpret_cast<LPARAM>(&list));
        Sleep(20);
    }
    if (!list)
        return;
    Sleep(300);
    SetFocus(list);
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    Sleep(300);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

class FileDialogCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        previousFolder = current;
        // The dialogs open in the current folder.
        ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    }
    void TearDown() override { SetCurrentDirectoryW(previousFolder.c_str()); }

    // The media dialogs open in the folder used last: this test's folder.
    void UsedLast(SHandlerBench& bench)
    {
        std::wstring path = folder.Path();
        path.pop_back();
        bench.settings.values[L"LastMediaFolder"] = path;
        bench.settings.values[L"LastMusicFolder"] = path;
    }
    std::wstring Make(const std::wstring& name)
    {
        const std::wstring path = folder.File(name);
        testsupport::WriteBytes(path, "x");
        return path;
    }

    testsupport::ScratchFolder folder{L"command-dialogs"};
    std::wstring previousFolder;
    CDialogWindows windows;
};

TEST_F(FileDialogCommandTest, ImportingALongMultiSelectionBringsInEveryFile)
{
    // 60 pictures with long names: about 8,000 characters, more than the first name buffer.
    std::vector<std::wstring> expected;
    for (int i = 0; i < 60; ++i) {
        std::wstring name = L"holiday " + std::to_wstring(1000 + i) + L" ";
        name += std::wstring(120 - name.size(), L'p') + L".jpg";
        expected.push_back(Make(name));
    }
    SHandlerBench bench(&windows);
    UsedLast(bench);
    bench.Register();
    windows.menuAnswer = CUIMainCommands::kImportFilesCommand;
    std::thread user([] { SelectAllAndAccept(L"Select Files"); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    user.join();
    ASSERT_NE(nullptr, bench.commands->ImportedFiles());
    std::vector<std::wstring> shown = bench.navigation.ShownNames();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(60, bench.commands->ImportedFiles()->GetCount());
}

TEST_F(FileDialogCommandTest, AddingSeveralFilesAtOnceSendsPicturesAndVideosToTheSlidesAndMusicToItsStrip)
{
    const std::wstring picture = Make(L"beach.jpg");
    const std::wstring song = Make(L"song.mp3");
    const std::wstring video = Make(L"waves.mp4");
    SHandlerBench bench(&windows);
    UsedLast(bench);
    std::thread user([] { TypeAndAccept(L"Select Files", L"\"beach.jpg\" \"song.mp3\" \"waves.mp4\""); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnAddImage", 0, nullptr));
    user.join();
    EXPECT_EQ((std::vector<std::wstring>{L"ChooseFiles(Select Files)", L"AddSlide(" + picture + L")",
                                         L"AddMusic(" + song + L")", L"AddSlide(" + video + L")"}),
              windows.calls);
}

struct SProjectName {
    const wchar_t* typed;
    const wchar_t* saved;
};

class ProjectDialogTest : public FileDialogCommandTest, public testing::WithParamInterface<SProjectName> {};

TEST_P(ProjectDialogTest, SavedUnderTheProjectRuleAndOpenedBackThroughTheOpenDialog)
{
    const std::wstring picture = Make(L"beach.jpg");
    const std::wstring song = Make(L"song.mp3");
    nsStoryboard::CTitleCardModel title;
    nsStoryboard::CSlideStripModel slides;
    nsStoryboard::CMusicStripModel music;
    slides.Layout(RECT{0, 0, 100, 80}, RECT{0, 0, 40, 80}, 800);
    nsStoryboard::CStoryboardModels storyboard(title, slides, music);
    storyboard.LoadItem(0, picture, 4);
    storyboard.AddMusicFiles({song});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);

    std::thread saver([&] { TypeAndAccept(L"Save Project", GetParam().typed); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    saver.join();
    ASSERT_EQ(1u, windows.choices.size());
    EXPECT_EQ(L"Project1", windows.choices[0].defaultName);
    const std::wstring saved = folder.File(GetParam().saved);
    ASSERT_TRUE(testsupport::FileExists(saved)) << GetParam().saved;
    EXPECT_EQ(0u, windows.Count(L"ShowMessage")) << "no message for a save that worked";

    storyboard.ClearStoryboard();
    std::thread opener([&] { TypeAndAccept(L"Open Project file", GetParam().saved); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnOpenProject", 0, nullptr));
    opener.join();
    std::vector<SC_Slide_Item> items;
    storyboard.FillProjectItems(items);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(picture, items[0].sourcePath);
    EXPECT_EQ(std::vector<std::wstring>{song}, storyboard.GetMusicFiles());
    EXPECT_EQ(1, bench.executive.IsEnabled(L"BtnStart"));
}

INSTANTIATE_TEST_SUITE_P(Names, ProjectDialogTest,
                         testing::Values(SProjectName{L"Show", L"Show.KVZ"}, SProjectName{L"Trip.KVZ", L"Trip.KVZ"},
                                         SProjectName{L"Party.kvz", L"Party.kvz.KVZ"}));

TEST_F(FileDialogCommandTest, ACancelledSaveOrOpenChangesNothing)
{
    nsStoryboard::CTitleCardModel title;
    nsStoryboard::CSlideStripModel slides;
    nsStoryboard::CMusicStripModel music;
    nsStoryboard::CStoryboardModels storyboard(title, slides, music);
    storyboard.AddMusicFiles({Make(L"song.mp3")});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);
    for (const wchar_t* command : {L"BtnSaveProject", L"BtnOpenProject"}) {
        std::thread user([&] {
            const wchar_t* title = lstrcmpW(command, L"BtnSaveProject") == 0 ? L"Save Project" : L"Open Project file";
            if (HWND box = testwin::WaitForFileDialog(title, kDialogWaitMs))
                PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(S_OK, bench.executive.Execute(command, 0, nullptr));
        user.join();
    }
    EXPECT_EQ(1u, storyboard.GetMusicFiles().size());
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder.File(L"*.KVZ").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

} // namespace
