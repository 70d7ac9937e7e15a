// The real program switched from English to German and back through its More menu: every text
// the main window and the export dialog show follows the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "common/StringConv.h"

#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionProfiles.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using namespace sessiontest;

// Texts that are no words of the interface: the product name, the play time.
bool IsNoWord(const std::wstring& text)
{
    return text == L"Vostrel" || text.find(L"00:00:00") != std::wstring::npos;
}

std::map<HWND, std::wstring> ByWindow(const std::vector<SWindowText>& texts)
{
    std::map<HWND, std::wstring> map;
    for (const SWindowText& each : texts)
        map[each.window] = each.text;
    return map;
}

TEST(LanguageSessionTest, SwitchingToGermanAndBackChangesEveryTextOfTheMainWindow)
{
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    Sleep(1500);
    const std::vector<SWindowText> english = VisibleTexts(main);
    ASSERT_GT(english.size(), 10u);
    const std::map<std::wstring, std::wstring> german = ReadLanguageSections(
        staged.Folder() + L"\\Language\\Deutsch.lng", {L"MainDlg", L"BrowseFileWnd", L"ListWnd", L"PreViewWnd",
                                                       L"TitleView", L"EffectView", L"Common", L"PopupProfile"});

    ChooseLanguage(main, L"More", 0);
    const std::map<HWND, std::wstring> afterGerman = ByWindow(VisibleTexts(main));
    std::vector<std::wstring> untranslated;
    for (const SWindowText& each : english) {
        auto now = afterGerman.find(each.window);
        ASSERT_NE(afterGerman.end(), now)
            << "the window that read \"" << testing::PrintToString(each.text) << "\" is gone";
        auto expected = german.find(each.text);
        if (expected != german.end())
            EXPECT_EQ(expected->second, now->second) << testing::PrintToString(each.text);
        else if (!IsNoWord(each.text))
            untranslated.push_back(each.text);
    }
    EXPECT_TRUE(untranslated.empty()) << testing::PrintToString(untranslated);
    size_t changed = 0;
    for (const SWindowText& each : english)
        changed += afterGerman.at(each.window) != each.text;
    EXPECT_GE(changed, 12u);
    SaveShot(main, L"main-window-german");

    ChooseLanguage(main, german.at(L"More").c_str(), 1);
    const std::map<HWND, std::wstring> afterEnglish = ByWindow(VisibleTexts(main));
    for (const SWindowText& each : english) {
        auto now = afterEnglish.find(each.window);
        ASSERT_NE(afterEnglish.end(), now);
        EXPECT_EQ(each.text, now->second);
    }
    run.Kill();
}

// An edit keeps its text to itself: read from outside, it has to be asked for it.
std::wstring TextOfEdit(HWND edit)
{
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 3000, &copied);
    return text;
}

// The texts of a dialog keyed by where each window sits in it, so that two openings compare.
std::map<std::wstring, SWindowText> ByPlace(HWND dialog)
{
    RECT frame{};
    GetWindowRect(dialog, &frame);
    std::vector<SWindowText> texts = VisibleTexts(dialog);
    for (HWND edit : VisibleEdits(dialog))
        texts.push_back({edit, L"Edit", TextOfEdit(edit)});
    std::map<std::wstring, SWindowText> map;
    for (const SWindowText& each : texts) {
        RECT rect{};
        GetWindowRect(each.window, &rect);
        map[each.className + L"@" + std::to_wstring(rect.left - frame.left) + L"," +
            std::to_wstring(rect.top - frame.top)] = each;
    }
    return map;
}

std::string Listed(const std::map<std::wstring, SWindowText>& texts)
{
    std::wstring all;
    for (const auto& [place, each] : texts)
        all += place + L" \"" + each.text + L"\"\n";
    return nsWin::WideToUtf8(all);
}

void ClickCaption(HWND top, const std::wstring& caption)
{
    HWND button = FindByText(top, caption);
    ASSERT_NE(nullptr, button) << testing::PrintToString(caption);
    SetForegroundWindow(GetAncestor(top, GA_ROOT));
    HoverAt(CentreOf(button));
    programtest::ClickAt(CentreOf(button));
    Sleep(600);
}

