// The More menu (help, updates, languages) and the switch of the interface language.
#include "shell/uimain/UIMainCommands.h"

#include <vector>

#include "common/StringConv.h"

namespace {

// Shows the More menu and carries out the choice made in it. OnBtnMore builds the menu, lets
// BuildLanguageMenu fill the language submenu, and sends the chosen command to help, to the update
// check or to SelectLanguage. A language's command is kLanguageCommandBase plus its LCID, so the
// menu needs no table to find the language again. Switching the language also writes it to the
// configuration files in the program's folder and then reloads the skin and the slide texts.
constexpr int kMaxLanguages = 1024;

// An absolute path of a folder that exists: the language switch writes only there.
bool IsExistingRootedFolder(const std::wstring& folder)
{
    // Three characters are the shortest rooted form, such as "C:\", and the tests below read up to
    // the third one.
    if (folder.size() < 3)
        return false;
    // "C:" followed by a name is refused, because Windows reads it relative to the current folder
    // of that drive.
    const bool drive = folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/');
    const bool share = folder[0] == L'\\' && folder[1] == L'\\';
    if (!drive && !share)
        return false;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WithBackslash(std::wstring folder)
{
    // "D:\App" becomes "D:\App\", while a path that already ends in either kind of slash stays as
    // it is. An empty path stays empty.
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
        folder += L'\\';
    return folder;
}

} // namespace

// Removes the first entry before anything else, so it must be called once, on a new menu that
// holds only the placeholder. A second call would remove a language.
void CUIMainCommands::BuildLanguageMenu(HMENU menu)
{
    if (!menu)
        return;
    ::DeleteMenu(menu, 0, MF_BYPOSITION);
    ILanguageManager* language = m_context.language;
    if (!language)
        return;
    std::vector<LCID> languages(kMaxLanguages);
    // Goes in as the room in the buffer and comes back as the number of languages. The loop checks
    // both limits, so a larger answer cannot read past the buffer.
    int count = kMaxLanguages;
    if (FAILED(language->GetLanguages(languages.data(), &count)))
        return;
    LCID current = 0;
    language->GetCurrentLanguage(&current, 0);
    for (int i = 0; i < count && i < kMaxLanguages; ++i) {
        wchar_t name[512] = {};
        // A language the system has no name for is left out of the menu.
        if (::GetLocaleInfoW(languages[static_cast<size_t>(i)], LOCALE_SLANGUAGE, name, 512) <= 0)
            continue;
        // The system names the languages in its own language; the menu speaks the user's.
        const std::wstring shown = TranslateIn(name, L"MenuBar", 512);
        // LCID 1031 becomes kLanguageCommandBase + 1031, and SelectLanguage subtracts the base
        // again.
        const UINT command = kLanguageCommandBase + languages[static_cast<size_t>(i)];
        ::AppendMenuW(menu, MF_STRING | (languages[static_cast<size_t>(i)] == current ? MF_CHECKED : 0), command,
                      shown.c_str());
    }
}

// Returns 1 when the command named a language, even the current one, and 0 when it is no language
// command or there is no language manager.
int CUIMainCommands::SelectLanguage(UINT command)
{
    // Also keeps the unsigned subtraction below from wrapping round to a huge LCID.
    if (command < kLanguageCommandBase)
        return 0;
    ILanguageManager* language = m_context.language;
    if (!language)
        return 0;
    const LCID chosen = command - kLanguageCommandBase;
    LCID current = 0;
    language->GetCurrentLanguage(&current, 0);
    // The current language needs no work: no file is written and no window is reloaded.
    if (chosen == current)
        return 1;
    language->SetLanguage(chosen);

    const std::wstring folder = StringSetting(L"ExecuteFolder");
    // Without a usable folder only the files are skipped; the language and the windows still
    // change.
    if (IsExistingRootedFolder(folder)) {
        const std::wstring base = WithBackslash(folder);
        const std::wstring number = std::to_wstring(chosen);
        WIN32_FIND_DATAW found{};
        HANDLE search = ::FindFirstFileW((base + L"*.cfg").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // Only the LCID key in the LanguageInfo section is set, as a decimal number; the
                // other settings in the file stay.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    ::WritePrivateProfileStringW(L"LanguageInfo", L"LCID", number.c_str(),
                                                 (base + found.cFileName).c_str());
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
        const std::wstring associations = base + L"FileAssocator.ini";
        // Tested first because writing a profile string would create the file if it were missing.
        if (::GetFileAttributesW(associations.c_str()) != INVALID_FILE_ATTRIBUTES) {
            wchar_t file[MAX_PATH] = {};
            language->GetLanguageFile(file, chosen, MAX_PATH);
            ::WritePrivateProfileStringW(L"Common", L"LanguageFile", file, associations.c_str());
        }
    }

    language->SetLanguage(chosen);
    // The windows are reloaded last, after the language is set and the files are written.
    m_context.windows.main->ReloadMainSkin();
    m_context.windows.slides->ReloadSlideTexts();
    return 1;
}

HRESULT CUIMainCommands::OnBtnMore(const wchar_t*, int, SCommandParam*)
{
    const SCommandWindows& windows = m_context.windows;
    HMENU menu = ::CreatePopupMenu();
    HMENU languages = ::CreatePopupMenu();
    // Either menu may have failed, so the one that was made is destroyed before leaving.
    if (!menu || !languages) {
        if (menu)
            ::DestroyMenu(menu);
        if (languages)
            ::DestroyMenu(languages);
        return E_OUTOFMEMORY;
    }
    // The language list replaces its placeholder.
    ::AppendMenuW(languages, MF_STRING, 0, L"-");
    ::AppendMenuW(menu, MF_STRING, kHelpCommand, TranslateIn(L"Help", L"MenuBar", 260).c_str());
    ::AppendMenuW(menu, MF_STRING, kUpdatesCommand, TranslateIn(L"Check for Updates", L"MenuBar", 260).c_str());
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languages),
                  TranslateIn(L"Language", L"MenuBar", 260).c_str());
    BuildLanguageMenu(languages);

    RECT button{};
    POINT at{};
    // Opens just under the button. Without the button it opens at the main window's client corner,
    // and without that window at the screen's origin.
    if (windows.main->MainControlRect(L"BtnMore", button))
        at = POINT{button.left, button.bottom};
    else if (HWND main = windows.main->MainWindow())
        ::ClientToScreen(main, &at);
    const UINT chosen = windows.choices->TrackMenu(menu, windows.main->MainWindow(), at);
    ::DestroyMenu(menu); // and the language submenu with it

    if (chosen == kHelpCommand) {
        if (m_context.settings)
            m_context.settings->ShowHelp();
    } else if (chosen == kUpdatesCommand) {
        if (m_context.settings)
            m_context.settings->CheckForUpdates();
    } else if (chosen != 0) {
        // Closing the menu without a choice gives 0 and never gets here. SelectLanguage itself
        // turns away numbers below the language base.
        SelectLanguage(chosen);
    }
    return S_OK;
}
