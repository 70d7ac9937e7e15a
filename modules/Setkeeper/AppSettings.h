// IAppSettings over the settings file, with the defaults the program expects for settings it has
// never written, and the help and update actions.
#pragma once

#include <optional>
#include <string>

#include "interfaces/AppSettings.h"
#include "modules/Setkeeper/LanguageManager.h"
#include "modules/Setkeeper/SettingsStore.h"
#include "modules/Setkeeper/UserActions.h"

// What the product file says about the product (filled from the version-information module).
struct SProductTexts {
    std::wstring name = L"Vostrel";
    std::wstring helpFile = L"Guide.txt"; // the user's guide, relative to the program folder
    std::wstring updateAddress;           // empty: no update source
};

class CAppSettings final : public IAppSettings {
public:
    // programFolder with a trailing backslash.
    CAppSettings(CSettingsStore& store, CLanguageManager& language, IUserActions& actions, std::wstring programFolder);
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    void SetProductTexts(SProductTexts texts) { m_product = std::move(texts); }

    int GetInt(const wchar_t* name, int defaultValue, int reserved) override;
    HRESULT SetInt(const wchar_t* name, int value, int reserved) override;
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int reserved) override;
    HRESULT SetString(const wchar_t* name, const wchar_t* value, int reserved) override;
    HRESULT GetStringA(const char* name, char* buffer, int capacity, int reserved) override;
    HRESULT ShowHelp() override;
    HRESULT CheckForUpdates() override;

    // The stored text, else the program's default for that name.
    std::optional<std::wstring> Read(const std::wstring& name);

private:
    std::optional<std::wstring> DefaultFor(const std::wstring& name) const;
    // The path of the current language's guide when it names one that is there, else empty.
    std::wstring LanguageGuide();
    void Tell(const wchar_t* text, const std::wstring& detail);

    CSettingsStore& m_store;
    CLanguageManager& m_language;
    IUserActions& m_actions;
    const std::wstring m_programFolder;
    SProductTexts m_product;
};