constexpr int kExportWidth = 720;
constexpr POINT kExportClose{668 + 22, 8 + 16};
constexpr int kQualityItems = 3;
constexpr POINT kFirstProfile{240, 55};                           // in the profile popup's grid
constexpr POINT kChooseVideoFile{180 + 472 + 18, 100 + 234 + 14}; // the share page's file button

// The dialog's own close button, as a user ends it.
void CloseExportDialog(HWND dialog)
{
    RECT frame{};
    GetWindowRect(dialog, &frame);
    SetForegroundWindow(dialog);
    HoverAt(POINT{frame.left + kExportClose.x, frame.top + kExportClose.y});
    programtest::ClickAt(POINT{frame.left + kExportClose.x, frame.top + kExportClose.y});
    testsupport::WaitUntil([&] { return !(IsWindow(dialog) && IsWindowVisible(dialog)); }, testsupport::kPatientWaitMs,
                           50);
    ASSERT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the export dialog did not close";
    Sleep(500);
}

// What the export dialog shows, keyed by place: the device page, the device page with the last
// quality chosen, the advanced page open, and the share page.
struct SExportOpening {
    std::map<std::wstring, SWindowText> device;
    std::map<std::wstring, SWindowText> quality;
    std::map<std::wstring, SWindowText> advanced;
    std::map<std::wstring, SWindowText> share;
    std::map<std::wstring, SWindowText> shareOwnFile;
    std::map<std::wstring, SWindowText> devices;
    std::wstring profile; // the one the dialog opened on, when the shipped store names it
};

// The quality combo's list opened with a click and its last item clicked.
void ChooseLastQuality(const programtest::CProgramRun& run, HWND main, HWND dialog, const wchar_t* shot)
{
    const std::map<std::wstring, SWindowText> texts = ByPlace(dialog);
    HWND combo = nullptr;
    for (const auto& [place, each] : texts)
        if (place == L"Button@340,254")
            combo = each.window;
    ASSERT_NE(nullptr, combo) << "no quality choice at its place";
    SetForegroundWindow(dialog);
    programtest::ClickAt(CentreOf(combo));
    HWND list = WaitForWindowBesides(run, {main, dialog}, 0, 5000);
    ASSERT_NE(nullptr, list) << "the quality list did not open";
    Sleep(400);
    SaveShot(dialog, (std::wstring(shot) + L"-quality-list").c_str());
    RECT rect{};
    GetWindowRect(list, &rect);
    const int itemHeight = (rect.bottom - rect.top) / kQualityItems;
    programtest::ClickAt(POINT{(rect.left + rect.right) / 2, rect.bottom - itemHeight / 2});
    Sleep(800);
}

bool WaitUntilHidden(HWND window, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(50);
    }
    return true;
}

// True once two readings of the dialog's texts, 400 ms apart, are the same.
bool WaitUntilSettled(HWND dialog, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    std::string last = Listed(ByPlace(dialog));
    while (GetTickCount64() < end) {
        Sleep(400);
        std::string now = Listed(ByPlace(dialog));
        if (now == last)
            return true;
        last = std::move(now);
    }
    return false;
}

// The first profile of the first group, picked by keys from the popup of a list tab.
void PickFirstProfile(const programtest::CProgramRun& run, HWND main, HWND dialog, const std::wstring& tab,
                      const std::wstring& shot)
{
    ClickCaption(dialog, tab);
    HWND popup = WaitForWindowBesides(run, {main, dialog}, 0, 5000);
    ASSERT_NE(nullptr, popup) << "no profile popup";
    Sleep(400);
    if (!shot.empty()) {
        // The first profile hovered: its description shows as a tip.
        RECT rect{};
        GetWindowRect(popup, &rect);
        HoverAt(POINT{rect.left + kFirstProfile.x, rect.top + kFirstProfile.y});
        Sleep(1500);
        SaveShot(popup, shot.c_str());
    }
    PressKey(VK_RETURN); // the hovered profile
    // A slow machine handles the key late: keys pressed while the first is still on its way would
    // go to the dialog once the popup has closed.
    if (!WaitUntilHidden(popup, 5000)) {
        PressKey(VK_RIGHT); // into the group's profiles, on the first
        PressKey(VK_RETURN);
    }
    ASSERT_TRUE(WaitUntilHidden(popup, 15000)) << "the profile popup stayed open 15 s after the pick";
    ASSERT_TRUE(WaitUntilSettled(dialog, 15000)) << "the dialog's texts kept changing for 15 s after the pick";
}

