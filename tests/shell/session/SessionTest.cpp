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
#include "tests/shell/session/SessionProfiles.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/shell/session/SessionTemplates.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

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

void ClickCaption(HWND main, const wchar_t* caption)
{
    HWND button = FindByText(main, caption);
    ASSERT_NE(nullptr, button) << testing::PrintToString(std::wstring(caption));
    SetForegroundWindow(main);
    programtest::ClickAt(CentreOf(button));
}

bool IsCaptionEnabled(HWND main, const wchar_t* caption)
{
    HWND button = FindByText(main, caption);
    return button && IsWindowEnabled(button);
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
    EXPECT_NE(nullptr, page) << "no media page at start-up";
    if (page) {
        SaveShot(page, L"session-media-page");
        RECT rect{};
        GetWindowRect(page, &rect);
        SetForegroundWindow(page);
        programtest::ClickAt(POINT{rect.left + kMediaPageClose.x, rect.top + kMediaPageClose.y});
        for (int i = 0; i < 100 && IsWindowVisible(page); ++i)
            Sleep(50);
        EXPECT_FALSE(IsWindowVisible(page)) << "the media page did not close";
    }
    Sleep(1000);
    return main;
}

std::map<std::string, std::string> ProbeEntries(const std::wstring& path, const wchar_t* entries)
{
    const testsupport::ProgramRun run = testsupport::RunFfprobe(std::wstring(L"-v error ") + entries +
                                                                L" -of default=nw=1 " + testsupport::QuoteArgument(path));
    return testsupport::ReadProbeValues(run.output);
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

// The host encoders a production of this test process started (their paths hold its temporary folder).
bool HostEncodersRunning()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string token = nsWin::WideToUtf8(nsWin::FileNameOf(std::wstring(temp).substr(0, wcslen(temp) - 1)));
    return !testsupport::HostProcessIds("ffmpeg", token).empty() || !testsupport::HostProcessIds("sox", token).empty();
}

enum class EProduction { ToTheEnd, CancelledMidway };

// "Devices": the popup over the device groups opens at the button; the arrow keys walk to the
// profile for a short run (another container than the one shown, the smallest frame) and Enter
// picks it. The profile the dialog then shows, or null.
const CConvertProfile* PickProfileInTheDialogsPopup(const programtest::CProgramRun& run, HWND main, HWND dialog,
                                                    const CConvertProfile& shown)
{
    int group = 0, item = 0;
    const CConvertProfile* wanted = ProfileForAShortRun(L"Device", shown, &group, &item);
    if (!wanted) {
        ADD_FAILURE() << "no device profile with another container than " << nsWin::WideToUtf8(shown.GetFormat());
        return nullptr;
    }
    ClickCaption(dialog, L"Devices");
    HWND popup = WaitForWindowBesides(run, {main, dialog}, 0, 5000);
    if (!popup) {
        ADD_FAILURE() << "no profile popup at \"Devices\"";
        return nullptr;
    }
    Sleep(500);
    // The button's press preselects the first group: down to the wanted one, right into its cells.
    for (int i = 0; i < group; ++i)
        PressKey(VK_DOWN);
    for (int i = 0; i <= item; ++i)
        PressKey(VK_RIGHT);
    Sleep(300);
    SaveShot(popup, L"session-export-popup");
    PressKey(VK_RETURN);
    for (int i = 0; i < 40 && IsWindow(popup) && IsWindowVisible(popup); ++i)
        Sleep(50);
    EXPECT_FALSE(IsWindow(popup) && IsWindowVisible(popup)) << "Enter did not close the popup";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter in the popup ended the export dialog";
    Sleep(500);
    const CConvertProfile* now = IsWindowVisible(dialog) ? ShownProfile(dialog) : nullptr;
    EXPECT_EQ(wanted, now) << "the dialog shows the picked profile "
                           << nsWin::WideToUtf8(wanted ? wanted->GetValue(L"name") : L"") << ", not "
                           << nsWin::WideToUtf8(now ? now->GetValue(L"name") : L"(none)");
    return now == wanted ? now : nullptr;
}

