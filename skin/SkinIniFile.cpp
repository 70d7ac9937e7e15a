// The skin file reader.
#include "skin/SkinIniFile.h"

#include <climits>

void CSkinIniFile::Refresh() const
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const bool exists = GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data) &&
                        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (m_loaded && exists && size == m_size && CompareFileTime(&data.ftLastWriteTime, &m_written) == 0)
        return;
    m_loaded = false;
    m_sections.clear();
    m_index.clear();
    std::wstring text;
    if (!exists || !nsWin::ReadIniFileText(m_path, text))
        return;
    m_sections = nsWin::ParseProfileIniText(text, &m_parseWork);
    for (size_t i = 0; i < m_sections.size(); ++i)
        m_index.emplace(nsWin::ProfileIniSectionKey(m_sections[i].name), i);
    m_parseWork += m_sections.size();
    m_written = data.ftLastWriteTime;
    m_size = size;
    m_loaded = true;
    ++m_parseCount;
}

const std::vector<std::wstring>* CSkinIniFile::FindSection(const std::wstring& section) const
{
    Refresh();
    const auto found = m_index.find(nsWin::ProfileIniSectionKey(nsWin::TrimIniBlanks(section)));
    return found == m_index.end() ? nullptr : &m_sections[found->second].lines;
}

bool CSkinIniFile::ReadSection(const std::wstring& section, std::vector<std::wstring>& lines) const
{
    lines.clear();
    const std::vector<std::wstring>* all = FindSection(section);
    if (!all)
        return false;
    // Each line takes its length plus a terminator; the list ends with one more terminator.
    size_t used = 1;
    for (const auto& line : *all) {
        if (used + line.size() + 1 > kSectionBufferCharacters)
            break;
        used += line.size() + 1;
        lines.push_back(line);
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
    const std::vector<std::wstring>* lines = FindSection(section);
    std::wstring value;
    if (!lines || !nsWin::FindIniValue(*lines, key, value))
        value = defaultText;
    if (value.size() > kValueBufferCharacters - 1)
        value.resize(kValueBufferCharacters - 1);
    return value;
}

int CSkinIniFile::GetInt(const std::wstring& section, const std::wstring& key, int defaultValue) const
{
    const std::vector<std::wstring>* lines = FindSection(section);
    std::wstring value;
    if (!lines || !nsWin::FindIniValue(*lines, key, value) || value.empty())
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
