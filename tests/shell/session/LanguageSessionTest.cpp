// The real program switched from English to German and back through its More menu: every text
// the main window shows follows the language.
#include <gtest/gtest.h>

#include <set>

#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionSupport.h"

namespace {

using namespace sessiontest;

// Texts that are no words of the interface: the product name, the play time, the profile's name.
bool IsNoWord(const std::wstring& text)
{
    return text == L"Vostrel" || text.find(L"00:00:00") != std::wstring::npos || text.find(L"(1080p)") != std::wstring::npos;
}

// The n-th item of the More menu's language list (Deutsch first: the files are read by name).
void ChooseLanguage(HWND main, const wchar_t* moreCaption, int position)
{
    HWND more = FindByText(main, moreCaption);
    ASSERT_NE(nullptr, more) << "no button reads " << testing::PrintToString(std::wstring(moreCaption));
    SetForegroundWindow(main);
    programtest::ClickAt(CentreOf(more));
    ASSERT_NE(nullptr, WaitForMenu(5000)) << "the More menu did not open";
    PressKey(VK_UP);    // the last item, "Language"
    PressKey(VK_RIGHT); // into its list, on the first language
    for (int i = 0; i < position; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    Sleep(2500);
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
        staged.Folder() + L"\\Language\\Deutsch.lng",
        {L"MainDlg", L"BrowseFileWnd", L"ListWnd", L"PreViewWnd", L"TitleView", L"EffectView", L"Common"});

    ChooseLanguage(main, L"More", 0);
    const std::map<HWND, std::wstring> afterGerman = ByWindow(VisibleTexts(main));
    std::vector<std::wstring> untranslated;
    for (const SWindowText& each : english) {
        auto now = afterGerman.find(each.window);
        ASSERT_NE(afterGerman.end(), now) << "the window that read \"" << testing::PrintToString(each.text)
                                          << "\" is gone";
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

} // namespace