// Opens the export dialog by the caption of the main window's button, reads its pages (found by
// the captions of the advanced and share buttons), and closes it again.
void ReadExportDialog(const programtest::CProgramRun& run, HWND main, const std::wstring& create,
                      const std::wstring& advanced, const std::wstring& share, const std::wstring& devices,
                      const std::wstring& formats, const std::wstring& createAndUpload,
                      const std::wstring& fileDialogTitle, const wchar_t* shot, SExportOpening& opening)
{
    ClickCaption(main, create);
    HWND dialog = WaitForWindowBesides(run, {main}, kExportWidth, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1200);
    // Modal: the main window, and so its More menu, takes no input while the dialog is open.
    EXPECT_FALSE(IsWindowEnabled(main));
    if (const CConvertProfile* shown = ShownProfile(dialog))
        opening.profile = shown->GetValue(L"name");
    opening.device = ByPlace(dialog);
    SaveShot(dialog, (std::wstring(shot) + L"-device").c_str());
    ChooseLastQuality(run, main, dialog, shot);
    opening.quality = ByPlace(dialog);
    ClickCaption(dialog, advanced);
    opening.advanced = ByPlace(dialog);
    SaveShot(dialog, (std::wstring(shot) + L"-advanced").c_str());
    ClickCaption(dialog, advanced); // closed again: the next opening starts as this one did
    ClickCaption(dialog, share);
    opening.share = ByPlace(dialog);
    SaveShot(dialog, (std::wstring(shot) + L"-share").c_str());
    // Create-and-upload off: a file of the user's, and the upload button in place of create.
    ClickCaption(dialog, createAndUpload);
    opening.shareOwnFile = ByPlace(dialog);
    SaveShot(dialog, (std::wstring(shot) + L"-share-own-file").c_str());
    RECT frame{};
    GetWindowRect(dialog, &frame);
    HoverAt(POINT{frame.left + kChooseVideoFile.x, frame.top + kChooseVideoFile.y});
    programtest::ClickAt(POINT{frame.left + kChooseVideoFile.x, frame.top + kChooseVideoFile.y});
    const HWND files = WaitForProcessWindow(run.ProcessId(), L"#32770", fileDialogTitle.c_str(), 10000);
    EXPECT_NE(nullptr, files) << "no file dialog titled " << testing::PrintToString(fileDialogTitle);
    if (files) {
        PostMessageW(files, WM_COMMAND, IDCANCEL, 0);
        testsupport::WaitUntil([&] { return !IsWindowVisible(files); }, testsupport::kPatientWaitMs, 100);
    }
    ClickCaption(dialog, createAndUpload);
    // A device profile names its list otherwise; a format profile after it lists formats again for
    // the next opening, which starts as this one did.
    PickFirstProfile(run, main, dialog, devices, std::wstring(shot) + L"-device-popup");
    opening.devices = ByPlace(dialog);
    SaveShot(dialog, (std::wstring(shot) + L"-devices").c_str());
    PickFirstProfile(run, main, dialog, formats, L"");
    CloseExportDialog(dialog);
}

// The export dialog opened in English, the first format profile picked, the dialog closed: the
// profile each reading below ends on, so that every opening starts on it. Its name.
std::wstring PickTheProfileEachReadingEndsOn(const programtest::CProgramRun& run, HWND main)
{
    ClickCaption(main, L"Create Video");
    HWND dialog = WaitForWindowBesides(run, {main}, kExportWidth, 15000);
    if (!dialog) {
        ADD_FAILURE() << "no export dialog";
        return std::wstring();
    }
    Sleep(1200);
    PickFirstProfile(run, main, dialog, L"Formats", L"");
    const CConvertProfile* picked = ShownProfile(dialog);
    EXPECT_NE(nullptr, picked) << "the dialog shows no shipped profile after the pick";
    CloseExportDialog(dialog);
    return picked ? picked->GetValue(L"name") : std::wstring();
}

std::wstring Replaced(std::wstring text, const std::wstring& what, const std::wstring& with)
{
    const size_t at = text.find(what);
    if (at != std::wstring::npos)
        text.replace(at, what.size(), with);
    return text;
}

