// The editors in the real program as a user has them: a picture turned by "Edit", a video trimmed
// after a double click on its slide, both kept as new files that the slots, the production, the
// project file and the reopened project use (the user's own files stay as they were); and the
// title card's words and colour changed in the title editor, in the project and the video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <objidl.h>

#include <gdiplus.h>

#include "common/Format.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using namespace sessiontest;

// Points of the main window of the default skin: the first two slide boxes of the strip.
constexpr POINT kFirstSlide{272, 566};
constexpr POINT kSecondSlide{496, 566};
constexpr POINT kTitleCard{94, 589};
constexpr POINT kOrangeButton{822, 412};
// Points of the editors (900 x 580): turn right, the strip, start here, OK, Cancel.
constexpr POINT kTurnRight{826, 104};
constexpr POINT kStripLeft{24, 472};
constexpr int kStripWidth = 620;
constexpr POINT kStartHere{772, 180};
constexpr POINT kEditorOk{816, 539};
constexpr POINT kEditorCancel{680, 539};

POINT At(HWND window, POINT point)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{rect.left + point.x, rect.top + point.y};
}

// The editor with that caption, once it shows; a title editor that an edit opens on the way (the
// card was selected) is closed unchanged.
HWND WaitForEditor(DWORD process, const wchar_t* caption)
{
    for (int i = 0; i < 300; ++i) {
        if (const HWND title = programtest::FindTitleEditor(process); title && wcscmp(caption, L"Edit Title") != 0) {
            Sleep(500);
            programtest::ClickAt(At(title, kEditorCancel));
        }
        HWND found = nullptr;
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[64] = {};
            GetWindowTextW(window, text, 64);
            if (owner == process && IsWindowVisible(window) && wcscmp(text, caption) == 0)
                found = window;
        }
        if (found) {
            Sleep(1200);
            return found;
        }
        Sleep(100);
    }
    return nullptr;
}

// The main window once it shows its toolbar (the start-up dialogs are over).
HWND WaitForToolbar(const programtest::CProgramRun& run)
{
    HWND main = run.WaitForMainWindow();
    for (int i = 0; main && i < 300 && !FindByText(main, L"Add Media"); ++i)
        Sleep(100);
    if (main && !FindByText(main, L"Add Media")) {
        SaveShot(GetDesktopWindow(), L"editor-session-no-toolbar");
        std::wstring texts;
        for (const SWindowText& each : VisibleTexts(main))
            texts += each.className + L":" + each.text + L" | ";
        wchar_t caption[128] = {};
        GetWindowTextW(main, caption, 128);
        ADD_FAILURE() << "no toolbar in " << nsWin::WideToUtf8(caption) << ": " << nsWin::WideToUtf8(texts);
    }
    Sleep(1000);
    return main;
}

bool WaitUntilGone(HWND window, int tenths)
{
    for (int i = 0; i < tenths && IsWindow(window) && IsWindowVisible(window); ++i)
        Sleep(100);
    return !(IsWindow(window) && IsWindowVisible(window));
}

// Red over blue in the slide box: the picture made of a red left half and a blue right half
// was turned a quarter to the right.
bool ShowsRedOverBlue(HWND main, POINT slide)
{
    const POINT centre = At(main, slide);
    const COLORREF top = ScreenMeanColour(RECT{centre.x - 8, centre.y - 36, centre.x + 8, centre.y - 20});
    const COLORREF bottom = ScreenMeanColour(RECT{centre.x - 8, centre.y + 20, centre.x + 8, centre.y + 36});
    return GetRValue(top) > 150 && GetBValue(top) < 100 && GetBValue(bottom) > 150 && GetRValue(bottom) < 100;
}

// The frames of a video, four a second, as small PNG files in the folder; false when the
// encoder could not make them.
bool ExtractFrames(const std::wstring& video, const std::wstring& folder)
{
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -i " + testsupport::QuoteArgument(video) +
                                    L" -vf fps=4 " + testsupport::QuoteArgument(folder + L"frame%03d.png"));
    return run.started && run.exitCode == 0;
}

