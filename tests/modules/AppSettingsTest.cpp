// IAppSettings: typed reads with defaults, the program's default settings, and the help and update actions.
#include <gtest/gtest.h>

#include "modules/Setkeeper/UserActions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/modules/SettingsTestSupport.h"
#include "tests/support/Waits.h"

namespace {

using settingstest::SSettingsBench;

// Each value is read back through GetInt with a default that differs from it, so a read that fell
// back to the default would show.
TEST(AppSettingsTest, IntegersReadBackAsStoredAndMissingOnesGiveTheDefault)
{
    SSettingsBench bench(L"ints");
    IAppSettings& settings = bench.settings;
    EXPECT_EQ(7, settings.GetInt(L"LastSelectedProfileID", 7, 1));
    EXPECT_EQ(S_OK, settings.SetInt(L"LastSelectedProfileID", 501, 0));
    // The name is written in another case than when it was stored: names are compared without
    // regard to case.
    EXPECT_EQ(501, settings.GetInt(L"lastselectedprofileid", 7, 1));
    EXPECT_EQ(S_OK, settings.SetInt(L"NextSkp", -3, 0));
    EXPECT_EQ(-3, settings.GetInt(L"NextSkp", 0, 1));
    // Without a name a write is refused, while a read still answers with the default.
    EXPECT_EQ(E_INVALIDARG, settings.SetInt(nullptr, 1, 0));
    EXPECT_EQ(9, settings.GetInt(nullptr, 9, 1));
    // A missing setting or name is no cause for a line on the debug output; a stored text that is
    // no number is, as NotANumberTest shows.
    EXPECT_TRUE(bench.output.lines.empty());
}

// One stored text that GetInt must not take for a number.
struct SNotANumber {
    const wchar_t* stored;
};

class NotANumberTest : public testing::TestWithParam<SNotANumber> {};

// The text is stored through SetString, which takes anything; only the integer read judges it,
// giving the default 3 and one line.
TEST_P(NotANumberTest, GivesTheDefaultAndAClearLine)
{
    SSettingsBench bench(L"nan");
    ASSERT_EQ(S_OK, bench.settings.SetString(L"LastThumbnail", GetParam().stored, 0));
    EXPECT_EQ(3, bench.settings.GetInt(L"LastThumbnail", 3, 1));
    ASSERT_EQ(1u, bench.output.lines.size());
    // A find result of 0 means that the line begins with this text; what follows is left open.
    EXPECT_EQ(0u, bench.output.lines[0].find(L"Setkeeper: the setting \"LastThumbnail\" holds"));
}

// "12abc" must fail although it begins with digits, "1.5" although its first part is a number, and
// "99999999999" because it lies above 2147483647, the largest int.
INSTANTIATE_TEST_SUITE_P(Texts, NotANumberTest,
                         testing::Values(SNotANumber{L"abc"}, SNotANumber{L"12abc"}, SNotANumber{L""},
                                         SNotANumber{L"99999999999"}, SNotANumber{L"1.5"}));

TEST(AppSettingsTest, TextsFillTheBufferAndMissingOnesGiveAnEmptyText)
{
    SSettingsBench bench(L"texts");
    IAppSettings& settings = bench.settings;
    wchar_t buffer[260];
    // The filling shows that a missing setting writes an empty text into the buffer instead of
    // leaving it as it was.
    wmemset(buffer, L'#', 260);
    EXPECT_EQ(S_FALSE, settings.GetString(L"LastFolder", buffer, 260, 0));
    EXPECT_STREQ(L"", buffer);

    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it: unsplit, \x00DF and "e" would be read as one character number.
    ASSERT_EQ(S_OK, settings.SetString(L"LastFolder",
                                       L"C:\\Bilder\\Gr\x00FC\x00DF"
                                       "e",
                                       0));
    EXPECT_EQ(S_OK, settings.GetString(L"LastFolder", buffer, 260, 0));
    EXPECT_STREQ(L"C:\\Bilder\\Gr\x00FC\x00DF"
                 "e",
                 buffer);

    // Five places hold four characters and the final zero, so "C:\B" is what remains; S_FALSE
    // reports the cut.
    wchar_t small[5];
    EXPECT_EQ(S_FALSE, settings.GetString(L"LastFolder", small, 5, 0)) << "cut to the buffer";
    EXPECT_STREQ(L"C:\\B", small);
    // The two null arguments give different codes: a missing buffer for a read is E_POINTER, a
    // missing text for a write is E_INVALIDARG.
    EXPECT_EQ(E_POINTER, settings.GetString(L"LastFolder", nullptr, 260, 0));
    EXPECT_EQ(E_INVALIDARG, settings.SetString(L"LastFolder", nullptr, 0));
}

TEST(AppSettingsTest, TheEightBitReadUsesTheSameSetting)
{
    SSettingsBench bench(L"narrow");
    // Written through the wide call and read through the narrow one, so both must reach the same
    // stored value.
    ASSERT_EQ(S_OK, bench.settings.SetString(L"CurrentSkinPath", L"C:\\Prog\\Skins\\Default\\", 0));
    char buffer[260] = {};
    EXPECT_EQ(S_OK, bench.settings.GetStringA("CurrentSkinPath", buffer, 260, 0));
    EXPECT_STREQ("C:\\Prog\\Skins\\Default\\", buffer);
    // "SkinPath" is only the tail of the stored name and must not match it. The buffer still holds
    // the path from the read before, so the empty text proves that it was overwritten.
    EXPECT_EQ(S_FALSE, bench.settings.GetStringA("SkinPath", buffer, 260, 0));
    EXPECT_STREQ("", buffer);
}

TEST(AppSettingsTest, TheProgramsOwnSettingsHaveDefaultsUntilWritten)
{
    SSettingsBench bench(L"defaults");
    // The three texts are the program's name, its help file and its update address, as the help
    // and update tests use them.
    bench.settings.SetProductTexts({L"Vostrel Test", L"Guide.txt", L""});
    wchar_t buffer[260] = {};
    bench.settings.GetString(L"AppName", buffer, 260, 0);
    EXPECT_STREQ(L"Vostrel Test", buffer);
    bench.settings.GetString(L"AppDataPath", buffer, 260, 0);
    EXPECT_EQ(bench.folder.File(L"user"), buffer) << "the settings' own folder, without a final backslash";
    bench.settings.GetString(L"ExecuteFolder", buffer, 260, 0);
    // The scratch folder's path ends with a backslash and the setting's value does not, so the
    // last character is cut before comparing.
    EXPECT_EQ(bench.folder.Path().substr(0, bench.folder.Path().size() - 1), buffer);

    // Once written, the stored value wins over the product's text.
    ASSERT_EQ(S_OK, bench.settings.SetString(L"AppName", L"Mine", 0));
    bench.settings.GetString(L"AppName", buffer, 260, 0);
    EXPECT_STREQ(L"Mine", buffer);
}

// The bench's actions record what would be opened or told, so no program starts here.
TEST(AppSettingsTest, HelpOpensTheHelpFileOfTheProgramFolder)
{
    SSettingsBench bench(L"help");
    ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Guide.txt"), "# Help\n"));
    EXPECT_EQ(S_OK, bench.settings.ShowHelp());
    EXPECT_EQ(std::vector<std::wstring>{bench.folder.File(L"Guide.txt")}, bench.actions.opened);
    EXPECT_TRUE(bench.actions.told.empty());
}

// The shipped language files each name their guide: Help opens the one of the language shown
// now, at once after a switch.
TEST(AppSettingsTest, HelpOpensTheGuideOfTheCurrentLanguage)
{
    SSettingsBench bench(L"guides");
    ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Guide.txt"), "Vostrel - Guide\n"));
    ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Anleitung.txt"), "Vostrel - Anleitung\n"));
    // The first language comes again at the end, so a guide kept from the step before would be
    // noticed in either direction.
    struct SStep {
        LCID language;
        const wchar_t* guide;
    } steps[] = {{1033, L"Guide.txt"}, {1031, L"Anleitung.txt"}, {1033, L"Guide.txt"}};
    for (const SStep& step : steps) {
        ASSERT_EQ(S_OK, bench.language.SetLanguage(step.language));
        // Cleared for each step, since the comparison below expects exactly one opened file.
        bench.actions.opened.clear();
        EXPECT_EQ(S_OK, bench.settings.ShowHelp());
        EXPECT_EQ(std::vector<std::wstring>{bench.folder.File(step.guide)}, bench.actions.opened) << step.language;
    }
    EXPECT_TRUE(bench.actions.told.empty());
}

// A language file names only a text file beside the program; any other name, or a guide that is
// not there, leaves Help with the product's own guide.
TEST(AppSettingsTest, ALanguagesGuideOutsideTheProgramFolderOrMissingGivesTheProductsGuide)
{
    // "Missing.txt" has an acceptable form and is merely not there, so the product's guide opens
    // without a line. The other names are refused for their form: a path, an ending other than
    // .txt, or nothing before the ending.
    struct SCase {
        const char* named;
        bool refused; // said on the debug output
    } cases[] = {{"Missing.txt", false}, {"..\\Guide-de.txt", true},  {"C:\\Guide-de.txt", true},
                 {"Guide-de.exe", true}, {"Help/Guide-de.txt", true}, {".txt", true}};
    for (const SCase& c : cases) {
        // Each case gets its own language folder and bench, so the opened files and output lines
        // counted below belong to that case alone.
        testsupport::ScratchFolder languages(L"guide languages");
        const std::string file = std::string("[Language]\nLCID=1031\nName=Deutsch\nGuide=") + c.named + "\n";
        ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"Deutsch.lng"), file));
        SSettingsBench bench(L"guide named", languages.Path());
        ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Guide.txt"), "Vostrel - Guide\n"));
        // This file does exist, so only its ending can be the reason for refusing it.
        ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Guide-de.exe"), "MZ"));
        ASSERT_EQ(S_OK, bench.language.SetLanguage(1031));
        EXPECT_EQ(S_OK, bench.settings.ShowHelp()) << c.named;
        EXPECT_EQ(std::vector<std::wstring>{bench.folder.File(L"Guide.txt")}, bench.actions.opened) << c.named;
        EXPECT_EQ(c.refused ? 1u : 0u, bench.output.lines.size()) << c.named;
    }
}

