// Settings, a command executive and a language for the views' tests: settings kept in a map,
// commands recorded, one word translated.
#pragma once

#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/LanguageManager.h"
#include "tests/support/MemorySettings.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace thumbtest {

using CMapSettings = testsupport::CMemorySettings;

// Records every command with the folder text of word 4 (as "ShowThumbnail" carries it).
class CRecordingExecutive : public ICommandExecutive {
public:
    std::vector<std::pair<std::wstring, std::wstring>> executed;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    int IsEnabled(const wchar_t*) override { return 1; }
    INT_PTR GetValue(const wchar_t*, int) override { return -1; }
    HRESULT Execute(const wchar_t* name, int, SCommandParam* param) override
    {
        const wchar_t* folder = param ? reinterpret_cast<const wchar_t*>(param->words[4]) : nullptr;
        executed.emplace_back(name, folder ? folder : L"");
        return S_OK;
    }
    HRESULT Reserved(const wchar_t*, int, void*) override { return E_NOTIMPL; }
    std::wstring& GetText(std::wstring& out, const wchar_t*) override { return out; }
    void SetEnabled(const wchar_t*, int, BOOL) override {}
    BOOL SetValue(const wchar_t*, int, BOOL) override { return FALSE; }
    BOOL SetText(const wchar_t*, const wchar_t*, BOOL) override { return FALSE; }
    int FindIndex(const wchar_t*) override { return -1; }
};

// A language whose one word, once German, has its German translation; in `section` only, when
// one is given.
class COneWordLanguage final : public ILanguageManager {
public:
    COneWordLanguage(std::wstring english, std::wstring translation, std::wstring section = L"")
        : m_english(std::move(english)), m_german(std::move(translation)), m_section(std::move(section))
    {
    }
    bool german = false;
    HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
    HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity) override
    {
        const bool inSection = m_section.empty() || (section && lstrcmpiW(section, m_section.c_str()) == 0);
        if (!german || m_english != text || !inSection)
            return S_FALSE;
        lstrcpynW(text, m_german.c_str(), capacity);
        return S_OK;
    }
    HRESULT SetLanguage(LCID) override { return S_OK; }
    HRESULT GetLanguageFile(wchar_t*, LCID, int) override { return E_NOTIMPL; }
    HRESULT GetLanguages(LCID*, int*) override { return E_NOTIMPL; }
    HRESULT GetCurrentLanguage(LCID*, int) override { return E_NOTIMPL; }

private:
    std::wstring m_english;
    std::wstring m_german;
    std::wstring m_section;
};

} // namespace thumbtest
