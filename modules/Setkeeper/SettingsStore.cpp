// The user's settings file.
#include "modules/Setkeeper/SettingsStore.h"

#include <utility>

#include "common/CaseFold.h"
#include "modules/Setkeeper/IniText.h"
#include "modules/Setkeeper/TextFile.h"

namespace {

constexpr wchar_t kSection[] = L"Settings";
constexpr wchar_t kHeader[] = L"; Vostrel settings, written by the program. Backslashes are doubled.\r\n";

} // namespace

CSettingsStore::CSettingsStore(std::wstring path, IDebugOutput& debug) : m_path(std::move(path)), m_debug(debug) {}

std::optional<std::wstring> CSettingsStore::Get(const std::wstring& name)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    if (const SSetting* setting = FindSetting(name))
        return setting->value;
    return std::nullopt;
}

CSettingsStore::SSetting* CSettingsStore::FindSetting(const std::wstring& name)
{
    ++m_lookups;
    const auto found = m_byName.find(nsWin::FoldedAsciiCase(name));
    return found == m_byName.end() ? nullptr : &m_settings[found->second];
}

CSettingsStore::SSetting& CSettingsStore::AddSetting(const std::wstring& name, const std::wstring& value)
{
    m_byName.emplace(nsWin::FoldedAsciiCase(name), m_settings.size());
    m_settings.push_back({name, value});
    return m_settings.back();
}

HRESULT CSettingsStore::Set(const std::wstring& name, const std::wstring& value)
{
    if (name.empty())
        return E_INVALIDARG;
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    if (SSetting* setting = FindSetting(name)) {
        if (setting->value == value)
            return S_OK;
        setting->value = value;
    } else {
        AddSetting(name, value);
    }

    const DWORD error = WriteUtf8TextFile(m_path, Serialize());
    if (error == ERROR_SUCCESS)
        return S_OK;
    const std::wstring line = L"Setkeeper: cannot write the settings file \"" + m_path + L"\" (error " +
                              std::to_wstring(error) + L"); the change lasts until the program ends.\n";
    m_debug.Write(line.c_str());
    return HRESULT_FROM_WIN32(error);
}

void CSettingsStore::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void CSettingsStore::Load()
{
    std::wstring text;
    switch (ReadUtf8TextFile(m_path, text)) {
    case ETextFileRead::Missing:
        return; // the first run: every setting has its default
    case ETextFileRead::Unreadable: {
        const std::wstring line = L"Setkeeper: cannot read the settings file \"" + m_path + L"\"; defaults are used.\n";
        m_debug.Write(line.c_str());
        return;
    }
    case ETextFileRead::NotText:
        SetAside(L"it is not UTF-8 text");
        return;
    case ETextFileRead::Ok:
        break;
    }

    const SIniParse parse = ParseIniText(text);
    if (!parse.ok) {
        SetAside(L"line " + std::to_wstring(parse.errorLine) + L": " + parse.problem);
        return;
    }
    for (const SIniSection& section : parse.sections) {
        if (!nsWin::EqualsNoCase(section.name, kSection))
            continue; // a later version's section: not ours to read
        for (const SIniEntry& entry : section.entries) {
            if (SSetting* setting = FindSetting(entry.key))
                setting->value = entry.value; // the last of two lines wins, as it would be written
            else
                AddSetting(entry.key, entry.value);
        }
    }
}

void CSettingsStore::SetAside(const std::wstring& reason)
{
    const std::wstring aside = m_path + L".bad";
    const bool moved = MoveFileExW(m_path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    std::wstring line =
        L"Setkeeper: the settings file \"" + m_path + L"\" is malformed (" + reason + L"); defaults are used";
    line += moved ? L" and the file was kept as \"" + aside + L"\".\n" : L".\n";
    m_debug.Write(line.c_str());
    m_settings.clear();
    m_byName.clear();
}

std::wstring CSettingsStore::Serialize() const
{
    std::wstring text = kHeader;
    text += L"[";
    text += kSection;
    text += L"]\r\n";
    for (const SSetting& setting : m_settings) {
        text += EscapeIniKey(setting.name);
        text += L"=";
        text += EscapeIniValue(setting.value);
        text += L"\r\n";
    }
    return text;
}
