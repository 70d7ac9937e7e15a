// Runs the settings code of Setkeeper on one settings file, as a separate process would:
//   settings_probe set <file> <name> <text>
//   settings_probe setint <file> <name> <number>
//   settings_probe get <file> <name> <output file>     (writes the text, UTF-8)
//   settings_probe getint <file> <name> <output file>  (writes the number, default -12345)
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "modules/Setkeeper/AppSettings.h"
#include "modules/Setkeeper/TextFile.h"

namespace {

class CNoActions final : public IUserActions {
public:
    bool Open(const std::wstring&) override { return false; }
    void Tell(const std::wstring&, const std::wstring&) override {}
};

} // namespace

int main()
{
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv || count != 5)
        return 2;
    const std::wstring command = argv[1];
    CSettingsStore store(argv[2], ProductDebugOutput());
    CLanguageManager language(L"", store, ProductDebugOutput());
    CNoActions actions;
    CAppSettings settings(store, language, actions, L"");
    int result = 1;
    if (command == L"set")
        result = settings.SetString(argv[3], argv[4], 0) == S_OK ? 0 : 1;
    else if (command == L"setint")
        result = settings.SetInt(argv[3], _wtoi(argv[4]), 0) == S_OK ? 0 : 1;
    else if (command == L"get") {
        wchar_t value[260] = {};
        settings.GetString(argv[3], value, 260, 0);
        result = WriteUtf8TextFile(argv[4], value) == ERROR_SUCCESS ? 0 : 1;
    } else if (command == L"getint") {
        result =
            WriteUtf8TextFile(argv[4], std::to_wstring(settings.GetInt(argv[3], -12345, 1))) == ERROR_SUCCESS ? 0 : 1;
    }
    LocalFree(argv);
    return result;
}