enum class EColour { Red, Blue, Green, Magenta };

bool Looks(Gdiplus::Bitmap& frame, double x, double y, EColour wanted)
{
    Gdiplus::Color colour;
    frame.GetPixel(static_cast<INT>(x * frame.GetWidth()), static_cast<INT>(y * frame.GetHeight()), &colour);
    const int r = colour.GetR();
    const int g = colour.GetG();
    const int b = colour.GetB();
    switch (wanted) {
    case EColour::Red:
        return r > 150 && g < 100 && b < 100;
    case EColour::Blue:
        return b > 150 && r < 100 && g < 100;
    case EColour::Green:
        return g > 100 && r < 80 && b < 80;
    case EColour::Magenta:
        return r > 150 && b > 150 && g < 100;
    }
    return false;
}

struct SSeen {
    bool turned = false;   // red over blue in the middle column
    bool unturned = false; // red left of blue in the middle row
    bool clipKept = false; // the clip after its first second: magenta
    bool clipCut = false;  // its first second: green
    int orangeInTitle = 0; // pixels of the title's new colour in the first five seconds
};

void LookThroughFrames(const std::wstring& folder, SSeen& seen)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    for (int i = 1; i < 400; ++i) {
        const std::wstring path = folder + nsWin::Format(L"frame%03d.png", i);
        if (!testsupport::FileExists(path))
            break;
        Gdiplus::Bitmap frame(path.c_str());
        if (frame.GetLastStatus() != Gdiplus::Ok)
            continue;
        seen.turned = seen.turned || (Looks(frame, 0.5, 0.3, EColour::Red) && Looks(frame, 0.5, 0.7, EColour::Blue));
        seen.unturned =
            seen.unturned || (Looks(frame, 0.3, 0.5, EColour::Red) && Looks(frame, 0.7, 0.5, EColour::Blue));
        // The clip comes after the five seconds of the title, whose colours are its own.
        seen.clipKept = seen.clipKept || (i > 20 && Looks(frame, 0.5, 0.5, EColour::Magenta));
        seen.clipCut = seen.clipCut || (i > 20 && Looks(frame, 0.5, 0.5, EColour::Green));
        for (UINT y = 0; i <= 20 && y < frame.GetHeight(); ++y)
            for (UINT x = 0; x < frame.GetWidth(); ++x) {
                Gdiplus::Color colour;
                frame.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &colour);
                if (colour.GetR() > 200 && colour.GetG() > 100 && colour.GetG() < 180 && colour.GetB() < 70)
                    ++seen.orangeInTitle;
            }
    }
    Gdiplus::GdiplusShutdown(token);
}

class EditorSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(staged.Ready());
        ASSERT_TRUE(staged.WriteSettings(staged.SkinFolder()));
        ASSERT_TRUE(StageProgramFiles(L"encoder", staged.Folder()));
        for (const wchar_t* file : {L"silence.mp3", L"MediaInfo.dll", L"socialpost.dll"})
            ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + file).c_str(),
                                  (WithBackslash(staged.Folder()) + file).c_str(), FALSE));
        const std::wstring f = WithBackslash(media.Path());
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=red:s=160x180 -f lavfi -i color=c=blue:s=160x180 "
                              L"-filter_complex hstack -frames:v 1",
                              f + L"Strand.jpg"));
        // A first second of green, then magenta; a key frame every second, with sound.
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=green:s=160x120:r=25:d=1 -f lavfi -i "
                              L"color=c=magenta:s=160x120:r=25:d=3 -f lavfi -i sine=frequency=440:duration=4 "
                              L"-filter_complex [0:v][1:v]concat=n=2:v=1:a=0[v] -map [v] -map 2:a -c:v libx264 "
                              L"-preset ultrafast -g 25 -keyint_min 25 -sc_threshold 0 -pix_fmt yuv420p -c:a aac "
                              L"-shortest",
                              f + L"Boot.mp4"));
    }

    programtest::CStagedProgram staged{programtest::CStagedProgram::ESkin::Default};
    testsupport::ScratchFolder media{L"editor session"};
};

