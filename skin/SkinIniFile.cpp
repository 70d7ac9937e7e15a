// The skin file reader.
#include "skin/SkinIniFile.h"

#include "skin/IniText.h"

#include <windows.h>

#include <climits>

bool CSkinIniFile::ReadSectionLines(const std::wstring& section, std::vector<std::wstring>& lines) const
{
    lines.clear();
    std::wstring text;
    if (!nsSkin::ReadIniFileText(m_path, text))
        return false;
    const std::wstring wanted = nsSkin::TrimIniBlanks(section);
    for (auto& found : nsSkin::ParseIniText(text)) {
        if (_wcsicmp(found.name.c_str(), wanted.c_str()) == 0) {
            lines = std::move(found.lines);
            return true;
        }
    }
    return false;
}

bool CSkinIniFile::ReadSection(const std::wstring& section, std::vector<std::wstring>& lines) const
{
    std::vector<std::wstring> all;
    ReadSectionLines(section, all);
    lines.clear();
    // Each line takes its length plus a terminator; the list ends with one more terminator.
    size_t used = 1;
    for (auto& line : all) {
        if (used + line.size() + 1 > kSectionBufferCharacters)
            break;
        used += line.size() + 1;
        lines.push_back(std::move(line));
    }
    return !lines.empty();
}

std::wstring CSkinIniFile::GetSectionValue(const std::vector<std::wstring>& lines, const std::wstring& key,
                                           const std::wstring& defaultText)
{
    const std::wstring prefix = key + L"=";
    for (const auto& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line.substr(prefix.size());
    return defaultText;
}

std::wstring CSkinIniFile::GetString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultText) const
{
    std::vector<std::wstring> lines;
    std::wstring value;
    if (!ReadSectionLines(section, lines) || !nsSkin::FindIniValue(lines, key, value))
        value = defaultText;
    if (value.size() > kValueBufferCharacters - 1)
        value.resize(kValueBufferCharacters - 1);
    return value;
}

int CSkinIniFile::GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const
{
    std::vector<std::wstring> lines;
    std::wstring value;
    if (!ReadSectionLines(section, lines) || !nsSkin::FindIniValue(lines, key, value) || value.empty())
        return defaultValue;
    size_t at = 0;
    bool negative = false;
    if (value[at] == L'-' || value[at] == L'+')
        negative = value[at++] == L'-';
    long long number = 0;
    while (at < value.size() && value[at] >= L'0' && value[at] <= L'9') {
        number = number * 10 + (value[at++] - L'0');
        if (number > static_cast<long long>(UINT_MAX))
            number = UINT_MAX;
    }
    // The profile function returns the number modulo 2^32, as an unsigned value.
    const auto bits = static_cast<unsigned int>(negative ? -number : number);
    return static_cast<int>(bits);
}