// Two failures one after the other: first the file is missing and no opening is tried, then it
// exists but the opening fails. Each gives a failure code and one message of its own.
TEST(AppSettingsTest, HelpWithoutItsFileOrWithoutAProgramForItSaysSo)
{
    SSettingsBench bench(L"nohelp");
    EXPECT_TRUE(FAILED(bench.settings.ShowHelp()));
    EXPECT_TRUE(bench.actions.opened.empty());
    ASSERT_EQ(1u, bench.actions.told.size());
    // The recorded message has the title before the bar and the text after it; the text ends with
    // the full path that was looked for.
    EXPECT_EQ(L"Vostrel|The help file is missing.\n\n" + bench.folder.File(L"Guide.txt"), bench.actions.told[0]);

    // The file appears between two calls on the same settings, so ShowHelp has to look for it anew
    // each time.
    ASSERT_TRUE(testsupport::WriteBytes(bench.folder.File(L"Guide.txt"), "# Help\n"));
    bench.actions.openSucceeds = false;
    EXPECT_TRUE(FAILED(bench.settings.ShowHelp()));
    ASSERT_EQ(2u, bench.actions.told.size());
    EXPECT_EQ(0u, bench.actions.told[1].find(L"Vostrel|No program is set up to open the help file."));
}

// The desktop opens the guide, a text file, even where no program is set up for text files (a
// fresh Wine prefix has none): a Notepad window shows it.
BOOL CALLBACK FindWindowNamed(HWND window, LPARAM found)
{
    // The pair carries the part of the title to look for in, and the window found out. The
    // comparison minds upper and lower case.
    auto* search = reinterpret_cast<std::pair<std::wstring, HWND>*>(found);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wstring(title).find(search->first) != std::wstring::npos) {
        search->second = window;
        // FALSE ends EnumWindows, so the first visible match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// Uses the real desktop actions instead of the recording ones, so a program really starts and its
// window has to be closed again.
TEST(AppSettingsTest, TheDesktopOpensATextGuideInNotepadWhenNothingElseDoes)
{
    testsupport::ScratchFolder folder(L"guide");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"Guide-opened.txt"), "Vostrel - Guide\r\n"));
    CDesktopUserActions desktop;
    ASSERT_TRUE(desktop.Open(folder.File(L"Guide-opened.txt")));
    std::pair<std::wstring, HWND> search{L"Guide-opened", nullptr};
    // The window belongs to another process and may appear only after Open has returned, so the
    // search is repeated until it succeeds or the time runs out.
    testsupport::WaitUntil(
        [&] {
            EnumWindows(FindWindowNamed, reinterpret_cast<LPARAM>(&search));
            return search.second != nullptr;
        },
        testsupport::kPatientWaitMs, 50);
    ASSERT_NE(nullptr, search.second) << "a window shows the guide";
    PostMessageW(search.second, WM_CLOSE, 0, 0);
    // A file that does not exist must give FALSE rather than a window.
    EXPECT_FALSE(desktop.Open(folder.File(L"missing.kvz")));
}