// Texts of the export dialog that are no words: folder paths, frame sizes and rates.
bool IsExportNoWord(const std::wstring& text)
{
    if (IsNoWord(text) || text.find(L":\\") != std::wstring::npos)
        return true;
    size_t digits = 0;
    while (digits < text.size() && iswdigit(text[digits]))
        ++digits;
    const std::wstring unit = text.substr(digits);
    return digits > 0 &&
           (unit == L"kbps" || unit == L"Hz" || (unit.size() > 1 && unit[0] == L'x' && iswdigit(unit[1])));
}

// The German opening against the English one, place by place: every word is its translation; a
// path carries the translated default name.
void ExpectGerman(const std::map<std::wstring, SWindowText>& english, const std::map<std::wstring, SWindowText>& german,
                  const std::map<std::wstring, std::wstring>& words, const char* page)
{
    SCOPED_TRACE(page);
    EXPECT_EQ(english.size(), german.size()) << "English:\n" << Listed(english) << "German:\n" << Listed(german);
    std::vector<std::wstring> untranslated;
    for (const auto& [place, each] : english) {
        if (each.text.empty()) // an edit the user fills
            continue;
        auto now = german.find(place);
        if (now == german.end()) {
            ADD_FAILURE() << "nothing reads at " << testing::PrintToString(place) << " in German, English "
                          << testing::PrintToString(each.text);
            continue;
        }
        auto expected = words.find(each.text);
        if (expected != words.end())
            EXPECT_EQ(expected->second, now->second.text) << testing::PrintToString(each.text);
        else if (each.text.find(L":\\") != std::wstring::npos)
            EXPECT_EQ(Replaced(each.text, L"My Video", words.at(L"My Video")), now->second.text);
        else if (!IsExportNoWord(each.text))
            untranslated.push_back(each.text);
    }
    EXPECT_TRUE(untranslated.empty()) << testing::PrintToString(untranslated);
}

void ExpectSame(const std::map<std::wstring, SWindowText>& first, const std::map<std::wstring, SWindowText>& again,
                const char* page)
{
    SCOPED_TRACE(page);
    std::map<std::wstring, std::wstring> a, b;
    for (const auto& [place, each] : first)
        a[place] = each.text;
    for (const auto& [place, each] : again)
        b[place] = each.text;
    EXPECT_EQ(a, b) << "first:\n" << Listed(first) << "again:\n" << Listed(again);
}

// A production started in German and cancelled at once: the progress window and the message of
// its end speak German too.
void CheckGermanProduction(const programtest::CProgramRun& run, HWND main, const std::wstring& startCaption,
                           const std::wstring& createCaption, const std::wstring& refusedName,
                           const std::map<std::wstring, std::wstring>& words)
{
    ClickCaption(main, startCaption);
    HWND dialog = WaitForWindowBesides(run, {main}, kExportWidth, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1200);
    // A name that is no file name is refused in German, and the dialog stays.
    const std::vector<HWND> edits = VisibleEdits(dialog);
    ASSERT_EQ(2u, edits.size()) << "the device page's name and folder";
    SetWindowTextW(edits[0], L"Mein/Video");
    Sleep(300);
    ClickCaption(dialog, createCaption);
    HWND refusal = WaitForWindowBesides(run, {main, dialog}, 0, 10000);
    ASSERT_NE(nullptr, refusal) << "no message for a name with a slash";
    Sleep(400);
    SaveShot(refusal, L"export-german-refused-name");
    EXPECT_NE(nullptr, FindByText(refusal, refusedName)) << testing::PrintToString(refusedName);
    PostMessageW(refusal, WM_COMMAND, IDOK, 0);
    testsupport::WaitUntil([&] { return !IsWindowVisible(refusal); }, testsupport::kPatientWaitMs, 100);
    ASSERT_TRUE(IsWindowVisible(dialog)) << "the export dialog closed on a refused name";
    SetWindowTextW(edits[0], words.at(L"My Video").c_str());
    Sleep(300);

    ClickCaption(dialog, createCaption);
    HWND progress = WaitForWindowBesides(run, {main, dialog}, 0, 20000);
    ASSERT_NE(nullptr, progress) << "no progress window";
    Sleep(1500);
    SaveShot(progress, L"progress-german");
    std::set<std::wstring> german;
    for (const auto& [english, translated] : words)
        german.insert(translated);
    std::vector<std::wstring> untranslated;
    for (const SWindowText& each : VisibleTexts(progress))
        if (!german.count(each.text) && each.text.find(L'%') == std::wstring::npos)
            untranslated.push_back(each.text);
    EXPECT_TRUE(untranslated.empty()) << testing::PrintToString(untranslated);
    EXPECT_NE(nullptr, FindByText(progress, words.at(L"Making your video")));

    ClickCaption(progress, words.at(L"Cancel"));
    // The cancelled run ends with a message the user answers.
    HWND box = nullptr;
    for (int i = 0; i < 120 && !box; ++i) {
        for (HWND window : run.TopLevelWindows()) {
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0 && window != progress &&
                window != dialog && window != main)
                box = window;
        }
        Sleep(250);
    }
    ASSERT_NE(nullptr, box) << "no message at the end of the cancelled run";
    Sleep(500);
    SaveShot(box, L"progress-german-cancelled");
    EXPECT_NE(nullptr, FindByText(box, words.at(L"Cancelled.")));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    testsupport::WaitUntil([&] { return !IsWindowVisible(progress); }, testsupport::kPatientWaitMs, 250);
    ASSERT_FALSE(IsWindowVisible(progress)) << "the progress window stayed after the cancel";
    Sleep(500);
}

