// Settings and a command executive for the views' tests: settings kept in a map, commands recorded.
#pragma once

#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace thumbtest {

class CMapSettings : public IAppSettings {
public:
    std::map<std::wstring, std::wstring> values;
    int GetInt(const wchar_t* name, int defaultValue, int) override
    {
        auto it = values.find(name);
        return it == values.end() ? defaultValue : _wtoi(it->second.c_str());
    }
    HRESULT SetInt(const wchar_t* name, int value, int) override
    {
        values[name] = std::to_wstring(value);
        return S_OK;
    }
    HRESULT GetString(const wchar_t* name, wchar_t* buffer, int capacity, int) override
    {
        auto it = values.find(name);
        const std::wstring text = it == values.end() ? L"" : it->second;
        lstrcpynW(buffer, text.c_str(), capacity);
        return it == values.end() ? S_FALSE : S_OK;
    }
    HRESULT SetString(const wchar_t* name, const wchar_t* value, int) override
    {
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

} // namespace thumbtest
