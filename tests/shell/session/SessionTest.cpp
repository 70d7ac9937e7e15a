// One session of the real program as a new user has it: the media page at start-up closed, media
// and music chosen in the file dialogs several at once, a transition and a title dragged from their
// pages, a device profile picked in the export dialog's popup and the video made, the project
// saved, the program ended and started again, and the project opened: the storyboard is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/Gdi.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionProfiles.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/shell/session/SessionTemplates.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using namespace sessiontest;

constexpr int kMediaPageWidth = 780;
constexpr POINT kMediaPageClose{750, 24};

// Anything but the preview's empty black at that point of the screen.
bool ShowsPicture(POINT screen)
{
    nsWin::CWindowDC desktop(nullptr);
    const COLORREF colour = GetPixel(desktop.Get(), screen.x, screen.y);
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) > 60;
}

bool IsCaptionEnabled(HWND main, const wchar_t* caption)
{
    HWND button = FindByText(main, caption);
    return button && IsWindowEnabled(button);
}

// The media page that follows the title dialog, closed as a user closes it.
void PassTheMediaPage(const programtest::CProgramRun& run, HWND main)
{
    HWND page = nullptr;
    for (int i = 0; i < 150 && !page; ++i) {
        for (HWND window : run.TopLevelWindows()) {
            RECT rect{};
            GetWindowRect(window, &rect);
            if (window != main && IsWindowVisible(window) && rect.right - rect.left == kMediaPageWidth &&
                !FindWindowExW(window, nullptr, L"ListBox", nullptr))
                page = window;
        }
        Sleep(100);
    }
    EXPECT_NE(nullptr, page) << "no media page after the title dialog";
    if (page) {
        SaveShot(page, L"session-media-page");
        RECT rect{};
        GetWindowRect(page, &rect);
        SetForegroundWindow(page);
        programtest::ClickAt(POINT{rect.left + kMediaPageClose.x, rect.top + kMediaPageClose.y});
        testsupport::WaitUntil([&] { return !IsWindowVisible(page); }, testsupport::kPatientWaitMs, 50);
        EXPECT_FALSE(IsWindowVisible(page)) << "the media page did not close";
    }
    Sleep(1000);
}

// Starts the program as a user who has not asked to skip the media page, and closes that page.
HWND StartAndPassTheMediaPage(programtest::CProgramRun& run, const programtest::CStagedProgram& staged)
{
    if (!run.Start(staged.Program(), staged.Folder()))
        return nullptr;
    // The main window, then the title dialog (a title picked, "Next"), then the media page.
    HWND main = run.WaitForMainWindow();
    if (!main)
        return nullptr;
    PassTheMediaPage(run, main);
    return main;
}

// The buttons that act on the storyboard, all enabled or all disabled.
void ExpectStoryboardButtons(HWND main, bool enabled, const char* because)
{
    for (const wchar_t* caption : {L"Create Video", L"Edit", L"Delete", L"Clear"})
        EXPECT_EQ(enabled, IsCaptionEnabled(main, caption)) << nsWin::WideToUtf8(caption) << ": " << because;
}

class SessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(staged.Ready());
        ASSERT_TRUE(staged.WriteSettings(staged.SkinFolder(), L""));
        // A production needs the encoders, the silent track and the media reader beside the program.
        ASSERT_TRUE(StageProgramFiles(L"encoder", staged.Folder()));
        for (const wchar_t* file : {L"silence.mp3", L"MediaInfo.dll", L"socialpost.dll"})
            ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + file).c_str(),
                                  (WithBackslash(staged.Folder()) + file).c_str(), FALSE))
                << testing::PrintToString(std::wstring(file));
        const std::wstring f = WithBackslash(media.Path());
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc=size=800x450 -frames:v 1", f + L"Strand.jpg"));
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=orange:s=600x600 -frames:v 1", f + L"Sonne.jpg"));
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                              L"sine=frequency=440:duration=2 -c:v libx264 -preset ultrafast -c:a aac -shortest",
                              f + L"Boot.mp4"));
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i sine=frequency=220:duration=4 -c:a libmp3lame", f + L"Lied.mp3"));
    }

    programtest::CStagedProgram staged{programtest::CStagedProgram::ESkin::Default};
    testsupport::ScratchFolder media{L"session media"};
};

