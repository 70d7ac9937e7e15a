// The language files that ship with the program, translation of texts and windows, and the choice
// of the interface language.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include <windows.h>

#include "common/StringConv.h"
#include "modules/Setkeeper/LanguageFile.h"
#include "modules/Setkeeper/TextFile.h"
#include "tests/modules/SettingsTestSupport.h"

namespace {

using settingstest::SSettingsBench;

SLanguageFile ReadShipped(const wchar_t* name)
{
    SLanguageFile file;
    std::wstring text;
    std::wstring problem;
    EXPECT_EQ(ETextFileRead::Ok, ReadUtf8TextFile(settingstest::ShippedLanguageFolder() + name, text));
    EXPECT_TRUE(ParseLanguageFile(text, file, problem)) << nsWin::WideToUtf8(problem);
    return file;
}

TEST(ShippedLanguagesTest, GermanTranslatesEveryTextThatEnglishLists)
{
    const SLanguageFile english = ReadShipped(L"English.lng");
    const SLanguageFile german = ReadShipped(L"Deutsch.lng");
    EXPECT_EQ(1033u, english.language);
    EXPECT_EQ(1031u, german.language);
    size_t texts = 0;
    for (const auto& section : english.sections) {
        for (const auto& [source, translation] : section.texts) {
            ++texts;
            EXPECT_EQ(source, translation) << "English shows its own texts";
            const std::wstring* german_text = german.Find(section.name.c_str(), source);
            ASSERT_NE(nullptr, german_text) << nsWin::WideToUtf8(section.name + L": " + source);
            EXPECT_NE(source, *german_text) << nsWin::WideToUtf8(source);
        }
    }
    EXPECT_GE(texts, 30u);
}

// The names the template pages show: transitions, titles and their groups of the shipped templates.
std::vector<std::wstring> ShippedTemplateNames()
{
    std::vector<std::wstring> names;
    const std::wstring folder = testsupport::ProgramFolder() + L"template\\";
    std::vector<std::wstring> files = {folder + L"Template.xml"};
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"Title\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != L'.')
                files.push_back(folder + L"Title\\" + found.cFileName + L"\\Template.xml");
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    const std::vector<std::pair<std::wstring, std::wstring>> kinds = {
        {L"<Transition ", L" title=\""}, {L"<Title ", L" description=\""}, {L"<Group ", L" description=\""}};
    for (const std::wstring& file : files) {
        std::wstring text;
        EXPECT_EQ(ETextFileRead::Ok, ReadUtf8TextFile(file, text)) << nsWin::WideToUtf8(file);
        for (const auto& [element, attribute] : kinds) {
            for (size_t at = text.find(element); at != std::wstring::npos; at = text.find(element, at + 1)) {
                const size_t end = text.find(L'>', at);
                const size_t value = text.find(attribute, at);
                if (value == std::wstring::npos || value > end)
                    continue;
                const size_t start = value + attribute.size();
                names.push_back(text.substr(start, text.find(L'"', start) - start));
            }
        }
    }
    return names;
}

TEST(ShippedLanguagesTest, GermanNamesEveryShippedTemplateAndGroup)
{
    const SLanguageFile german = ReadShipped(L"Deutsch.lng");
    const std::vector<std::wstring> names = ShippedTemplateNames();
    EXPECT_GE(names.size(), 20u + 7u + 3u);
    for (const std::wstring& name : names) {
        const std::wstring* translated = german.Find(L"Templates", name);
        ASSERT_NE(nullptr, translated) << nsWin::WideToUtf8(name);
        EXPECT_NE(name, *translated) << nsWin::WideToUtf8(name);
    }
}

class LanguageTest : public testing::Test {
protected:
    SSettingsBench bench{L"language"};
    ILanguageManager& language = bench.language;
};

TEST_F(LanguageTest, ListsTheShippedLanguagesAndTheirFiles)
{
    LCID languages[1024] = {};
    int count = 1024;
    ASSERT_EQ(S_OK, language.GetLanguages(languages, &count));
    ASSERT_EQ(2, count);
    EXPECT_EQ(1031u, languages[0]) << "file order: Deutsch.lng, English.lng";
    EXPECT_EQ(1033u, languages[1]);

    wchar_t path[260] = {};
    EXPECT_EQ(S_OK, language.GetLanguageFile(path, 1031));
    EXPECT_EQ(settingstest::ShippedLanguageFolder() + L"Deutsch.lng", path);
    EXPECT_EQ(E_INVALIDARG, language.GetLanguageFile(path, 1036));
    EXPECT_STREQ(L"", path);
}

TEST_F(LanguageTest, TranslatesInTheWindowsSectionThenInCommonAndLeavesUnknownTextsAlone)
{
    ASSERT_EQ(S_OK, language.SetLanguage(1031));
    wchar_t text[128] = L"Items";
    EXPECT_EQ(S_OK, language.TranslateText(text, L"ListWnd"));
    EXPECT_STREQ(L"Elemente", text);

    wcscpy(text, L"Failed!");
    EXPECT_EQ(S_OK, language.TranslateText(text, L"ExportFileWnd")) << "found in [Common]";
    EXPECT_STREQ(L"Fehlgeschlagen!", text);

    wcscpy(text, L"Help");
    EXPECT_EQ(S_OK, language.TranslateText(text, L"menubar")) << "sections ignore case";
    EXPECT_STREQ(L"Hilfe", text);

    wcscpy(text, L"Items");
    EXPECT_EQ(S_FALSE, language.TranslateText(text, L"TitleWnd")) << "only the pane's own section has it";
    EXPECT_STREQ(L"Items", text);

    wcscpy(text, L"No such text");
    EXPECT_EQ(S_FALSE, language.TranslateText(text, L"ListWnd"));
    EXPECT_STREQ(L"No such text", text);
}

TEST_F(LanguageTest, ATranslationThatDoesNotFitLeavesTheTextAsItWas)
{
    ASSERT_EQ(S_OK, language.SetLanguage(1031));
    wchar_t text[16] = L"Failed!";
    EXPECT_EQ(S_FALSE, language.TranslateText(text, nullptr, 15));
    EXPECT_STREQ(L"Failed!", text);
    EXPECT_EQ(S_OK, language.TranslateText(text, nullptr, 16));
    EXPECT_STREQ(L"Fehlgeschlagen!", text);
}

TEST_F(LanguageTest, EnglishKeepsTheTexts)
{
    ASSERT_EQ(S_OK, language.SetLanguage(1033));
    wchar_t text[260] = L"Drag Title";
    language.TranslateText(text, L"TitleWnd", 260);
    EXPECT_STREQ(L"Drag Title", text);
}

TEST_F(LanguageTest, TheChosenLanguageIsKeptInTheSettings)
{
    ASSERT_EQ(S_OK, language.SetLanguage(1031));
    EXPECT_EQ(E_INVALIDARG, language.SetLanguage(1036)) << "no French file";
    LCID current = 0;
    ASSERT_EQ(S_OK, language.GetCurrentLanguage(&current, 0));
    EXPECT_EQ(1031u, current);

    CLanguageManager restarted(settingstest::ShippedLanguageFolder(), bench.store, bench.output);
    ASSERT_EQ(S_OK, restarted.GetCurrentLanguage(&current, 0));
    EXPECT_EQ(1031u, current);
    ASSERT_EQ(S_OK, restarted.SetLanguage(1033));
    CLanguageManager again(settingstest::ShippedLanguageFolder(), bench.store, bench.output);
    ASSERT_EQ(S_OK, again.GetCurrentLanguage(&current, 0));
    EXPECT_EQ(1033u, current);
}

TEST_F(LanguageTest, TranslatesAWindowAndTheWindowsInsideIt)
{
    ASSERT_EQ(S_OK, language.SetLanguage(1031));
    HWND window =
        CreateWindowExW(0, L"STATIC", L"Download", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HWND child =
        CreateWindowExW(0, L"BUTTON", L"Quick Mode", WS_CHILD, 0, 0, 80, 20, window, nullptr, nullptr, nullptr);
    HWND grandchild =
        CreateWindowExW(0, L"STATIC", L"Select Files", WS_CHILD, 0, 0, 80, 20, child, nullptr, nullptr, nullptr);
    HWND untouched =
        CreateWindowExW(0, L"STATIC", L"Unknown text", WS_CHILD, 0, 0, 80, 20, window, nullptr, nullptr, nullptr);

    EXPECT_EQ(S_OK, language.TranslateWindow(window, L"DeviceWnd"));
    wchar_t text[260] = {};
    GetWindowTextW(window, text, 260);
    EXPECT_STREQ(L"Herunterladen", text);
    GetWindowTextW(child, text, 260);
    EXPECT_STREQ(L"Schnellmodus", text);
    GetWindowTextW(grandchild, text, 260);
    EXPECT_STREQ(L"Dateien ausw\x00E4hlen", text);
    GetWindowTextW(untouched, text, 260);
    EXPECT_STREQ(L"Unknown text", text);
    DestroyWindow(window);
    EXPECT_EQ(E_INVALIDARG, language.TranslateWindow(nullptr, L"DeviceWnd"));
}

TEST(LanguageFileTest, ManySectionsAreLookedUpOnceEach)
{
    const int count = 30000;
    std::wstring text = L"[Language]\nLCID=1031\n";
    for (int i = 0; i < count; ++i)
        text += L"[Wnd" + std::to_wstring(i) + L"]\nOK=Gut " + std::to_wstring(i) + L"\n";
    text += L"[wnd5]\nCancel=Abbrechen\n"; // the same window again adds to its section
    SLanguageFile file;
    std::wstring problem;
    ASSERT_TRUE(ParseLanguageFile(text, file, problem)) << nsWin::WideToUtf8(problem);
    EXPECT_EQ(static_cast<size_t>(count), file.sections.size());
    EXPECT_LE(file.sectionLookups, static_cast<size_t>(count) + 1);
    ASSERT_NE(nullptr, file.Find(L"WND29999", L"OK"));
    EXPECT_EQ(L"Gut 29999", *file.Find(L"WND29999", L"OK"));
    ASSERT_NE(nullptr, file.Find(L"Wnd5", L"Cancel"));
    EXPECT_EQ(L"Gut 5", *file.Find(L"Wnd5", L"OK"));
}

TEST(LanguageFileTest, OnlyValidLocaleIdentifiersAreAccepted)
{
    const struct {
        const wchar_t* value;
        LCID language; // 0: refused
    } cases[] = {
        {L"1033", 1033}, {L"0x407", 0x407}, {L"0X0C0A", 0x0C0A}, {L"99999999999", 0}, {L"-1", 0}, {L"4294967295", 0},
        {L"+1033", 0},   {L" 1033", 0},     {L"1033 ", 0},       {L"0x", 0},          {L"0", 0},  {L"0x7FFFFFFF", 0},
        {L"12x", 0},     {L"", 0},          {L"0x1F0409", 0},
    };
    for (const auto& c : cases) {
        LCID read = 0;
        EXPECT_EQ(c.language != 0, ReadLanguageId(c.value, read)) << nsWin::WideToUtf8(c.value);
        if (c.language) {
            EXPECT_EQ(c.language, read);
        }
    }
    SLanguageFile file;
    std::wstring problem;
    EXPECT_FALSE(ParseLanguageFile(L"[Language]\nName=X\n\nLCID=-1\n", file, problem));
    EXPECT_EQ(0u, problem.find(L"line 4: ")) << nsWin::WideToUtf8(problem);
}

TEST(LanguageFolderTest, BadLanguageFilesAreSkippedWithALineAndAnEmptyFolderTranslatesNothing)
{
    testsupport::ScratchFolder languages(L"languages");
    ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"Broken.lng"), "[Language]\nLCID=12x\n"));
    ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"NoId.lng"), "[Common]\nHelp=Aide\n"));
    ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"Binary.lng"), "\xFF\xFE\x00\x01"));
    ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"French.lng"), "[Language]\nLCID=1036\n[Common]\nHelp=Aide\n"));
    ASSERT_TRUE(testsupport::WriteBytes(languages.File(L"Gaulish.lng"), "[Language]\nLCID=0x40C\n[Common]\nHelp=X\n"));
    SSettingsBench bench(L"languagefolder", languages.Path());

    LCID found[8] = {};
    int count = 8;
    ASSERT_EQ(S_OK, bench.language.GetLanguages(found, &count));
    ASSERT_EQ(1, count);
    EXPECT_EQ(1036u, found[0]);
    EXPECT_EQ(4u, bench.output.lines.size()) << "Binary, Broken, Gaulish (the same id again) and NoId";
    for (const std::wstring& line : bench.output.lines)
        EXPECT_EQ(0u, line.find(L"Setkeeper: the language file \""));
    wchar_t text[128] = L"Help";
    EXPECT_EQ(S_OK, bench.language.TranslateText(text, L"MenuBar")) << "the only language is the current one";
    EXPECT_STREQ(L"Aide", text);

    testsupport::ScratchFolder empty(L"nolanguages");
    SSettingsBench none(L"nolanguage", empty.Path());
    LCID current = 99;
    ASSERT_EQ(S_OK, none.language.GetCurrentLanguage(&current, 0));
    EXPECT_EQ(0u, current);
    EXPECT_EQ(S_FALSE, none.language.TranslateText(text, L"MenuBar"));
}

} // namespace
