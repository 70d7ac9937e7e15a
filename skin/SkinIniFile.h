// The skin file reader: sections read whole, values by key. The file is parsed once and kept
// until it changes (its size or last write time), so every call sees the file as it is now, as
// with the profile functions, without reading it again.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ProfileIni.h"

class CSkinIniFile {
public:
    explicit CSkinIniFile(std::wstring path) : m_path(std::move(path)) {}

    static constexpr size_t kSectionBufferCharacters = 16384;
    static constexpr size_t kValueBufferCharacters = 4096;

    // The lines of the section, each "key=value" as the profile functions return it, in file
    // order, as many as fit a 16384-character section buffer. True when there is at least one.
    bool ReadSection(const std::wstring& section, std::vector<std::wstring>& lines) const;
    // The rest of the first line that starts with key + "=" (case-sensitive, not trimmed).
    static std::wstring GetSectionValue(const std::vector<std::wstring>& lines, const std::wstring& key,
                                        const std::wstring& defaultText);
    // A value matched as the profile functions match keys, cut to 4095 characters.
    std::wstring GetString(const std::wstring& section, const std::wstring& key, const std::wstring& defaultText) const;
    // The value as a decimal number (sign allowed, reading stops at the first non-digit); the
    // default when the key is missing or empty.
    int GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const;

    const std::wstring& GetPath() const { return m_path; }
    // How often the file has been read and parsed, and the steps the last parse took.
    size_t GetParseCount() const { return m_parseCount; }
    size_t GetParseWork() const { return m_parseWork; }

private:
    // The section's lines in the parsed file; null when there is no such section or no file.
    const std::vector<std::wstring>* FindSection(const std::wstring& section) const;
    void Refresh() const;

    std::wstring m_path;
    mutable bool m_loaded = false;
    mutable FILETIME m_written{};
    mutable ULONGLONG m_size = 0;
    mutable std::vector<nsWin::SProfileIniSection> m_sections;
    mutable std::unordered_map<std::wstring, size_t> m_index; // section key -> index in m_sections
    mutable size_t m_parseCount = 0;
    mutable size_t m_parseWork = 0;
};