// "Create and upload" over a video that stands under the name, agreed to replace: no upload
// address is set, so the upload fails, and the video just made stays.
void ShareOverAnOldVideo(programtest::CProgramRun& run, HWND main, const std::wstring& folder)
{
    const std::wstring video = folder + L"\\Geteilt.mp4";
    ASSERT_TRUE(testsupport::WriteBytes(video, "the old video"));
    ClickButtonCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size()) << "the device page's name and folder";
    SetWindowTextW(edits[0], L"Geteilt");
    SetWindowTextW(edits[1], folder.c_str());
    Sleep(300);
    ClickButtonCaption(dialog, L"Share");
    Sleep(800);
    ClickButtonCaption(dialog, L"Create");
    HWND question = WaitForWindowBesides(run, {main, dialog}, 0, 10000);
    ASSERT_NE(nullptr, question) << "no question about the video that stands there";
    EXPECT_NE(nullptr, FindByText(question, L"The file \"" + video + L"\" already exists. Do you want to replace it?"));
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    // The video is made, the upload fails and says so; the user answers.
    bool answered = false;
    for (int i = 0; i < 1200 && !answered; ++i) {
        Sleep(250);
        for (HWND window : run.TopLevelWindows()) {
            if (window == main || window == dialog || !IsWindowVisible(window) || !FindByText(window, L"OK"))
                continue;
            Sleep(300);
            SaveShot(window, L"session-upload-failed");
            EXPECT_NE(nullptr, FindByText(window, L"Upload File Failed!\nNo upload address is configured (setting "
                                                  L"\"UploadEndpoint\")."))
                << "the failure says why";
            PostMessageW(window, WM_COMMAND, IDOK, 0);
            answered = true;
            break;
        }
    }
    EXPECT_TRUE(answered) << "no message at the end of the upload";
    EXPECT_TRUE(CloseFolderWindow(folder));
    EXPECT_NE("the old video", testsupport::ReadBytes(video)) << "the new video replaces the old one";
    const auto picture = ProbeEntries(video, L"-select_streams v:0 -show_entries stream=codec_name");
    EXPECT_TRUE(picture.count("codec_name")) << "the video made before the upload failed is kept";
}

