// Translation of windows and texts from the language files, and the choice of the interface language.
// Served by the settings module's object (ID_SetkeeperModule).
#pragma once

#include <windows.h>

inline constexpr GUID IID_ILanguageManager = {
    0x2FB6C7F2, 0x10E0, 0x4A59, {0x9E, 0x40, 0x4A, 0xEE, 0xDC, 0xD1, 0x48, 0x6E}};

// Sections are window names (compared ignoring ASCII case); a text not found in its section is
// looked up in the section "Common". A null section means "Common" alone.
struct ILanguageManager {
    static constexpr int kSmallestTextBuffer = 128;

    // The window's text and the texts of all its child windows.
    virtual HRESULT TranslateWindow(HWND window, const wchar_t* section) = 0;
    // Replaces the text in place when its translation fits in capacity characters with the
    // terminator; otherwise the text stays as it was (S_FALSE). Callers whose buffer is larger than
    // the smallest one should say so.
    virtual HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity = kSmallestTextBuffer) = 0;
    // E_INVALIDARG for a language without a language file. The choice is kept in the settings.
    virtual HRESULT SetLanguage(LCID language) = 0;
    // The full path of the language's file; an empty text and E_INVALIDARG for an unknown language.
    virtual HRESULT GetLanguageFile(wchar_t* path, LCID language, int capacity = MAX_PATH) = 0;
    // languages has room for *count entries; *count becomes the number written.
    virtual HRESULT GetLanguages(LCID* languages, int* count) = 0;
    // 0 when there is no language file at all.
    virtual HRESULT GetCurrentLanguage(LCID* language, int reserved) = 0;

protected:
    ~ILanguageManager() = default;
};
