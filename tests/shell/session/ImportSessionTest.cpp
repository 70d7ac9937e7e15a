// The real program with a folder as a camera and a music player leave it, driven from outside as a
// user does: "Import Directory" lists what can be used and names in one message each file it
// leaves out (a clip whose pictures cannot be decoded, a HEIC photo, a photo cut short) with its reason;
// the whole pane dropped on the slide strip gives the photos and the clip to the slides and names
// the songs, dropped on the music strip gives it the songs in five formats (and a song of digital
// silence) and names the rest; the saved project says what landed where. Then all of it again in
// German, where the second import's files are each named once.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionMediaPane.h"
#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/MediaMixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using namespace sessiontest;
using testsupport::EMixedKind;

// How long one step of a judging (or a judging without steps, as a drop's) may take.
constexpr DWORD kJudgingStepLimitMs = 4 * testsupport::kPatientWaitMs;

// The picture of the pane that the drags start from: the orange photo.
SColourSpot FindOrange(HWND window)
{
    return FindColour(window, [](int r, int g, int b) { return r > 220 && g > 100 && g < 160 && b < 50; });
}

// The message box of the program that starts with the headline; null when none came in time.
HWND WaitForMessageStarting(const programtest::CProgramRun& run, HWND main, const std::wstring& headline,
                            std::wstring& text, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window : run.TopLevelWindows()) {
                if (window == main || !IsWindowVisible(window))
                    continue;
                for (const SWindowText& each : VisibleTexts(window))
                    if (each.text.rfind(headline, 0) == 0) {
                        found = window;
                        text = each.text;
                        return true;
                    }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// The message that ends a judging of files, which may take minutes under an emulator on a busy
// machine: the wait goes on while the pane's caption shows the judging moving on ("Checking 3 of
// 12"), each step given `stepLimitMs`, and fails once a step takes longer. `lastStep` is the last
// step seen, for the failure's message.
HWND WaitForMessageWhileJudging(const programtest::CProgramRun& run, HWND main, const std::wstring& headline,
                                const std::wstring& stepPrefix, std::wstring& text, DWORD stepLimitMs,
                                std::wstring& lastStep)
{
    ULONGLONG stepStart = GetTickCount64();
    for (;;) {
        if (HWND box = WaitForMessageStarting(run, main, headline, text, 200))
            return box;
        for (const SWindowText& each : VisibleTexts(main))
            if (each.text.find(stepPrefix) != std::wstring::npos && each.text != lastStep) {
                lastStep = each.text;
                stepStart = GetTickCount64();
            }
        if (GetTickCount64() - stepStart > stepLimitMs)
            return nullptr;
    }
}

std::vector<std::wstring> SortedLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// How often the project names the file (its slides' and music's paths end in it).
int TimesNamed(const std::wstring& project, const std::wstring& name)
{
    int count = 0;
    for (size_t at = project.find(L"\\" + name + L"\""); at != std::wstring::npos;
         at = project.find(L"\\" + name + L"\"", at + 1))
        ++count;
    for (size_t at = project.find(L"\\" + name + L"<"); at != std::wstring::npos;
         at = project.find(L"\\" + name + L"<", at + 1))
        ++count;
    return count;
}

class ImportSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(staged.Ready());
        // As the program is installed: the encoder and MediaInfo judge the clips and songs.
        ASSERT_TRUE(StageProgramFiles(L"encoder", staged.Folder()));
        for (const wchar_t* file : {L"silence.mp3", L"MediaInfo.dll"})
            ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + file).c_str(),
                                  (WithBackslash(staged.Folder()) + file).c_str(), FALSE));
        ASSERT_TRUE(testsupport::MakeMixedMediaFolder(folder.Path()));
        ASSERT_TRUE(
            staged.WriteSettings(staged.SkinFolder(), L"NextSkp=1\r\n" + LastMediaFolderSetting(folder.Path())));
    }

    std::wstring Word(const std::wstring& english) const
    {
        const auto found = words.find(english);
        return found == words.end() ? english : found->second;
    }

    // The words of the pane's caption while files are judged, before the first count.
    std::wstring CheckingStep() const
    {
        const std::wstring checking = Word(L"Checking %d of %d");
        return checking.substr(0, checking.find(L"%d"));
    }

    // The one message: its headline and a line per file, the files in any order; closed by Enter.
    // It comes when the judging of the files has ended, so the wait follows the judging's steps.
    void ExpectOneMessage(HWND main, const std::vector<std::wstring>& lines, const wchar_t* shot)
    {
        std::wstring text;
        std::wstring lastStep;
        const std::wstring headline = Word(L"These files were not added:");
        HWND box = WaitForMessageWhileJudging(run, main, headline, CheckingStep(), text, kJudgingStepLimitMs, lastStep);
        ASSERT_NE(nullptr, box) << "no message named the files left out, and the judging stood still for "
                                << kJudgingStepLimitMs / 1000 << " s at "
                                << testing::PrintToString(lastStep.empty() ? L"(no step seen)" : lastStep);
        SaveShot(box, shot);
        std::vector<std::wstring> expected = lines;
        expected.push_back(headline);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, SortedLines(text)) << testing::PrintToString(text);
        SetForegroundWindow(box);
        PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 15000)) << "the message stayed";
        // One message: no second one follows.
        std::wstring second;
        EXPECT_EQ(nullptr, WaitForMessageStarting(run, main, headline, second, 1500)) << testing::PrintToString(second);
    }

    std::wstring Refusal(const std::wstring& name, const std::wstring& reason) const
    {
        return L"\u2022 " + name + L": " + Word(reason);
    }

    // Drags the whole pane (Ctrl+A) from its orange photo onto a strip.
    void DropThePaneOn(HWND main, HWND viewer, const RECT& strip, int items)
    {
        RECT pane{};
        GetWindowRect(viewer, &pane);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{pane.right - 20, pane.bottom - 20});
        PressCtrlA();
        ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETSELECTEDCOUNT) == items; }, 10000))
            << "Ctrl+A selects every item: " << Ask(viewer, LVM_GETSELECTEDCOUNT);
        POINT target{(strip.left + strip.right) / 2, (strip.top + strip.bottom) / 2};
        ClientToScreen(main, &target);
        ASSERT_TRUE(WaitFor([&] { return FindOrange(viewer).pixels > 50; }, 30000)) << "the orange photo shows";
        programtest::DragFromTo(FindOrange(viewer).centre, target);
    }

    // One round: import, both drops, the project saved and read back.
    void Round(HWND main, int round, const std::wstring& project, const wchar_t* language)
    {
        ImportFolderByMenu(run, main, Word(L"Import"));
        const std::wstring suffix = language;
        // The pane's caption says how far the judging is while it goes on; a quick machine may be
        // done before it is seen, so this is only a picture.
        if (WaitFor([&] { return CaptionShows(main, CheckingStep()); }, 10000))
            SaveShot(main, (L"session-import-checking" + suffix).c_str());
        std::vector<std::wstring> refused;
        for (const testsupport::SMixedFile& file : testsupport::MixedMediaFiles())
            if (file.kind == EMixedKind::Refused)
                refused.push_back(Refusal(file.name, file.reason));
        ExpectOneMessage(main, refused, (L"session-import-refused" + suffix).c_str());
        HWND viewer = FindMediaViewer(main);
        ASSERT_NE(nullptr, viewer);
        const int usable = static_cast<int>(testsupport::MixedMediaFiles().size() -
                                            testsupport::MixedNames(EMixedKind::Refused).size());
        // The pane keeps what came before: the second round's import adds to it.
        ASSERT_TRUE(WaitFor([&] { return Ask(viewer, LVM_GETITEMCOUNT) == usable * round; }, 60000))
            << "the pane shows " << Ask(viewer, LVM_GETITEMCOUNT) << " items";
        SaveShot(main, (L"session-import-pane" + suffix).c_str());

        // On the slide strip: the songs are named, each once however often the pane holds it.
        DropThePaneOn(main, viewer, kSlideStrip, usable * round);
        std::vector<std::wstring> songs;
        for (const std::wstring& name : testsupport::MixedNames(EMixedKind::Music))
            songs.push_back(Refusal(name, L"it is not a picture or video the program can use"));
        ExpectOneMessage(main, songs, (L"session-import-slides-refused" + suffix).c_str());
        ASSERT_TRUE(WaitFor([&] { return CaptionEnabled(main, Word(L"Create Video")); }, 30000))
            << "the photos and the clip reached the slide strip";

        // On the music strip: the photos and the clip are named.
        DropThePaneOn(main, viewer, kMusicStrip, usable * round);
        std::vector<std::wstring> others;
        for (EMixedKind kind : {EMixedKind::Picture, EMixedKind::Clip})
            for (const std::wstring& name : testsupport::MixedNames(kind))
                others.push_back(Refusal(name, L"it is not music the program can use"));
        ExpectOneMessage(main, others, (L"session-import-music-refused" + suffix).c_str());
        Sleep(1000);
        SaveShot(main, (L"session-import-storyboard" + suffix).c_str());

        ClickButtonCaption(main, Word(L"Save").c_str());
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), Word(L"Save Project").c_str(), project));
        ASSERT_TRUE(WaitFor([&] { return testsupport::FileExists(project + L".KVZ"); }, 10000));
        Sleep(500);
        const std::wstring saved = nsWin::Utf8ToWide(testsupport::ReadBytes(project + L".KVZ"));
        for (const testsupport::SMixedFile& file : testsupport::MixedMediaFiles())
            EXPECT_EQ(file.kind == EMixedKind::Refused ? 0 : round, TimesNamed(saved, file.name))
                << file.name << " in the project: " << testing::PrintToString(saved);
    }

    nsWin::CGdiplusSession gdiplus;
    programtest::CStagedProgram staged{programtest::CStagedProgram::ESkin::Default};
    CPicturesFolder folder{L"Reise"};
    testsupport::ScratchFolder projects{L"import session projects"};
    programtest::CProgramRun run;
    std::map<std::wstring, std::wstring> words;
};

TEST_F(ImportSessionTest, AMixedFolderComesInAndEveryFileLeftOutIsNamedInEnglishAndGerman)
{
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    Sleep(1500);
    const std::wstring f = WithBackslash(projects.Path());
    Round(main, 1, f + L"Reise", L"");

    // In German: the storyboard cleared, the folder imported again, every word in German.
    words = ReadLanguageSections(staged.Folder() + L"\\Language\\Deutsch.lng",
                                 {L"MainDlg", L"BrowseFileWnd", L"ListWnd", L"EditingDialog", L"Common"});
    ChooseLanguage(main, L"More", 0);
    ClickButtonCaption(main, Word(L"Clear").c_str());
    ASSERT_TRUE(WaitFor([&] { return !CaptionEnabled(main, Word(L"Create Video")); }, 5000));
    Round(main, 2, f + L"Reise zwei", L"-german");
    run.Kill();
}

} // namespace
