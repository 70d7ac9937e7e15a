// The handlers with the system's own open and save dialogs, driven as a user would: several files
// at once, a selection longer than the first name buffer, and projects saved and opened by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "shell/uimain/ModuleCommandWindows.h"
#include "shell/storyboard/Storyboard.h"
#include "tests/classlib/FileDialogTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/commands/CommandTestDoubles.h"
#include "tests/support/HostTools.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedModal.h"

namespace {

using commandtest::SHandlerBench;

// Counting windows whose file dialogs are the system's.
class CDialogWindows final : public commandtest::CCountingWindows {
public:
    // Left false, ShowMessage answers IDOK at once, so a test without a script for message boxes
    // is not held up by one.
    bool realMessages = false; // messages also shown in a system message box
    int ShowMessage(const wchar_t* text, UINT type) override
    {
        // The base class records the call that Count finds later; its own answer is dropped in
        // favour of the one below.
        CCountingWindows::ShowMessage(text, type);
        return realMessages ? ::MessageBoxW(nullptr, text, L"Vostrel", type) : IDOK;
    }
    // The base version is not called, so the record is made here: the whole choice for tests that
    // read its folder, default name and flags, and a "ChooseFiles(title)" entry among the calls.
    // Both are made before the dialog opens, so they are there even when the user cancels. The
    // dialog then holds the calling thread until it is closed, which is why the tests start their
    // script thread before Execute.
    std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) override
    {
        choices.push_back(choice);
        Note(L"ChooseFiles", choice.title);
        return ChooseFilesWithDialog(choice);
    }
};

constexpr DWORD kDialogWaitMs = testsupport::kPatientWaitMs; // a dialog of a busy machine is slow to show

// Types the names into the dialog and presses its OK button.
void TypeAndAccept(const wchar_t* title, const std::wstring& typed)
{
    // Runs on a script thread while the test thread is held in the dialog. If no dialog shows in
    // time it returns quietly, and the test fails at its own later checks.
    const HWND box = testwin::WaitForFileDialog(title, kDialogWaitMs);
    if (!box)
        return;
    // The window can be found before it has finished setting itself up; the pause keeps the typed
    // name from being written too early.
    Sleep(200);
    // Depending on its style, the common dialog has its name field as the combo box cmb13 or as
    // the edit box edt1. Setting the text of a control that does not exist merely fails, so
    // writing to both covers either style.
    SetDlgItemTextW(box, cmb13, typed.c_str());
    SetDlgItemTextW(box, edt1, typed.c_str());
    // Posted, not sent: OK can open a question box inside the dialog, and a sent message would
    // hold the script until that box was answered.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Gives each test its own folder, made the current one for the length of the test. The windows
// object is a member and the benches are locals of the test bodies, so it outlives every bench
// that holds its address.
class FileDialogCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The old folder is read before the change, because TearDown also runs when the assertion
        // below fails and has to have something to go back to.
        wchar_t current[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, current);
        previousFolder = current;
        // The dialogs open in the current folder.
        ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    }
    // Leaves the scratch folder before the fixture's members are destroyed; Windows does not
    // remove a directory that is still the current one of a process.
    void TearDown() override { SetCurrentDirectoryW(previousFolder.c_str()); }

    // The media dialogs open in the folder used last: this test's folder.
    void UsedLast(SHandlerBench& bench)
    {
        // Path() ends with a separator, while the folder settings hold the path without it, hence
        // the pop_back. Tests call this before the first command, so that bare names typed into a
        // dialog are found in the scratch folder.
        std::wstring path = folder.Path();
        path.pop_back();
        bench.settings.values[L"LastMediaFolder"] = path;
        bench.settings.values[L"LastMusicFolder"] = path;
        bench.settings.values[L"LastProjectFolder"] = path;
    }
    // The single byte makes the file exist but not a real picture or song. That is enough for
    // tests that put the path straight on the storyboard; tests that import files need MakeMedia,
    // since there the content is judged.
    std::wstring Make(const std::wstring& name)
    {
        const std::wstring path = folder.File(name);
        testsupport::WriteBytes(path, "x");
        return path;
    }

    // The files are judged beside the window; what they are added to hears of it when done.
    static void WaitForVerdicts(SHandlerBench& bench)
    {
        // Execute can return while files are still being judged, so a test calls this before it
        // looks at the recorded calls or the imported list. A timeout is a non-fatal failure: the
        // test goes on and its later checks show what was missing.
        EXPECT_TRUE(testwin::PumpUntil([&] { return !bench.commands->IsJudging(); })) << "the files were never judged";
    }

    testsupport::ScratchFolder folder{L"command-dialogs"};
    std::wstring previousFolder;
    CDialogWindows windows;
};