TEST_F(EditorSessionTest, ATurnedPictureAndATrimmedVideoAreWhatTheStoryboardAndTheProjectKeep)
{
    const std::wstring f = WithBackslash(media.Path());
    const std::string picture = testsupport::ReadBytes(f + L"Strand.jpg");
    const std::string video = testsupport::ReadBytes(f + L"Boot.mp4");
    std::wstring made;
    {
        programtest::CProgramRun run;
        ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
        HWND main = WaitForToolbar(run);
        ASSERT_NE(nullptr, main);
        ClickButtonCaption(main, L"Add Media");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", f, false));
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", L"\"Strand.jpg\" \"Boot.mp4\""));
        Sleep(1500);
        EXPECT_FALSE(ShowsRedOverBlue(main, kFirstSlide)) << "the picture is as the user made it";

        // The picture: selected, "Edit", a quarter to the right, OK.
        SetForegroundWindow(main);
        programtest::ClickAt(At(main, kFirstSlide));
        Sleep(800);
        ClickButtonCaption(main, L"Edit");
        HWND pictureEditor = WaitForEditor(run.ProcessId(), L"Edit Picture");
        ASSERT_NE(nullptr, pictureEditor) << "\"Edit\" opens the picture editor";
        programtest::ClickAt(At(pictureEditor, kTurnRight));
        Sleep(500);
        SaveShot(pictureEditor, L"editor-session-picture");
        programtest::ClickAt(At(pictureEditor, kEditorOk));
        ASSERT_TRUE(WaitUntilGone(pictureEditor, 100));
        EXPECT_TRUE(WaitForScreen([&] { return ShowsRedOverBlue(main, kFirstSlide); }, 15000))
            << "the slot shows the turned picture within 15 s";
        SaveShot(main, L"editor-session-turned");

        // The video: selected, a double click on its slide, the start at one second, OK.
        SetForegroundWindow(main);
        programtest::ClickAt(At(main, kSecondSlide));
        Sleep(800);
        programtest::DoubleClickAt(At(main, kSecondSlide));
        HWND videoEditor = WaitForEditor(run.ProcessId(), L"Edit Video");
        ASSERT_NE(nullptr, videoEditor) << "a double click on a video opens the video editor";
        // The clip is about 4 s long: one second is a quarter along the strip.
        programtest::ClickAt(At(videoEditor, POINT{kStripLeft.x + kStripWidth / 4 + 1, kStripLeft.y}));
        Sleep(1200);
        programtest::ClickAt(At(videoEditor, kStartHere));
        Sleep(500);
        SaveShot(videoEditor, L"editor-session-video");
        programtest::ClickAt(At(videoEditor, kEditorOk));
        ASSERT_TRUE(WaitUntilGone(videoEditor, 100));
        // The trim runs under a progress window of its own, which takes an emulated machine many
        // seconds: the storyboard has the new clip once its file is there and only the main
        // window is left.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                if (!testsupport::FileExists(f + L"Boot-trimmed.mp4"))
                    return false;
                for (HWND window : run.TopLevelWindows()) {
                    wchar_t kind[32] = {};
                    GetClassNameW(window, kind, 32);
                    if (window != main && IsWindowVisible(window) && wcscmp(kind, L"tooltips_class32") != 0)
                        return false;
                }
                return true;
            },
            4 * testsupport::kPatientWaitMs, 200))
            << "the trim did not end with its file and no window but the main one";
        Sleep(1000);

        // A video edit cancelled changes nothing.
        programtest::DoubleClickAt(At(main, kSecondSlide));
        if (HWND again = WaitForEditor(run.ProcessId(), L"Edit Video")) {
            programtest::ClickAt(At(again, POINT{kStripLeft.x + kStripWidth / 2, kStripLeft.y}));
            Sleep(1000);
            programtest::ClickAt(At(again, kStartHere));
            programtest::ClickAt(At(again, kEditorCancel));
            EXPECT_TRUE(WaitUntilGone(again, 100));
        } else {
            ADD_FAILURE() << "the video editor did not open again";
        }

        // The title card: a double click, new words and orange in the title editor, OK.
        programtest::DoubleClickAt(At(main, kTitleCard));
        HWND titleEditor = WaitForEditor(run.ProcessId(), L"Edit Title");
        ASSERT_NE(nullptr, titleEditor) << "a double click on the card opens the title editor";
        const std::vector<HWND> edits = VisibleEdits(titleEditor);
        ASSERT_FALSE(edits.empty()) << "the title editor shows the words of its first text";
        programtest::ClickAt(CentreOf(edits.front()));
        SendMessageW(edits.front(), EM_SETSEL, 0, -1);
        TypeText(L"Willkommen");
        // Large, so that its colour survives the small frame of the production.
        ASSERT_GE(edits.size(), 2u) << "the size of the chosen text";
        programtest::ClickAt(CentreOf(edits[1]));
        SendMessageW(edits[1], EM_SETSEL, 0, -1);
        TypeText(L"150");
        programtest::ClickAt(At(titleEditor, kOrangeButton));
        Sleep(800);
        SaveShot(titleEditor, L"editor-session-title");
        programtest::ClickAt(At(titleEditor, kEditorOk));
        ASSERT_TRUE(WaitUntilGone(titleEditor, 100));
        Sleep(500);

        // The production takes the new files: the turned picture and the trimmed clip are in the
        // video's frames (checked below).
        ProduceFromTheExportDialog(run, main, f + L"Ausgabe", L"Bearbeitet", EProduction::ToTheEnd, &made);

        ClickButtonCaption(main, L"Save");
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", f + L"Bearbeitet"));
        Sleep(1000);
        run.Kill();
    }
    ASSERT_FALSE(made.empty()) << "no video was made";
    CreateDirectoryW((f + L"frames").c_str(), nullptr);
    ASSERT_TRUE(ExtractFrames(made, f + L"frames\\"));
    SSeen seen;
    LookThroughFrames(f + L"frames\\", seen);
    EXPECT_TRUE(seen.turned) << "the video shows the turned picture";
    EXPECT_FALSE(seen.unturned) << "the video never shows the picture as it was";
    EXPECT_TRUE(seen.clipKept) << "the video shows the kept part of the clip";
    EXPECT_FALSE(seen.clipCut) << "the video never shows the part cut away";
    EXPECT_GT(seen.orangeInTitle, 40) << "the title frames show the words in their new colour";
    const std::string saved = testsupport::ReadBytes(f + L"Bearbeitet.KVZ");
    EXPECT_NE(std::string::npos, saved.find("Strand-edited.jpg")) << "the project keeps the turned picture";
    EXPECT_NE(std::string::npos, saved.find("Boot-trimmed.mp4")) << "the project keeps the trimmed clip";
    EXPECT_EQ(std::string::npos, saved.find("Boot-trimmed-2")) << "the cancelled edit wrote nothing";
    const std::wstring words = L"Willkommen";
    const std::string wide(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(wchar_t));
    EXPECT_TRUE(saved.find("Willkommen") != std::string::npos || saved.find(wide) != std::string::npos)
        << "the project keeps the title's new words";
    EXPECT_EQ(picture, testsupport::ReadBytes(f + L"Strand.jpg")) << "the user's picture is untouched";
    EXPECT_EQ(video, testsupport::ReadBytes(f + L"Boot.mp4")) << "the user's clip is untouched";
    EXPECT_NEAR(3.0, testsupport::ProbeDurationSeconds(f + L"Boot-trimmed.mp4"), 0.15);

    // Reopened, the storyboard shows the turned picture again.
    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = WaitForToolbar(run);
    ASSERT_NE(nullptr, main);
    ClickButtonCaption(main, L"Open");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Open Project file", f + L"Bearbeitet.KVZ"));
    EXPECT_TRUE(WaitForScreen([&] { return ShowsRedOverBlue(main, kFirstSlide); }, testsupport::kPatientWaitMs))
        << "the reopened project shows the turned picture";
    SaveShot(main, L"editor-session-reopened");
    run.Kill();
}

} // namespace