// Asks each visible guide window to close and notes it. It returns TRUE so that the enumeration
// reaches every window; one that is still open on the next pass is asked and noted again, which
// does not disturb the check that all are gone.
BOOL CALLBACK CloseIfAGuide(HWND window, LPARAM closed)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && (wcsstr(title, L"Guide.txt") || wcsstr(title, L"Anleitung.txt"))) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        reinterpret_cast<std::vector<HWND>*>(closed)->push_back(window);
    }
    return TRUE;
}

// Closes guide windows in its destructor, so they go at the end of a step even when a failed
// ASSERT leaves the test early.
class CGuideWindowsCloser {
public:
    // Declaring the deleted copy constructor takes away the implicit default one, so it is asked
    // for here.
    CGuideWindowsCloser() = default;
    CGuideWindowsCloser(const CGuideWindowsCloser&) = delete;
    CGuideWindowsCloser& operator=(const CGuideWindowsCloser&) = delete;
    ~CGuideWindowsCloser()
    {
        std::vector<HWND> closed;
        testsupport::WaitUntil(
            [&] {
                EnumWindows(CloseIfAGuide, reinterpret_cast<LPARAM>(&closed));
                // WM_CLOSE is only posted, so the wait lasts until every noted window is really
                // gone. With none noted the condition holds at once.
                return std::none_of(closed.begin(), closed.end(),
                                    [](HWND window) { return IsWindow(window) != FALSE; });
            },
            testsupport::kPatientWaitMs, 100);
    }
};