// The first visible top-level window of the program, besides those given, that shows the text.
HWND WaitForWindowShowing(const programtest::CProgramRun& run, const std::vector<HWND>& known, const std::wstring& text,
                          DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND window : run.TopLevelWindows())
            if (IsWindowVisible(window) && std::find(known.begin(), known.end(), window) == known.end() &&
                FindByText(window, text))
                return window;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// An upload of a file of the user's, in German, where no upload library is installed: the upload's
// progress window and its failure speak German.
void CheckGermanUpload(const programtest::CProgramRun& run, HWND main, const std::wstring& startCaption,
                       const std::map<std::wstring, std::wstring>& words,
                       const std::map<std::wstring, std::wstring>& progressWords, const std::wstring& file)
{
    ClickCaption(main, startCaption);
    HWND dialog = WaitForWindowBesides(run, {main}, kExportWidth, 15000);
    ASSERT_NE(nullptr, dialog) << "no export dialog";
    Sleep(1200);
    ClickCaption(dialog, words.at(L"Share"));
    ClickCaption(dialog, words.at(L"Create the video and upload it"));
    RECT frame{};
    GetWindowRect(dialog, &frame);
    HoverAt(POINT{frame.left + kChooseVideoFile.x, frame.top + kChooseVideoFile.y});
    programtest::ClickAt(POINT{frame.left + kChooseVideoFile.x, frame.top + kChooseVideoFile.y});
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), words.at(L"Select Files").c_str(), file));
    Sleep(600);
    ClickCaption(dialog, words.at(L"Upload"));
    // The failure says why, in German too.
    HWND box = WaitForWindowShowing(run, {main, dialog},
                                    progressWords.at(L"Upload File Failed!") + L"\n" +
                                        progressWords.at(L"The upload part of the program is not installed."),
                                    30000);
    HWND progress = WaitForWindowShowing(run, {main, dialog, box}, progressWords.at(L"Upload Video"), 2000);
    EXPECT_NE(nullptr, progress) << "no upload progress window titled "
                                 << testing::PrintToString(progressWords.at(L"Upload Video"));
    ASSERT_NE(nullptr, box) << "no failure message in German";
    SaveShot(progress, L"upload-german");
    SaveShot(box, L"upload-german-failed");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    testsupport::WaitUntil([&] { return !(progress && IsWindowVisible(progress)); }, testsupport::kPatientWaitMs, 100);
    EXPECT_FALSE(progress && IsWindowVisible(progress)) << "the upload's progress window stayed";
    CloseExportDialog(dialog);
}