TEST_F(FileDialogCommandTest, ImportingALongMultiSelectionBringsInEveryFile)
{
    // 60 pictures with long names: about 8,000 characters, more than the first name buffer.
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i color=c=blue:s=64x48 -frames:v 1", folder.File(L"one.jpg")));
    // The picture is encoded once and its bytes are written 60 times, which spares 59 runs of the
    // encoder. The original is then deleted because the script selects everything in the folder,
    // and one.jpg would come in as a 61st file.
    const std::string picture = testsupport::ReadBytes(folder.File(L"one.jpg"));
    ASSERT_TRUE(::DeleteFileW(folder.File(L"one.jpg").c_str()));
    std::vector<std::wstring> expected;
    for (int i = 0; i < 60; ++i) {
        // Counting from 1000 keeps every number at four digits, 1000 to 1059, so the names are
        // created in sorted order and expected needs no sort of its own.
        std::wstring name = L"holiday " + std::to_wstring(1000 + i) + L" ";
        // "holiday 1000 " has 13 characters, so 107 times "p" fill it up to 120 and ".jpg" makes
        // 124. Sixty such names come to 7,440 characters before any quotes and separators.
        name += std::wstring(120 - name.size(), L'p') + L".jpg";
        expected.push_back(folder.File(name));
        ASSERT_TRUE(testsupport::WriteBytes(expected.back(), picture));
    }
    SHandlerBench bench(&windows);
    UsedLast(bench);
    bench.Register();
    // The button's menu is answered in advance with its import-files entry, so only the file
    // dialog is left for the script.
    windows.menuAnswer = CUIMainCommands::kImportFilesCommand;
    // The script has to be running before Execute, which does not return until the dialog is
    // closed.
    testsupport::CScriptedUser user([] { testwin::SelectAllAndAccept(L"Select Files"); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    WaitForVerdicts(bench);
    ASSERT_NE(nullptr, bench.commands->ImportedFiles());
    // The order in which the pictures arrive is not part of the test, so the names are sorted
    // before they are compared.
    std::vector<std::wstring> shown = bench.navigation.ShownNames();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(expected, shown);
    // Checked beside the names: the list behind the view has to hold the same 60 files as the view
    // shows.
    EXPECT_EQ(60, bench.commands->ImportedFiles()->GetCount());
}

TEST_F(FileDialogCommandTest, AddingSeveralFilesAtOnceSendsPicturesAndVideosToTheSlidesAndMusicToItsStrip)
{
    // Real media of three kinds, because the command sorts the files by what they turn out to be.
    // The song stands between the two others so that a change of order would show.
    const std::wstring picture = folder.File(L"beach.jpg");
    const std::wstring song = folder.File(L"song.mp3");
    const std::wstring video = folder.File(L"waves.mp4");
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i color=c=blue:s=64x48 -frames:v 1", picture));
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i sine=duration=1 -c:a libmp3lame", song));
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i testsrc=size=64x48:rate=10:duration=1 -c:v libx264", video));
    SHandlerBench bench(&windows);
    UsedLast(bench);
    // Several names go into the one name field, each in quotes with a space between; the dialog
    // looks for them in the folder it shows.
    testsupport::CScriptedUser user(
        [] { TypeAndAccept(L"Select Files", L"\"beach.jpg\" \"song.mp3\" \"waves.mp4\""); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnAddImage", 0, nullptr));
    WaitForVerdicts(bench);
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    // The whole list is compared, so this also proves the order of the selection and that no
    // message was shown. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ((std::vector<std::wstring>{L"ChooseFiles(Select Files)", L"AddSlide(" + picture + L")",
                                         L"AddMusic(" + song + L")", L"AddSlide(" + video + L")"}),
              windows.calls);
}

// Files the program cannot use are not added and not dropped silently: one message names each
// with its reason, and what can be used still comes in.
TEST_F(FileDialogCommandTest, FilesThatCannotBeUsedAreNamedInOneMessageWithTheirReasons)
{
    const std::wstring picture = folder.File(L"beach.jpg");
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i color=c=blue:s=64x48 -frames:v 1", picture));
    // The length is given because the text begins with zero bytes, where a plain conversion from a
    // literal would stop: 4 bytes and the 8 of "ftypheic" make 12. The literal is in two pieces
    // because "f" is a hex digit and would otherwise be read as part of the \x18 escape.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"photo.heic"), std::string("\0\0\0\x18"
                                                                                "ftypheic",
                                                                                12)));
    // This file and the two beside it each fail in a different way, so that the message has to
    // give three different reasons.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"broken.jpg"), "no picture at all"));
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"empty.mp3"), ""));
    SHandlerBench bench(&windows);
    UsedLast(bench);
    // The message is shown for real here so that it can be photographed; the script finds it by
    // its title, "Vostrel".
    windows.realMessages = true;
    // Declared before the script user, so it is destroyed after it.
    nsWin::CGdiplusSession pictures; // for the picture of the message
    testsupport::CScriptedUser user([] {
        TypeAndAccept(L"Select Files", L"\"beach.jpg\" \"photo.heic\" \"broken.jpg\" \"empty.mp3\"");
        if (HWND box = testwin::WaitForFileDialog(L"Vostrel", kDialogWaitMs)) {
            // Time for the box to be drawn before the picture of the screen is taken.
            Sleep(300);
            RECT frame{};
            GetWindowRect(box, &frame);
            testsupport::SaveScreenPng(frame, testsupport::ShotPath(L"import-refused.png"));
            // MessageBoxW does not return until its box is closed, so the script has to press OK
            // for the handler to go on.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnAddImage", 0, nullptr));
    WaitForVerdicts(bench);
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    // The text is compared whole: one message for all three files, in the order they were typed,
    // and without beach.jpg.
    ASSERT_EQ(1u, windows.Count(L"ShowMessage(These files were not added:\n"
                                L"\u2022 photo.heic: it is not a picture, video or music file the program can use\n"
                                L"\u2022 broken.jpg: it is not a picture the program can read\n"
                                L"\u2022 empty.mp3: it is empty)"))
        << testing::PrintToString(windows.calls);
    EXPECT_EQ(1u, windows.Count(L"AddSlide(" + picture + L")"));
    EXPECT_EQ(0u, windows.Count(L"AddMusic(" + folder.File(L"empty.mp3") + L")"));
}

// A name as the user types it and the file name expected on disk for it.
struct SProjectName {
    const wchar_t* typed;
    const wchar_t* saved;
};

class ProjectDialogTest : public FileDialogCommandTest, public testing::WithParamInterface<SProjectName> {};

TEST_P(ProjectDialogTest, SavedUnderTheProjectRuleAndOpenedBackThroughTheOpenDialog)
{
    const std::wstring picture = Make(L"beach.jpg");
    const std::wstring song = Make(L"song.mp3");
    // Declared before the bench, so it is destroyed after it; the windows object holds only its
    // address.
    nsStoryboard::CStoryboard storyboard;
    storyboard.AddSlide({nsStoryboard::SlotPicture, picture, 4});
    storyboard.AddMusic({song});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);

    // The join comes before the first ASSERT on purpose: an ASSERT returns from the test, and
    // destroying a std::thread that is still joinable ends the process.
    std::thread saver([&] { TypeAndAccept(L"Save Project", GetParam().typed); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    saver.join();
    ASSERT_EQ(1u, windows.choices.size());
    // A storyboard that was neither saved nor opened from a file is proposed as "Project1",
    // without an extension.
    EXPECT_EQ(L"Project1", windows.choices[0].defaultName);
    const std::wstring saved = folder.File(GetParam().saved);
    ASSERT_TRUE(testsupport::FileExists(saved)) << GetParam().saved;
    EXPECT_EQ(0u, windows.Count(L"ShowMessage")) << "no message for a save that worked";

    // Emptied first, so that whatever the checks below find can only have come from the file.
    storyboard.Clear();
    std::thread opener([&] { TypeAndAccept(L"Open Project file", GetParam().saved); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnOpenProject", 0, nullptr));
    opener.join();
    std::vector<SC_Slide_Item> items;
    // The slide comes back through the project items and the song through Music(), so both parts
    // of the saved file are checked.
    storyboard.FillProjectItems(items);
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(picture, items[0].sourcePath);
    EXPECT_EQ(std::vector<std::wstring>{song}, storyboard.Music());
    // Opening a project with content also has to enable the start button.
    EXPECT_EQ(1, bench.executive.IsEnabled(L"BtnStart"));
}

// "Show" gets the extension added, "Trip.KVZ" does not get it twice, and "Party.kvz" counts as
// having it although it is in small letters.
INSTANTIATE_TEST_SUITE_P(Names, ProjectDialogTest,
                         testing::Values(SProjectName{L"Show", L"Show.KVZ"}, SProjectName{L"Trip.KVZ", L"Trip.KVZ"},
                                         SProjectName{L"Party.kvz", L"Party.kvz"}));

// A visible box of this process other than the file dialog (the dialog's question), or null.
HWND WaitForQuestionBesides(HWND dialog, DWORD timeoutMs)
{
    HWND question = nullptr;
    testsupport::WaitUntil(
        [&] {
            // #32770 is the window class of standard dialogs, shared by file dialogs and message
            // boxes. Each search starts behind the window found before, so the loop walks through
            // all top-level dialogs.
            for (HWND window = FindWindowW(L"#32770", nullptr); window;
                 window = FindWindowExW(nullptr, window, L"#32770", nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                // Other programs may have dialogs open as well, so the process is compared. The
                // owner then picks out the question that belongs to this very file dialog.
                if (window != dialog && process == GetCurrentProcessId() && IsWindowVisible(window) &&
                    GetWindow(window, GW_OWNER) == dialog) {
                    question = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs, 20);
    // Still null if the time ran out without a match.
    return question;
}

// Saving again proposes the project saved or opened last, in its folder; a name that stands
// there is replaced only when the user agrees; a new project starts as "Project1" again.
TEST_F(FileDialogCommandTest, SavingAgainProposesTheProjectAndAsksBeforeReplacingIt)
{
    nsStoryboard::CStoryboard storyboard;
    storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"beach.jpg"), 4});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);
    // The folder as the dialog is expected to receive it, without the closing separator.
    std::wstring shown = folder.Path();
    shown.pop_back();

    std::thread saver([&] { TypeAndAccept(L"Save Project", L"Holiday"); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    saver.join();
    const std::wstring project = folder.File(L"Holiday.KVZ");
    ASSERT_TRUE(testsupport::FileExists(project));
    // The saved project is overwritten with a known text. After "No" this text must still be
    // there, and after "Yes" it must be gone, which tells the two outcomes apart without reading
    // the project format.
    ASSERT_TRUE(testsupport::WriteBytes(project, "the first save"));
    // This flag is what makes the system dialog ask before it accepts the name of an existing
    // file.
    ASSERT_TRUE(windows.choices.size() == 1u && (windows.choices[0].flags & OFN_OVERWRITEPROMPT));

    // The name as it was typed again, without its extension: the dialog asks; "No" keeps the
    // dialog and the file, and the dialog is left.
    bool asked = false;
    // The question only comes if the dialog completes "Holiday" to "Holiday.KVZ" before it looks
    // for an existing file, so the short name is typed on purpose.
    testsupport::CScriptedUser declining([&] {
        const HWND box = testwin::WaitForFileDialog(L"Save Project", kDialogWaitMs);
        if (!box)
            return;
        Sleep(200);
        wchar_t proposed[MAX_PATH] = {};
        GetDlgItemTextW(box, cmb13, proposed, MAX_PATH);
        // The name is in whichever of the two controls this style of dialog has; an empty text
        // from the first means trying the second.
        if (!proposed[0])
            GetDlgItemTextW(box, edt1, proposed, MAX_PATH);
        EXPECT_STREQ(L"Holiday.KVZ", proposed) << "the project's own name is proposed";
        SetDlgItemTextW(box, cmb13, L"Holiday");
        SetDlgItemTextW(box, edt1, L"Holiday");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (HWND question = WaitForQuestionBesides(box, kDialogWaitMs)) {
            // Set on the script thread and read by the test only after Join, so the two do not
            // meet.
            asked = true;
            PostMessageW(question, WM_COMMAND, IDNO, 0);
            // The question has to be gone first, so that the check below is about the dialog as
            // "No" left it.
            testsupport::WaitUntil([&] { return !IsWindow(question); }, kDialogWaitMs, 20);
        }
        EXPECT_TRUE(IsWindowVisible(box)) << "the dialog stays after \"No\"";
        // "No" leads back to the file dialog, which would hold Execute for good if it were not
        // cancelled.
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    EXPECT_FALSE(declining.Join()) << "the window the script plays was still open after it";
    EXPECT_TRUE(asked) << "no question before the project was replaced";
    ASSERT_EQ(2u, windows.choices.size());
    // The first proposal was "Project1"; after a save it is the saved file's name with its
    // extension.
    EXPECT_EQ(L"Holiday.KVZ", windows.choices[1].defaultName);
    EXPECT_EQ(shown, windows.choices[1].initialFolder);
    EXPECT_EQ("the first save", testsupport::ReadBytes(project)) << "kept after \"No\"";

    // "Yes" replaces it.
    testsupport::CScriptedUser agreeing([&] {
        const HWND box = testwin::WaitForFileDialog(L"Save Project", kDialogWaitMs);
        if (!box)
            return;
        Sleep(200);
        // Nothing is typed this time: the proposed "Holiday.KVZ" is accepted as it stands, which
        // is enough to bring up the question.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (HWND question = WaitForQuestionBesides(box, kDialogWaitMs))
            PostMessageW(question, WM_COMMAND, IDYES, 0);
    });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    EXPECT_FALSE(agreeing.Join()) << "the window the script plays was still open after it";
    EXPECT_NE("the first save", testsupport::ReadBytes(project)) << "replaced after \"Yes\"";

    // A project opened from another folder is the one proposed next.
    testsupport::ScratchFolder other{L"command-dialogs-other"};
    const std::wstring opened = other.File(L"Elsewhere.KVZ");
    // The copy has to come after the "Yes" save: before it, the file held only the marker text and
    // was no project that could be opened.
    ASSERT_TRUE(CopyFileW(project.c_str(), opened.c_str(), FALSE));
    // The full path is typed because the file is not in the folder the dialog shows.
    std::thread opener([&] { TypeAndAccept(L"Open Project file", opened); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnOpenProject", 0, nullptr));
    opener.join();
    // Cancelling is enough, since ChooseFiles records the proposed name and folder before the
    // dialog opens.
    std::thread canceller([&] {
        if (HWND box = testwin::WaitForFileDialog(L"Save Project", kDialogWaitMs))
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    bench.executive.Execute(L"BtnSaveProject", 0, nullptr);
    canceller.join();
    std::wstring otherFolder = other.Path();
    otherFolder.pop_back();
    EXPECT_EQ(L"Elsewhere.KVZ", windows.choices.back().defaultName);
    EXPECT_EQ(otherFolder, windows.choices.back().initialFolder);
}

// "BtnNewProject" and "BtnOpenProject" over a storyboard changed since it was saved ask first;
// "go back" and a save that does not happen keep it, "discard" and a save that does go on.
struct SSaveQuestion {
    // Becomes part of the test's name, so it must be made of characters that are valid there, with
    // no spaces.
    const char* name;
    bool changed;          // changed after its save
    // In the "Unchanged" case no question comes, so the value there is never used.
    int answer;            // to the question
    // Without extension; the test adds ".KVZ" when it looks for the file. It matters only when the
    // answer is IDYES.
    const wchar_t* saveAs; // typed into the save dialog; null: the dialog is cancelled
    bool goesOn;
};

class SaveQuestionTest : public FileDialogCommandTest, public testing::WithParamInterface<SSaveQuestion> {};

TEST_P(SaveQuestionTest, AChangedStoryboardIsAskedAboutFirst)
{
    nsStoryboard::CStoryboard storyboard;
    storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"beach.jpg"), 4});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);
    // A first save gives the storyboard a saved state to differ from. Without it even the
    // unchanged case would count as never saved.
    std::thread saver([&] { TypeAndAccept(L"Save Project", L"first"); });
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    saver.join();
    ASSERT_TRUE(testsupport::FileExists(folder.File(L"first.KVZ")));
    // Added after the save, so the song is the one difference the command can notice.
    if (GetParam().changed)
        storyboard.AddMusic({Make(L"song.mp3")});
    windows.saveChangesAnswer = GetParam().answer;

    // A case that leaves the storyboard as it was runs both commands. "Discard" and "Saved" end
    // after "BtnNewProject", as the break below explains.
    for (const wchar_t* command : {L"BtnNewProject", L"BtnOpenProject"}) {
        windows.calls.clear();
        // The script waits only for dialogs this case must bring up, in the order they come: first
        // the save, then the open dialog. Waiting for one that is not due would use up the whole
        // timeout.
        testsupport::CScriptedUser user([&] {
            if (GetParam().changed && GetParam().answer == IDYES) {
                if (GetParam().saveAs) {
                    TypeAndAccept(L"Save Project", GetParam().saveAs);
                } else if (HWND box = testwin::WaitForFileDialog(L"Save Project", kDialogWaitMs)) {
                    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                }
            }
            // Only "BtnOpenProject" has a dialog of its own once it goes on; cancelling it is
            // enough, as its opening was already recorded.
            if (GetParam().goesOn && lstrcmpW(command, L"BtnOpenProject") == 0)
                if (HWND box = testwin::WaitForFileDialog(L"Open Project file", kDialogWaitMs))
                    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        });
        // The result is not checked here because it depends on the case: going back at the
        // question gives S_FALSE, as the next test shows.
        bench.executive.Execute(command, 0, nullptr);
        EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
        EXPECT_EQ(GetParam().changed ? 1u : 0u, windows.Count(L"AskToSaveChanges")) << testing::PrintToString(command);
        // The two commands show in different ways that they went on: a new project resets the
        // slides, an open brings up its dialog.
        const bool wentOn = windows.Count(L"ResetSlides") + windows.Count(L"ChooseFiles(Open Project file)") > 0;
        EXPECT_EQ(GetParam().goesOn, wentOn) << testing::PrintToString(command);
        EXPECT_EQ(GetParam().changed ? 1u : 0u, storyboard.Music().size()) << "the storyboard is kept";
        if (GetParam().saveAs) {
            EXPECT_TRUE(testsupport::FileExists(folder.File(std::wstring(GetParam().saveAs) + L".KVZ")));
        }
        if (GetParam().saveAs || GetParam().answer == IDNO)
            break; // saved or let go: the next command has nothing to ask about
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest,
                         testing::Values(SSaveQuestion{"Unchanged", false, IDCANCEL, nullptr, true},
                                         SSaveQuestion{"GoBack", true, IDCANCEL, nullptr, false},
                                         SSaveQuestion{"Discard", true, IDNO, nullptr, true},
                                         SSaveQuestion{"SaveCancelled", true, IDYES, nullptr, false},
                                         SSaveQuestion{"Saved", true, IDYES, L"second", true}),
                         [](const testing::TestParamInfo<SSaveQuestion>& info) { return info.param.name; });

// The new show as "BtnNewProject" leaves it, with what its title and media pages put on the
// storyboard, counts as saved: the next Open asks nothing; a change after it is asked about.
TEST_F(FileDialogCommandTest, ANewShowAsTheTitlePageLeftItIsNotAskedAboutButTheMediaPagesPicturesAre)
{
    nsStoryboard::CStoryboard storyboard;
    storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"beach.jpg"), 4}); // changed, never saved
    windows.storyboard = &storyboard;
    // Plays the title page: it puts its picture on the storyboard while the command is still
    // running.
    windows.onTitleNavigation = [&] { storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"title.jpg"), 0}); };
    SHandlerBench bench(&windows);
    UsedLast(bench);
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    EXPECT_EQ(1u, windows.Count(L"AskToSaveChanges")) << "the show before it, never saved";
    EXPECT_EQ(1u, windows.Count(L"RunMediaNavigation"));
    // Both hooks are taken out so that later commands add nothing by themselves.
    windows.onTitleNavigation = windows.onMediaNavigation = nullptr;

    windows.calls.clear();
    testsupport::CScriptedUser user([] {
        if (HWND box = testwin::WaitForFileDialog(L"Open Project file", kDialogWaitMs))
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    bench.executive.Execute(L"BtnOpenProject", 0, nullptr);
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    EXPECT_EQ(0u, windows.Count(L"AskToSaveChanges")) << "nothing changed since the new show began";

    // One change after the new show began is enough to bring the question back.
    storyboard.AddMusic({Make(L"song.mp3")});
    windows.calls.clear();
    windows.saveChangesAnswer = IDCANCEL;
    // Going back at the question ends the command with S_FALSE, before the slides are reset.
    EXPECT_EQ(S_FALSE, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    EXPECT_EQ(1u, windows.Count(L"AskToSaveChanges")) << "the music added afterwards";
    EXPECT_EQ(0u, windows.Count(L"ResetSlides"));

    // Pictures the media page of a new show adds are the user's work, not the start of the show.
    windows.saveChangesAnswer = IDNO;
    // Same kind of slide as the title page's, only added one page later. The title picture is part
    // of the saved state and this one is not, so that state has to be taken between the two pages.
    windows.onMediaNavigation = [&] { storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"dune.jpg"), 0}); };
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    windows.onMediaNavigation = nullptr;
    windows.calls.clear();
    // With IDCANCEL the command stops at the question, so the count below is about this picture
    // alone.
    windows.saveChangesAnswer = IDCANCEL;
    EXPECT_EQ(S_FALSE, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    EXPECT_EQ(1u, windows.Count(L"AskToSaveChanges")) << "the media page's picture";
}

// A new show its pages leave empty has nothing to make, delete, clear or edit: those commands are
// disabled at once, and a media page finished without pictures opens no export dialog. What the
// title page puts on the storyboard enables them again.
TEST_F(FileDialogCommandTest, ANewShowLeftEmptyDisablesWhatActsOnTheStoryboard)
{
    nsStoryboard::CStoryboard storyboard;
    windows.storyboard = &storyboard;
    // The media page is answered as finished, which would lead on to the export if there were
    // something to export.
    windows.mediaNavigationAnswer = 1;
    SHandlerBench bench(&windows);
    UsedLast(bench);
    const wchar_t* const acting[] = {L"BtnStart", L"BtnDelete", L"BtnClear", L"BtnEdit"};
    // Enabled by hand first; otherwise the check after the command would also pass if the command
    // never touched them.
    for (const wchar_t* name : acting)
        bench.executive.SetEnabled(name, 1, TRUE); // as a show before it left them
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    for (const wchar_t* name : acting)
        EXPECT_FALSE(bench.executive.IsEnabled(name)) << nsWin::WideToUtf8(name);
    EXPECT_EQ(0, bench.executive.startRuns) << "no export dialog over an empty storyboard";

    // The same command again, now with a title page that leaves one slide: the four commands come
    // back and the finished media page leads to the export.
    windows.onTitleNavigation = [&] { storyboard.AddSlide({nsStoryboard::SlotPicture, Make(L"title.jpg"), 0}); };
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnNewProject", 0, nullptr));
    for (const wchar_t* name : acting)
        EXPECT_TRUE(bench.executive.IsEnabled(name)) << nsWin::WideToUtf8(name);
    // The count runs over both shows: none for the empty one, one for this.
    EXPECT_EQ(1, bench.executive.startRuns);

    // Cleared: nothing is left to act on.
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnClear", 0, nullptr));
    for (const wchar_t* name : acting)
        EXPECT_FALSE(bench.executive.IsEnabled(name)) << nsWin::WideToUtf8(name);
}

// The project dialogs start in the user's Documents, then in the folder of the last project,
// never in the program's folder.
TEST(ProjectDialogFolder, StartsInDocumentsThenWhereTheLastProjectWent)
{
    nsStoryboard::CStoryboard storyboard;
    testsupport::ScratchFolder projects(L"project-dialog-folder");
    // This bench uses its own windows object, which answers from chosenFiles, so no dialog
    // appears. No last folder is set either, which makes the first proposal fall back to
    // Documents.
    SHandlerBench bench;
    bench.windows.storyboard = &storyboard;
    bench.windows.chosenFiles = {projects.File(L"Ferien.KVZ")};
    wchar_t documents[MAX_PATH] = {};
    // Asked of the system rather than written out, because the user can have moved the folder.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)));
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnSaveProject", 0, nullptr));
    // An empty answer stands for a cancelled dialog; the folder it was offered is recorded all the
    // same.
    bench.windows.chosenFiles.clear();
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnOpenProject", 0, nullptr));
    ASSERT_EQ(2u, bench.windows.choices.size());
    EXPECT_EQ(std::wstring(documents), bench.windows.choices[0].initialFolder);
    std::wstring used = projects.Path();
    used.pop_back();
    EXPECT_EQ(used, bench.windows.choices[1].initialFolder);
}

TEST_F(FileDialogCommandTest, ACancelledSaveOrOpenChangesNothing)
{
    nsStoryboard::CStoryboard storyboard;
    storyboard.AddMusic({Make(L"song.mp3")});
    windows.storyboard = &storyboard;
    SHandlerBench bench(&windows);
    UsedLast(bench);
    // Both dialogs are titled in the interface language.
    for (const LCID language : {1033, 1031}) {
        // 1033 is US English and 1031 is German.
        bench.language.current = language;
        for (const wchar_t* command : {L"BtnSaveProject", L"BtnOpenProject"}) {
            std::wstring title = lstrcmpW(command, L"BtnSaveProject") == 0 ? L"Save Project" : L"Open Project file";
            // The bench marks its German texts with "DE:" before the English ones, so the dialog
            // is found only if its title went through the language lookup.
            if (language == 1031)
                title = L"DE:" + title;
            // Tells a dialog that was cancelled from one that never came, which would leave
            // everything unchanged too.
            bool shown = false;
            testsupport::CScriptedUser user([&] {
                if (HWND box = testwin::WaitForFileDialog(title.c_str(), kDialogWaitMs)) {
                    shown = true;
                    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                }
            });
            // A cancelled file dialog is an ordinary end of the command and gives S_OK, unlike
            // going back at the save question.
            EXPECT_EQ(S_OK, bench.executive.Execute(command, 0, nullptr));
            EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
            EXPECT_TRUE(shown) << nsWin::WideToUtf8(title);
        }
    }
    EXPECT_EQ(1u, storyboard.Music().size());
    // With a wildcard, FindFirstFileW gives INVALID_HANDLE_VALUE when nothing matches, so this
    // proves that no project file was written. The handle is closed only if the expectation failed
    // and there is one.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder.File(L"*.KVZ").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

} // namespace
