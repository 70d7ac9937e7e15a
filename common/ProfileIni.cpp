// INI text read by the Windows profile rules: decoding, sections and key lookup.
#include "common/ProfileIni.h"

#include <windows.h>

#include "common/TextDecode.h"
#include "common/TrimText.h"

#include <unordered_set>

namespace nsWin {

bool IsIniBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

std::wstring TrimIniBlanks(const std::wstring& text)
{
    return TrimmedWhere(text, IsIniBlank);
}

bool ReadIniFileText(const std::wstring& path, std::wstring& text)
{
    text.clear();
    std::string bytes;
    std::wstring problem;
    return nsWin::ReadFileBytes(path, 64u << 20, bytes) == nsWin::EFileBytesRead::Ok && // a skin file is small
           nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::AnsiCodePage, text, problem);
}

std::wstring ProfileIniSectionKey(const std::wstring& name)
{
    std::wstring key = name;
    if (!key.empty())
        CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

std::vector<SProfileIniSection> ParseProfileIniText(const std::wstring& text, size_t* work)
{
    std::vector<SProfileIniSection> sections;
    std::unordered_set<std::wstring> seen;
    size_t lookups = 0;
    bool collecting = false; // false before the first section and inside a repeated one
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(L"\r\n", at);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = TrimIniBlanks(text.substr(at, end - at));
        at = end;
        if (at < text.size())
            at += (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') ? 2 : 1;
        if (line.empty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            const size_t close = line.find(L']');
            std::wstring name =
                TrimIniBlanks(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            ++lookups;
            collecting = seen.insert(ProfileIniSectionKey(name)).second;
            if (collecting)
                sections.push_back(SProfileIniSection{std::move(name), {}});
            continue;
        }
        if (collecting)
            sections.back().lines.push_back(line);
    }
    if (work)
        *work = text.size() + lookups;
    return sections;
}

bool FindIniValue(const std::vector<std::wstring>& lines, const std::wstring& key, std::wstring& value)
{
    const std::wstring wanted = TrimIniBlanks(key);
    for (const auto& line : lines) {
        const size_t equals = line.find(L'=');
        const std::wstring name = TrimIniBlanks(line.substr(0, equals));
        if (_wcsicmp(name.c_str(), wanted.c_str()) != 0)
            continue;
        value = equals == std::wstring::npos ? std::wstring() : TrimIniBlanks(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return true;
    }
    return false;
}

} // namespace nsWin
