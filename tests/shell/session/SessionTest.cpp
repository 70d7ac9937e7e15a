// One session of the real program as a new user has it: the media page at start-up closed, media
// and music chosen in the file dialogs several at once, the project saved, the program ended and
// started again, and the project opened: the storyboard is back.
#include <gtest/gtest.h>

#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace sessiontest;

constexpr int kMediaPageWidth = 780;
constexpr POINT kMediaPageClose{750, 24};

std::wstring WithBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

bool MakeMedia(const std::wstring& arguments, const std::wstring& output)
{
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error " + arguments + L" " + testsupport::QuoteArgument(output));
    return run.started && run.exitCode == 0 && testsupport::FileExists(output);
}

// Waits for the file dialog, types the text into its name field and presses its OK button.
testing::AssertionResult AnswerFileDialog(DWORD processId, const wchar_t* title, const std::wstring& typed,
                                          bool closes = true)
{
    const HWND box = WaitForProcessWindow(processId, L"#32770", title, 15000);
    if (!box)
        return testing::AssertionFailure() << "no dialog \"" << testing::PrintToString(std::wstring(title)) << "\"";
    Sleep(400);
    SetDlgItemTextW(box, 0x47c, typed.c_str()); // the name combo of the explorer dialogs
    SetDlgItemTextW(box, 0x480, typed.c_str()); // its edit
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!closes) {
        Sleep(800); // a folder typed in: the dialog shows it and stays
        return testing::AssertionSuccess();
    }
    for (int i = 0; i < 100 && IsWindow(box) && IsWindowVisible(box); ++i)
        Sleep(50);
    if (IsWindow(box) && IsWindowVisible(box))
        return testing::AssertionFailure() << "the dialog \"" << testing::PrintToString(std::wstring(title))
                                           << "\" did not take " << testing::PrintToString(typed);
    return testing::AssertionSuccess();
}

// Anything but the preview's empty black at that point of the screen.
bool ShowsPicture(POINT screen)
{
    HDC dc = GetDC(nullptr);
    const COLORREF colour = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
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

class SessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(staged.Ready());
        ASSERT_TRUE(staged.WriteSettings(staged.SkinFolder(), L""));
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

TEST_F(SessionTest, ANewUsersStoryboardIsSavedAndComesBackAfterARestart)
{
    const std::wstring f = WithBackslash(media.Path());
    const std::wstring project = f + L"Urlaub";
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

        ClickCaption(main, L"Save");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", project));
        Sleep(1000);
        ASSERT_TRUE(testsupport::FileExists(project + L".KVZ")) << "saved with the project extension";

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
    SaveShot(main, L"session-reopened");
    // Saved again, the storyboard writes the same file.
    ClickCaption(main, L"Save");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", f + L"Wieder"));
    Sleep(1000);
    EXPECT_EQ(saved, testsupport::ReadBytes(f + L"Wieder.KVZ"));
    run.Kill();
}

} // namespace
