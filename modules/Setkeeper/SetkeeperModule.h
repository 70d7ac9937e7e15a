// The settings and language module: its object answers IAppSettings and ILanguageManager.
#pragma once

#include <string>

#include "modules/Setkeeper/AppSettings.h"
#include "modules/Setkeeper/LanguageManager.h"
#include "modulekit/FeatureModule.h"

struct SSetkeeperPlaces {
    std::wstring settingsFile;   // the user's settings file
    std::wstring languageFolder; // the "*.lng" files
    std::wstring programFolder;  // with a trailing backslash: the help file and "ExecuteFolder"

    // The user's roaming application data ("Vostrel\Settings.ini") and the folders beside this library.
    static SSetkeeperPlaces ForProduct();
};

class CSetkeeperModule final : public CFeatureModule {
public:
    CSetkeeperModule(const SSetkeeperPlaces& places, IUserActions& actions, IDebugOutput& debug);

    // Takes the product's name, help file and update address from the version-information module.
    HRESULT Init() override;

    IAppSettings& Settings() { return m_settings; }
    ILanguageManager& Language() { return m_language; }

protected:
    HRESULT QueryFeature(REFIID iid, void** object) override;

private:
    CSettingsStore m_store;
    CLanguageManager m_language;
    CAppSettings m_settings;
};
