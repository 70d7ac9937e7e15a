// What the settings tests share: a settings module over files of a scratch folder, with the
// desktop actions and the debug output recorded.
#pragma once

#include <string>
#include <vector>

#include "modules/Setkeeper/AppSettings.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace settingstest {

class CRecordingActions final : public IUserActions {
public:
    bool Open(const std::wstring& target) override
    {
        opened.push_back(target);
        return openSucceeds;
    }
    void Tell(const std::wstring& caption, const std::wstring& text) override { told.push_back(caption + L"|" + text); }

    bool openSucceeds = true;
    std::vector<std::wstring> opened;
    std::vector<std::wstring> told;
};

// The shipped language files of the program folder.
inline std::wstring ShippedLanguageFolder()
{
    return testsupport::ProgramFolder() + L"Language\\";
}

struct SSettingsBench {
    explicit SSettingsBench(const wchar_t* name, std::wstring languageFolder = ShippedLanguageFolder())
        : folder(name), store(folder.File(L"user\\Settings.ini"), output),
          language(std::move(languageFolder), store, output), settings(store, language, actions, folder.Path())
    {
    }

    testsupport::ScratchFolder folder;
    moduletest::CRecordingOutput output;
    CRecordingActions actions;
    CSettingsStore store;
    CLanguageManager language;
    CAppSettings settings;
};

} // namespace settingstest
