// Registering and loading the fonts of template folders.
#include "engine/titles/TemplateFonts.h"

#include <objidl.h>

#include <gdiplus.h>
#include <shlwapi.h>

#include <cwchar>

#include "common/CaseFold.h"
#include "common/FileSystem.h"
#include "common/Handle.h"
#include "common/Path.h"
#include "engine/titles/FontFileCheck.h"

namespace {

// Closes a registry key at scope end.
class CRegistryKey {
public:
    // The key stays null when it cannot be opened for both reading and writing, as under
    // HKEY_LOCAL_MACHINE without administrator rights; RegisterFonts then still loads the fonts
    // for this process.
    CRegistryKey(HKEY root, const std::wstring& subKey)
    {
        if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~CRegistryKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

bool IsFontFile(const std::wstring& name)
{
    const std::wstring extension = nsWin::ExtensionOf(name);
    return nsWin::EqualsNoCase(extension, L"ttf") || nsWin::EqualsNoCase(extension, L"otf");
}

// The string data of a value; nullopt-like false when the value does not exist.
bool QueryString(HKEY key, const std::wstring& name, std::wstring& data)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    // The first call gave only the size. One more zeroed character ends the text even when the
    // stored data has no terminator: 10 bytes give a buffer of 6 characters.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS)
        return false;
    data.assign(buffer.c_str());
    // Data of another type reads as empty, yet the value counts as present, so RegisterFamily
    // leaves it alone.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        data.clear();
    return true;
}

void SetString(HKEY key, const std::wstring& name, const std::wstring& data)
{
    // The size is in bytes and includes the terminator: a path of 20 characters is written as 42
    // bytes.
    const LONG result = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) {
        wchar_t code[32];
        swprintf(code, 32, L"%d\n", static_cast<int>(result));
        OutputDebugStringW((name + L" RegQueryValueEx Error " + code).c_str());
    }
}

// Of several files of one family the first one entered stays, because its path still exists when
// the next one comes. An entry without "template\Title" in its data, such as a plain "arial.ttf",
// is never replaced.
void RegisterFamily(HKEY key, const std::wstring& family, const std::wstring& file)
{
    std::wstring existing;
    if (!QueryString(key, family, existing)) {
        SetString(key, family, file);
        return;
    }
    // A font of a title folder that has since been removed gives way to the new file.
    if (StrStrIW(existing.c_str(), L"template\\Title") && !nsWin::IsExistingFile(existing))
        SetString(key, family, file);
}

// Makes the file usable by GDI in this process; GDI+ finds it through the font table.
void LoadForThisProcess(const std::wstring& family, const std::wstring& file)
{
    // Add is false for a file already in the table, so GDI gets the file once however often its
    // folder is registered. FR_PRIVATE keeps the font to this process and drops it when the
    // process ends.
    if (CTemplateFontTable::Instance().Add(family, file))
        AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
}

} // namespace

std::wstring ReadFontFamilyName(const std::wstring& fontFile)
{
    if (!IsSoundFontFile(fontFile))
        return {};
    Gdiplus::PrivateFontCollection collection;
    // A failure here or below gives an empty name, on which RegisterFonts skips the file and goes
    // on with the next.
    if (collection.AddFontFile(fontFile.c_str()) != Gdiplus::Ok || collection.GetFamilyCount() < 1)
        return {};
    Gdiplus::FontFamily family;
    INT found = 0;
    if (collection.GetFamilies(1, &family, &found) != Gdiplus::Ok || found < 1)
        return {};
    wchar_t name[LF_FACESIZE] = {};
    if (family.GetFamilyName(name, LANG_NEUTRAL) != Gdiplus::Ok)
        return {};
    return name;
}

void RegisterFonts(const std::wstring& folder, const SFontRegistryTarget& target)
{
    const CRegistryKey key(target.root, target.subKey);
    WIN32_FIND_DATAW entry{};
    nsWin::CFindHandle find(FindFirstFileW(nsWin::JoinPath(folder, L"*").c_str(), &entry));
    if (!find.IsValid())
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsFontFile(name))
            continue;
        const std::wstring file = nsWin::JoinPath(folder, name);
        const std::wstring family = ReadFontFamilyName(file);
        if (family.empty())
            continue;
        LoadForThisProcess(family, file);
        if (key.Get())
            RegisterFamily(key.Get(), family, file);
    } while (FindNextFileW(find.Get(), &entry));
}

// Stops at the first font file that fails. A folder that cannot be listed or has no font files
// gives false, so false does not mean that fonts exist. It has to be asked before
// RegisterFontsOfFolder, because RegisterFonts by itself skips a bad file and loads the others.
bool HoldsBrokenFont(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry{};
    nsWin::CFindHandle find(FindFirstFileW(nsWin::JoinPath(folder, L"*").c_str(), &entry));
    if (!find.IsValid())
        return false;
    do {
        const std::wstring name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsFontFile(name))
            continue;
        const std::wstring file = nsWin::JoinPath(folder, name);
        if (!IsSoundFontFile(file)) {
            OutputDebugStringW((L"Broken font file " + file + L"\n").c_str());
            return true;
        }
    } while (FindNextFileW(find.Get(), &entry));
    return false;
}

// True says only that the path was accepted, not that a font was found or registered.
bool RegisterFontsOfFolder(const std::wstring& folder, const SFontRegistryTarget& target)
{
    if (folder.empty() || folder.size() > MAX_PATH - 1)
        return false;
    RegisterFonts(folder, target);
    return true;
}

CTemplateFontTable& CTemplateFontTable::Instance()
{
    static CTemplateFontTable table;
    return table;
}

// One lock spans the search and the insertion, so two threads adding the same file cannot both get
// true. Only the path is compared, so a family may have several files, such as a regular and a
// bold one.
bool CTemplateFontTable::Add(const std::wstring& family, const std::wstring& file)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    for (const SEntry& entry : m_entries)
        if (nsWin::EqualsNoCase(entry.file, file))
            return false;
    m_entries.push_back(SEntry{family, file});
    return true;
}

// Gives a copy in loading order, which the caller can use after the lock is released.
std::vector<std::wstring> CTemplateFontTable::FilesOf(const std::wstring& family) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::wstring> files;
    for (const SEntry& entry : m_entries)
        if (nsWin::EqualsNoCase(entry.family, family))
            files.push_back(entry.file);
    return files;
}