// "Create Video": for a run to the end a device profile picked in the dialog's popup; the file name
// and a new output folder typed, "Create"; the progress window runs and closes, and the video is
// what the profile says. Cancelled midway, the window closes, no encoder is left and no video is made.
void ProduceFromTheExportDialog(programtest::CProgramRun& run, HWND main, const std::wstring& folder,
                                const std::wstring& name, EProduction how, std::wstring* picked = nullptr)
{
    ClickCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    const CConvertProfile* profile = ShownProfile(dialog);
    if (profile && how == EProduction::ToTheEnd)
        profile = PickProfileInTheDialogsPopup(run, main, dialog, *profile);
    if (!profile) {
        SaveShot(dialog, L"session-export");
        std::wstring texts;
        for (const SWindowText& each : VisibleTexts(dialog))
            texts += each.className + L":" + each.text + L" | ";
        ADD_FAILURE() << "no shipped profile to produce with; the dialog shows " << nsWin::WideToUtf8(texts) << " "
                      << ProfileStoreProblem();
        PressKey(VK_ESCAPE);
        programtest::ClickAt(POINT{CentreOf(dialog).x + 330, CentreOf(dialog).y - 226}); // its close button
        return;
    }
    if (picked)
        *picked = profile->GetValue(L"name");
    const SProbedProfile expected = ProbedProfileOf(*profile);
    // The device page's two edits, name above folder.
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size()) << "the device page's name and folder";
    SetWindowTextW(edits[0], name.c_str());
    SetWindowTextW(edits[1], folder.c_str());
    Sleep(300);
    SaveShot(dialog, how == EProduction::ToTheEnd ? L"session-export-picked" : L"session-export");
    ClickCaption(dialog, L"Create");

    // The progress window comes, and goes when the video is made.
    HWND progress = WaitForWindowBesides(run, {main, dialog}, 0, 20000);
    ASSERT_NE(nullptr, progress) << "no progress window";
    Sleep(how == EProduction::CancelledMidway ? 2000 : 500);
    SaveShot(progress, L"session-progress");
    if (how == EProduction::CancelledMidway) {
        ASSERT_TRUE(IsWindowVisible(progress)) << "the production ended before it could be cancelled";
        ClickCaption(progress, L"Cancel");
        // The end of a cancelled run is reported in a message box; the user answers it.
        for (int i = 0; i < 120 && IsWindowVisible(progress); ++i) {
            Sleep(250);
            for (HWND window : run.TopLevelWindows()) {
                wchar_t className[32] = {};
                GetClassNameW(window, className, 32);
                if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 && window != progress &&
                    window != dialog && window != main) {
                    SaveShot(window, L"session-cancelled");
                    PostMessageW(window, WM_COMMAND, IDOK, 0);
                }
            }
        }
        ASSERT_FALSE(IsWindowVisible(progress)) << "the progress window stayed after the cancel";
        bool encoders = true;
        for (int i = 0; i < 40 && encoders; ++i) {
            encoders = HostEncodersRunning();
            if (encoders)
                Sleep(250);
        }
        EXPECT_FALSE(encoders) << "a host encoder outlived the cancel";
        EXPECT_FALSE(testsupport::FileExists(folder + L"\\" + name + L"." + expected.extension));
        return;
    }
    for (int i = 0; i < 1200 && IsWindowVisible(progress); ++i)
        Sleep(500);
    ASSERT_FALSE(IsWindowVisible(progress)) << "the progress window stayed";
    Sleep(1000);
    CloseWindowsTitled(nsWin::FileNameOf(folder));

    const std::wstring video = folder + L"\\" + name + L"." + expected.extension;
    ASSERT_TRUE(testsupport::FileExists(video)) << testing::PrintToString(video);
    const auto format = ProbeEntries(video, L"-show_entries format=format_name");
    const std::string formatName = format.count("format_name") ? format.at("format_name") : "";
    EXPECT_NE(std::string::npos, ("," + formatName + ",").find("," + expected.container + ","))
        << formatName << " for " << expected.container;
    const auto picture = ProbeEntries(video, L"-select_streams v:0 -show_entries stream=codec_name,width,height");
    EXPECT_EQ(expected.videoCodec, picture.count("codec_name") ? picture.at("codec_name") : "");
    EXPECT_EQ(std::to_string(expected.width), picture.count("width") ? picture.at("width") : "");
    EXPECT_EQ(std::to_string(expected.height), picture.count("height") ? picture.at("height") : "");
    const auto sound = ProbeEntries(video, L"-select_streams a:0 -show_entries stream=codec_name");
    EXPECT_EQ(expected.audioCodec, sound.count("codec_name") ? sound.at("codec_name") : "");
}