// The program folder's guides as the user gets them: Help in German shows the German guide in a
// window, with its umlauts, and after the switch back the English one.
TEST(AppSettingsTest, HelpShowsTheShippedGuideOfTheLanguageInAWindow)
{
    // The parts are put together by hand here because the bench records instead of opening. The
    // settings file lies in a scratch folder, while the language files and guides are those that
    // ship.
    testsupport::ScratchFolder user(L"guide user");
    moduletest::CRecordingOutput output;
    CSettingsStore store(user.File(L"Settings.ini"), output);
    CLanguageManager language(settingstest::ShippedLanguageFolder(), store, output);
    CDesktopUserActions desktop;
    CAppSettings settings(store, language, desktop, testsupport::ProgramFolder());
    // The German word is split after its first escape because "b" is a hex digit and would be read
    // as part of it.
    struct SStep {
        LCID language;
        const wchar_t* title;     // part of the window's title
        const wchar_t* beginning; // of the text it shows
        const wchar_t* word;      // a word of the guide's
    } steps[] = {{1031, L"Anleitung", L"Vostrel - Anleitung",
                  L"\x00DC"
                  "berg\x00E4nge"},
                 {1033, L"Guide", L"Vostrel - Guide", L"Transitions"}};
    for (const SStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "language " << step.language);
        // Whichever guide a step opened is closed at its end, even a wrong one: the window's
        // program holds the test's output open while it runs.
        const CGuideWindowsCloser closer;
        ASSERT_EQ(S_OK, language.SetLanguage(step.language));
        ASSERT_EQ(S_OK, settings.ShowHelp());
        std::pair<std::wstring, HWND> search{step.title, nullptr};
        testsupport::WaitUntil(
            [&] {
                // Reset before each pass, so that a window found earlier is not taken for a result
                // of this one.
                search.second = nullptr;
                EnumWindows(FindWindowNamed, reinterpret_cast<LPARAM>(&search));
                return search.second != nullptr;
            },
            testsupport::kPatientWaitMs, 50);
        ASSERT_NE(nullptr, search.second) << "a window shows the guide";
        // The text is read from the window's direct child of class Edit, where Notepad keeps it.
        const HWND edit = FindWindowExW(search.second, nullptr, L"Edit", nullptr);
        ASSERT_NE(nullptr, edit);
        std::wstring text(20000, L'\0');
        DWORD_PTR length = 0;
        // The window belongs to another process, so the call has a time limit and gives up if that
        // process hangs. WM_GETTEXT counts the final zero, so at most 19999 characters arrive. If
        // the call fails, length stays 0, the text becomes empty and the checks below fail.
        SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                            testsupport::kPatientWaitMs, &length);
        text.resize(length);
        EXPECT_EQ(0u, text.find(step.beginning)) << "the guide's first line";
        // The umlauts of the German word come out right only if the guide is read in the encoding
        // it was written in.
        EXPECT_NE(std::wstring::npos, text.find(step.word)) << "read in its own characters";
    }
}