TEST_F(SessionTest, ANewUsersStoryboardIsSavedAndComesBackAfterARestart)
{
    const std::wstring f = WithBackslash(media.Path());
    const std::wstring project = f + L"Urlaub";
    STransitionPick transition;
    STitlePick title;
    std::wstring lastProfile;
    {
        programtest::CProgramRun run;
        HWND main = StartAndPassTheMediaPage(run, staged);
        ASSERT_NE(nullptr, main);
        // The title on the card can be edited, cleared and made into a video, at start-up as after New;
        // an empty storyboard cannot.
        ExpectStoryboardButtons(main, true, "the start-up's title on the card");
        // Same Transition works on slides: with the card's title alone it has nothing to act on.
        EXPECT_FALSE(IsCaptionEnabled(main, L"Same Transition")) << "no slide on the strip";
        SaveShot(main, L"session-title-only");
        ClickButtonCaption(main, L"New");
        ASSERT_TRUE(run.PassTitleDialog(testsupport::kPatientWaitMs)) << "New opens the title dialog";
        PassTheMediaPage(run, main);
        ExpectStoryboardButtons(main, true, "New's title on the card");
        ClickButtonCaption(main, L"Clear");
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !IsCaptionEnabled(main, L"Create Video"); },
                                           testsupport::kPatientWaitMs, 50));
        ExpectStoryboardButtons(main, false, "a cleared storyboard");

        // Two pictures and a video at once, then the music.
        ClickButtonCaption(main, L"Add Media");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", f, false));
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", L"\"Strand.jpg\" \"Sonne.jpg\" \"Boot.mp4\""));
        // The files are judged before they land: a slow machine takes its time.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return IsCaptionEnabled(main, L"Same Transition"); },
                                           testsupport::kPatientWaitMs, 50))
            << "the slides reach the strip";
        EXPECT_TRUE(IsCaptionEnabled(main, L"Create Video"));
        ClickButtonCaption(main, L"Add Music");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", f + L"Lied.mp3"));
        Sleep(1000);
        SaveShot(main, L"session-storyboard");

        // A slide picked on the strip shows in the preview.
        RECT frame{};
        GetWindowRect(main, &frame);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{frame.left + 272, frame.top + 566});
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                return ShowsPicture(POINT{frame.left + 822, frame.top + 238});
            },
            testsupport::kPatientWaitMs, 100))
            << "the preview shows the slide";
        SaveShot(main, L"session-preview");

        // A transition for the first slide and a title for the card, dragged from their pages.
        transition = DragTransitionOntoSlide(main, staged.SkinFolder(), 0);
        title = DragTitleOntoCard(main, staged.SkinFolder());
        SaveShot(main, L"session-templates");

        // Another device profile from the profile button's popup, by keyboard.
        HWND profile = FindByText(main, L"HD TV (1080p)");
        ASSERT_NE(nullptr, profile) << "the profile button shows the default profile";
        SetForegroundWindow(main);
        programtest::ClickAt(CentreOf(profile));
        Sleep(800);
        PressKey(VK_DOWN);  // the next group
        PressKey(VK_RIGHT); // into its profiles
        PressKey(VK_RETURN);
        Sleep(800);
        wchar_t chosen[256] = {};
        GetWindowTextW(profile, chosen, 256);
        EXPECT_STRNE(L"HD TV (1080p)", chosen) << "the pick shows on the button";
        SaveShot(profile, L"session-profile-button");

        // A production cancelled midway leaves the program ready for the next, which runs to its end.
        ProduceFromTheExportDialog(run, main, f + L"Ausgabe", L"Abgebrochen", EProduction::CancelledMidway);
        std::wstring pickedInTheDialog;
        ProduceFromTheExportDialog(run, main, f + L"Ausgabe", L"Urlaub Video", EProduction::ToTheEnd, nullptr,
                                   &pickedInTheDialog);
        GetWindowTextW(profile, chosen, 256);
        EXPECT_EQ(pickedInTheDialog, std::wstring(chosen)) << "the dialog's pick shows on the profile button";
        ShareOverAnOldVideo(run, main, f + L"Ausgabe");

        // Another pick on the profile button: the next start's export dialog opens on it.
        SetForegroundWindow(main);
        programtest::ClickAt(CentreOf(profile));
        Sleep(800);
        PressKey(VK_DOWN);
        PressKey(VK_RIGHT);
        PressKey(VK_RETURN);
        Sleep(800);
        GetWindowTextW(profile, chosen, 256);
        lastProfile = chosen;

        // Closing with changes not saved asks first; "go back" keeps the program and its storyboard.
        RECT shown{};
        GetWindowRect(main, &shown);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{shown.left + 1048 + 22, shown.top + 6 + 16}); // the skin's close button
        HWND question = WaitForWindowBesides(run, {main}, 0, 10000);
        ASSERT_NE(nullptr, question) << "no question before the changed storyboard is closed";
        Sleep(400);
        SaveShot(question, L"session-save-question");
        EXPECT_NE(nullptr, FindByText(question, L"Go back"));
        EXPECT_NE(nullptr, FindByText(question, L"Discard"));
        PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
        Sleep(1000);
        EXPECT_TRUE(IsWindowVisible(main)) << "the program went on after \"go back\"";
        EXPECT_TRUE(IsCaptionEnabled(main, L"Create Video")) << "the storyboard is still there";

        ClickButtonCaption(main, L"Save");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", project));
        Sleep(1000);
        ASSERT_TRUE(testsupport::FileExists(project + L".KVZ")) << "saved with the project extension";
        const std::string kept = testsupport::ReadBytes(project + L".KVZ");
        EXPECT_EQ(transition.id, SavedTransitionOf(kept, "Strand.jpg"))
            << "the first slide keeps the dragged transition";
        EXPECT_EQ(title.thumbName, SavedTitle(kept).thumbName) << "the card keeps the dragged title";
        EXPECT_EQ(title.firstText, SavedTitle(kept).firstText);

        RECT rect{};
        GetWindowRect(main, &rect);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{rect.left + 1048 + 22, rect.top + 6 + 16}); // the skin's close button
        DWORD exitCode = 1;
        ASSERT_TRUE(run.WaitForExit(20000, &exitCode)) << "the program did not end";
        EXPECT_EQ(0u, exitCode);
    }
    const std::string saved = testsupport::ReadBytes(project + L".KVZ");
    for (const char* name : {"Strand.jpg", "Sonne.jpg", "Boot.mp4", "Lied.mp3"})
        EXPECT_NE(std::string::npos, saved.find(name)) << name;

    programtest::CProgramRun run;
    HWND main = StartAndPassTheMediaPage(run, staged);
    ASSERT_NE(nullptr, main);
    ClickButtonCaption(main, L"Open");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Open Project file", project + L".KVZ"));
    Sleep(1500);
    EXPECT_TRUE(IsCaptionEnabled(main, L"Create Video")) << "the storyboard is back";
    EXPECT_TRUE(StillShows(main, transition.shown)) << "the first slide shows its transition again";
    EXPECT_TRUE(StillShows(main, title.shown)) << "the card shows its title again";
    SaveShot(main, L"session-reopened");

    // The export dialog opens on the profile picked last, in the folder the last video went to.
    ClickButtonCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    SaveShot(dialog, L"session-export-restarted");
    const CConvertProfile* opened = ShownProfile(dialog);
    EXPECT_EQ(lastProfile, opened ? opened->GetValue(L"name") : L"") << "the profile after a restart";
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size());
    wchar_t folderShown[MAX_PATH] = {};
    // The edit's own text: GetWindowText does not ask a window of another process for it.
    SendMessageW(edits[1], WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(folderShown));
    EXPECT_EQ(f + L"Ausgabe", std::wstring(folderShown)) << "the folder after a restart";
    PressKey(VK_ESCAPE);
    Sleep(800);
    if (IsWindowVisible(dialog))
        programtest::ClickAt(POINT{CentreOf(dialog).x + 330, CentreOf(dialog).y - 226}); // its close button
    Sleep(800);
    // Save proposes the project that was opened, in its folder, and asks before it replaces it:
    // "No" keeps the file and the dialog, which then takes another name.
    ClickButtonCaption(main, L"Save");
    const HWND saveBox = WaitForProcessWindow(run.ProcessId(), L"#32770", L"Save Project", testsupport::kPatientWaitMs);
    ASSERT_NE(nullptr, saveBox) << "no save dialog";
    Sleep(400);
    wchar_t proposed[MAX_PATH] = {};
    SendMessageW(GetDlgItem(saveBox, 0x47c), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(proposed));
    if (!proposed[0])
        SendMessageW(GetDlgItem(saveBox, 0x480), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(proposed));
    EXPECT_EQ(L"Urlaub.KVZ", std::wstring(proposed)) << "the opened project's name";
    SaveShot(saveBox, L"session-save-proposed");
    PostMessageW(saveBox, WM_COMMAND, IDOK, 0);
    HWND replace = WaitForWindowBesides(run, {main, saveBox}, 0, 10000);
    ASSERT_NE(nullptr, replace) << "no question before the project is replaced";
    Sleep(400);
    SaveShot(replace, L"session-save-replace");
    EXPECT_EQ(saveBox, GetWindow(replace, GW_OWNER)) << "the question belongs to the dialog";
    PostMessageW(replace, WM_COMMAND, IDNO, 0);
    Sleep(800);
    EXPECT_TRUE(IsWindowVisible(saveBox)) << "the dialog stays after \"No\"";
    EXPECT_EQ(saved, testsupport::ReadBytes(project + L".KVZ")) << "the project is kept";
    // Saved again, the storyboard writes the same file.
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", f + L"Wieder"));
    Sleep(1000);
    EXPECT_EQ(saved, testsupport::ReadBytes(f + L"Wieder.KVZ"));
    run.Kill();
}

} // namespace
