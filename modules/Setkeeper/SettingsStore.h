// The user's settings file: named texts in the section [Settings], read once on first use and
// written through on every change. A file that cannot be read as settings is set aside as
// "<name>.bad", reported on the debug output, and the program goes on with defaults.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Handle.h"
#include "modulekit/DebugOutput.h"

class CSettingsStore {
public:
    CSettingsStore(std::wstring path, IDebugOutput& debug);
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // Names are compared ignoring ASCII case.
    std::optional<std::wstring> Get(const std::wstring& name);
    // E_INVALIDARG for an empty name; the Win32 error when the file cannot be written (the value
    // is kept for this run all the same).
    HRESULT Set(const std::wstring& name, const std::wstring& value);

    const std::wstring& Path() const { return m_path; }
    IDebugOutput& Debug() { return m_debug; }

private:
    struct SSetting {
        std::wstring name;
        std::wstring value;
    };

    // The setting of a name, or null; counts one lookup.
    SSetting* FindSetting(const std::wstring& name);
    SSetting& AddSetting(const std::wstring& name, const std::wstring& value);
    void EnsureLoaded();
    void Load();
    void SetAside(const std::wstring& reason);
    std::wstring Serialize() const;

    const std::wstring m_path;
    IDebugOutput& m_debug;
    nsWin::CCriticalSection m_lock;
    bool m_loaded = false;
    std::vector<SSetting> m_settings;                  // in the order they are written
    std::unordered_map<std::wstring, size_t> m_byName; // folded name -> index in m_settings
    size_t m_lookups = 0;

public:
    // Name lookups made so far (each costs the same however many settings there are).
    size_t GetLookupCount() const { return m_lookups; }
};
