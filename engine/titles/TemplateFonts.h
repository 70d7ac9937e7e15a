// Template fonts: registered with the system under their family names, and loaded into this
// process as well, so that a title can use a template font in the run that registered it.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

inline constexpr wchar_t kSystemFontsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Where the family names go: the system's font list, or another key (tests).
struct SFontRegistryTarget {
    HKEY root = HKEY_LOCAL_MACHINE;
    std::wstring subKey = kSystemFontsKey;
};

// Every ".ttf" and ".otf" file of the folder: loaded for this process, and its family entered in
// the registry (value = family name, data = the file's full path) unless the family is there
// already and still points to a file. Needs GDI+ running (the family name is read with it).
void RegisterFonts(const std::wstring& folder, const SFontRegistryTarget& target = {});
// The same for a title folder; a path of more than 259 characters registers nothing.
bool RegisterFontsOfFolder(const std::wstring& folder, const SFontRegistryTarget& target = {});

// True when a ".ttf" or ".otf" file of the folder is no sound font (see IsSoundFontFile); a debug
// line names it. Such a title folder is not loaded: its fonts never reach the system.
bool HoldsBrokenFont(const std::wstring& folder);

// The family name of the first family in a font file (neutral language), or empty; a file that is
// no sound font is not handed to the system at all.
std::wstring ReadFontFamilyName(const std::wstring& fontFile);

// The template font files this process has loaded, by family name (compared case-insensitively).
class CTemplateFontTable {
public:
    static CTemplateFontTable& Instance();

    // False when the file was loaded already.
    bool Add(const std::wstring& family, const std::wstring& file);
    std::vector<std::wstring> FilesOf(const std::wstring& family) const;

private:
    CTemplateFontTable() = default;
    struct SEntry {
        std::wstring family;
        std::wstring file;
    };
    mutable std::mutex m_lock;
    std::vector<SEntry> m_entries;
};