TEST(LanguageSessionTest, TheExportDialogFollowsTheLanguage)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    testsupport::ScratchFolder media{L"language media"};
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc=size=800x450 -frames:v 1", media.File(L"Strand.jpg")));
    ASSERT_TRUE(
        MakeMedia(L"-f lavfi -i testsrc=size=320x180:rate=25 -t 120 -pix_fmt yuv420p", media.File(L"Fahrt.mp4")));
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    const std::wstring languageFile = staged.Folder() + L"\\Language\\Deutsch.lng";
    const std::map<std::wstring, std::wstring> mainWords = ReadLanguageSections(languageFile, {L"MainDlg"});
    const std::map<std::wstring, std::wstring> words =
        ReadLanguageSections(languageFile, {L"Common", L"PopupProfile", L"ExportFileWnd", L"DeviceWnd", L"AdvsetCofWnd",
                                            L"FaceBookUploadWnd", L"YoutebeUploadWnd"});
    for (const wchar_t* word :
         {L"My Video", L"Advanced", L"Share", L"Devices", L"Formats", L"Create", L"Create the video and upload it"})
        ASSERT_TRUE(words.count(word)) << testing::PrintToString(std::wstring(word));

    // A production needs the encoders, the silent track and the media reader beside the program.
    ASSERT_TRUE(StageProgramFiles(L"encoder", staged.Folder()));
    for (const wchar_t* file : {L"silence.mp3", L"MediaInfo.dll"})
        ASSERT_TRUE(CopyFileW((testsupport::ProgramFolder() + file).c_str(),
                              (WithBackslash(staged.Folder()) + file).c_str(), FALSE))
            << testing::PrintToString(std::wstring(file));
    const std::map<std::wstring, std::wstring> progressWords =
        ReadLanguageSections(languageFile, {L"Common", L"TotalProgressDlg"});

    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    Sleep(1500);
    // The export dialog opens only for a storyboard that holds something.
    ClickCaption(main, L"Add Media");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", media.File(L"Strand.jpg")));
    Sleep(1500);
    // A long clip keeps the run going until the session cancels it: a picture alone is made
    // before the cancel comes.
    ClickCaption(main, L"Add Media");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Select Files", media.File(L"Fahrt.mp4")));
    Sleep(1500);

    // A profile picked in the dialog is the one it opens on next time, in any language.
    const std::wstring kept = PickTheProfileEachReadingEndsOn(run, main);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(kept.empty());

    SExportOpening english;
    ReadExportDialog(run, main, L"Create Video", L"Advanced", L"Share", L"Devices", L"Formats",
                     L"Create the video and upload it", L"Select Files", L"export-english", english);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(english.device.size(), 10u);
    ASSERT_GT(english.share.size(), 8u);
    EXPECT_EQ(kept, english.profile) << "the dialog opens on the profile picked in it";

    ChooseLanguage(main, L"More", 0);
    SExportOpening german;
    ReadExportDialog(run, main, mainWords.at(L"Create Video"), words.at(L"Advanced"), words.at(L"Share"),
                     words.at(L"Devices"), words.at(L"Formats"), words.at(L"Create the video and upload it"),
                     words.at(L"Select Files"), L"export-german", german);
    ASSERT_FALSE(HasFatalFailure());
    ExpectGerman(english.device, german.device, words, "device page");
    ExpectGerman(english.quality, german.quality, words, "device page, last quality");
    ExpectGerman(english.advanced, german.advanced, words, "advanced page");
    ExpectGerman(english.share, german.share, words, "share page");
    ExpectGerman(english.shareOwnFile, german.shareOwnFile, words, "share page, own file");
    ExpectGerman(english.devices, german.devices, words, "device profile");
    CheckGermanProduction(run, main, mainWords.at(L"Create Video"), words.at(L"Create"),
                          words.at(L"The video name cannot contain any of these characters: \\ / : * ? \" < > |"),
                          progressWords);
    ASSERT_FALSE(HasFatalFailure());
    CheckGermanUpload(run, main, mainWords.at(L"Create Video"), words, progressWords, media.File(L"Strand.jpg"));
    ASSERT_FALSE(HasFatalFailure());

    ChooseLanguage(main, mainWords.at(L"More").c_str(), 1);
    SExportOpening again;
    ReadExportDialog(run, main, L"Create Video", L"Advanced", L"Share", L"Devices", L"Formats",
                     L"Create the video and upload it", L"Select Files", L"export-english-again", again);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(kept, again.profile) << "the profile picked stays through both language switches";
    ExpectSame(english.device, again.device, "device page");
    ExpectSame(english.quality, again.quality, "device page, last quality");
    ExpectSame(english.advanced, again.advanced, "advanced page");
    ExpectSame(english.share, again.share, "share page");
    ExpectSame(english.shareOwnFile, again.shareOwnFile, "share page, own file");
    ExpectSame(english.devices, again.devices, "device profile");
    run.Kill();
}

} // namespace
