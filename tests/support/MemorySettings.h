// A settings store kept in a map, for tests of whatever reads and writes the program's settings.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "interfaces/AppSettings.h"

namespace testsupport {

// Keeps settings as wide text in a public map that tests can fill or inspect directly. Numbers are
// stored as text too, so SetInt and GetString, or SetString and GetInt, work on the same entry.
// The last argument of the getters and setters is ignored.
class CMemorySettings final : public IAppSettings {
public:
    std::map<std::wstring, std::wstring> values;

    int GetInt(const wchar_t* name, int defaultValue, int) override
    {
        auto found = values.find(name);
        // The default is for a missing name; stored text that is not a number reads as 0.
        return found == values.end() ? defaultValue : _wtoi(found->second.c_str());
    }
    HRESULT SetInt(const wchar_t* name, int value, int) override
    {
        values[name] = std::to_wstring(value);
        return S_OK;
    }
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int) override
    {
        auto found = values.find(name);
        const std::wstring text = found == values.end() ? L"" : found->second;
        // Copies at most capacity - 1 characters and ends the text with a zero.
        lstrcpynW(buffer, text.c_str(), capacity);
        return found == values.end() ? S_FALSE : S_OK;
    }
    HRESULT SetString(const wchar_t* name, const wchar_t* value, int) override
    {
        // A null value is stored as empty text, which GetString then reports as found.
        values[name] = value ? value : L"";
        return S_OK;
    }
    HRESULT GetStringA(const char*, char* buffer, int capacity, int) override
    {
        if (capacity > 0)
            buffer[0] = 0;
        return S_FALSE;
    }
    HRESULT ShowHelp() override { return S_OK; }
    HRESULT CheckForUpdates() override { return S_OK; }
};

} // namespace testsupport
