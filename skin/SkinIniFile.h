// The skin file reader: sections read whole, values by key. It keeps no cache: every call reads
// the file again, as the profile functions do.
#pragma once

#include <string>
#include <vector>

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

private:
    bool ReadSectionLines(const std::wstring& section, std::vector<std::wstring>& lines) const;
    std::wstring m_path;
};