// "Create and upload" over a video that stands under the name, agreed to replace: no upload
// address is set, so the upload fails, and the video just made stays.
void ShareOverAnOldVideo(programtest::CProgramRun& run, HWND main, const std::wstring& folder)
{
    const std::wstring video = folder + L"\\Geteilt.mp4";
    ASSERT_TRUE(testsupport::WriteBytes(video, "the old video"));
    ClickCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, 720, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1000);
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size()) << "the device page's name and folder";
    SetWindowTextW(edits[0], L"Geteilt");
    SetWindowTextW(edits[1], folder.c_str());
    Sleep(300);
    ClickCaption(dialog, L"Share");
    Sleep(800);
    ClickCaption(dialog, L"Create");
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
    Sleep(1500);
    CloseWindowsTitled(nsWin::FileNameOf(folder));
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
        EXPECT_FALSE(IsCaptionEnabled(main, L"Create Video")) << "an empty storyboard cannot be produced";

        // Two pictures and a video at once, then the music.
        ClickCaption(main, L"Add Media");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", f, false));
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", L"\"Strand.jpg\" \"Sonne.jpg\" \"Boot.mp4\""));
        Sleep(1500);
        ClickCaption(main, L"Add Music");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", f + L"Lied.mp3"));
        Sleep(1000);
        EXPECT_TRUE(IsCaptionEnabled(main, L"Create Video"));
        SaveShot(main, L"session-storyboard");

        // A slide picked on the strip shows in the preview.
        RECT frame{};
        GetWindowRect(main, &frame);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{frame.left + 272, frame.top + 566});
        Sleep(1500);
        EXPECT_TRUE(ShowsPicture(POINT{frame.left + 822, frame.top + 238})) << "the preview shows the slide";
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
        ProduceFromTheExportDialog(run, main, f + L"Ausgabe", L"Urlaub Video", EProduction::ToTheEnd,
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

        ClickCaption(main, L"Save");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", project));
        Sleep(1000);
        ASSERT_TRUE(testsupport::FileExists(project + L".KVZ")) << "saved with the project extension";
        const std::string kept = testsupport::ReadBytes(project + L".KVZ");
        EXPECT_EQ(transition.id, SavedTransitionOf(kept, "Strand.jpg")) << "the first slide keeps the dragged transition";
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
    ClickCaption(main, L"Open");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Open Project file", project + L".KVZ"));
    Sleep(1500);
    EXPECT_TRUE(IsCaptionEnabled(main, L"Create Video")) << "the storyboard is back";
    EXPECT_TRUE(StillShows(main, transition.shown)) << "the first slide shows its transition again";
    EXPECT_TRUE(StillShows(main, title.shown)) << "the card shows its title again";
    SaveShot(main, L"session-reopened");

    // The export dialog opens on the profile picked last, in the folder the last video went to.
    ClickCaption(main, L"Create Video");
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
    // Saved again, the storyboard writes the same file.
    ClickCaption(main, L"Save");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", f + L"Wieder"));
    Sleep(1000);
    EXPECT_EQ(saved, testsupport::ReadBytes(f + L"Wieder.KVZ"));
    run.Kill();
}

} // namespace