// The same settings object is given new product texts between the calls, so CheckForUpdates must
// look at the address each time. No source gives S_FALSE and a message, a text that is no https
// address gives E_INVALIDARG, and an https address is opened.
TEST(AppSettingsTest, UpdatesSayThatNoSourceIsConfiguredAndOpenOnlyHttpsAddresses)
{
    SSettingsBench bench(L"updates");
    EXPECT_EQ(S_FALSE, bench.settings.CheckForUpdates());
    EXPECT_EQ(std::vector<std::wstring>{L"Vostrel|No update source is configured for this copy of the program."},
              bench.actions.told);

    bench.settings.SetProductTexts({L"Vostrel", L"Guide.txt", L"calc.exe"});
    EXPECT_EQ(E_INVALIDARG, bench.settings.CheckForUpdates());
    EXPECT_TRUE(bench.actions.opened.empty()) << "a product file must not start programs";

    bench.settings.SetProductTexts({L"Vostrel", L"Guide.txt", L"https://updates.example/vostrel"});
    EXPECT_EQ(S_OK, bench.settings.CheckForUpdates());
    // The list holds this one entry, so neither call before it opened anything.
    EXPECT_EQ(std::vector<std::wstring>{L"https://updates.example/vostrel"}, bench.actions.opened);
}

// The same call as at the start of the updates test, with the language switched to 1031 first: the
// text is the German one, while the title before the bar stays the same.
TEST(AppSettingsTest, ItsMessagesFollowTheInterfaceLanguage)
{
    SSettingsBench bench(L"german");
    ASSERT_EQ(S_OK, bench.language.SetLanguage(1031));
    bench.settings.CheckForUpdates();
    EXPECT_EQ(
        std::vector<std::wstring>{L"Vostrel|F\x00FCr diese Kopie des Programms ist keine Update-Quelle eingerichtet."},
        bench.actions.told);
}

} // namespace
