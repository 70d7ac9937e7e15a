// The interface language: the language files "*.lng" of one folder, the chosen language (kept as
// the setting "InterfaceLanguage"), and translation of texts and windows.
#pragma once

#include <string>
#include <vector>

#include "common/Handle.h"
#include "interfaces/LanguageManager.h"
#include "modules/Setkeeper/LanguageFile.h"
#include "modules/Setkeeper/SettingsStore.h"

class CLanguageManager final : public ILanguageManager {
public:
    static constexpr wchar_t kLanguageSetting[] = L"InterfaceLanguage";
    static constexpr LCID kEnglish = 1033;

    CLanguageManager(std::wstring folder, CSettingsStore& settings, IDebugOutput& debug);
    CLanguageManager(const CLanguageManager&) = delete;
    CLanguageManager& operator=(const CLanguageManager&) = delete;

    HRESULT TranslateWindow(HWND window, const wchar_t* section) override;
    HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity = kSmallestTextBuffer) override;
    HRESULT SetLanguage(LCID language) override;
    HRESULT GetLanguageFile(wchar_t* path, LCID language, int capacity = MAX_PATH) override;
    HRESULT GetLanguages(LCID* languages, int* count) override;
    HRESULT GetCurrentLanguage(LCID* language, int reserved) override;

    // A translated copy; the text itself when there is no translation.
    std::wstring Translate(const std::wstring& text, const wchar_t* section);
    // The guide the current language's file names; empty when it names none.
    std::wstring CurrentGuide();

private:
    void EnsureLoaded();
    void LoadFolder();
    LCID ChooseStartLanguage();
    const SLanguageFile* FileOf(LCID language) const;

    const std::wstring m_folder;
    CSettingsStore& m_settings;
    IDebugOutput& m_debug;
    nsWin::CCriticalSection m_lock;
    bool m_loaded = false;
    std::vector<SLanguageFile> m_files;
    LCID m_current = 0;
};
