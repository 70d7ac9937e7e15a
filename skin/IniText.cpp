// INI text: decoding, sections and key lookup.
#include "skin/IniText.h"

#include <windows.h>


namespace nsSkin {

bool IsIniBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f'; }

std::wstring TrimIniBlanks(const std::wstring& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsIniBlank(text[first]))
        ++first;
    while (last > first && IsIniBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool ReadIniFileText(const std::wstring& path, std::wstring& text)
{
    text.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (64LL << 20); // a skin file is small
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                               read == bytes.size());
    }
    CloseHandle(file);
    if (!ok)
        return false;
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool bigEndian = byte(0) == 0xFE;
        text.reserve(bytes.size() / 2);
        for (size_t at = 2; at + 1 < bytes.size(); at += 2)
            text.push_back(static_cast<wchar_t>(bigEndian ? (byte(at) << 8) | byte(at + 1) : byte(at) | (byte(at + 1) << 8)));
        return true;
    }
    UINT codePage = CP_ACP;
    size_t start = 0;
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        codePage = CP_UTF8;
        start = 3;
    }
    const int length = static_cast<int>(bytes.size() - start);
    if (length == 0)
        return true;
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data() + start, length, nullptr, 0);
    text.resize(static_cast<size_t>(needed));
    MultiByteToWideChar(codePage, 0, bytes.data() + start, length, text.data(), needed);
    return true;
}

std::vector<SIniSection> ParseIniText(const std::wstring& text)
{
    std::vector<SIniSection> sections;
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
            const std::wstring name =
                TrimIniBlanks(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            collecting = true;
            for (const auto& section : sections)
                if (_wcsicmp(section.name.c_str(), name.c_str()) == 0)
                    collecting = false;
            if (collecting)
                sections.push_back(SIniSection{name, {}});
            continue;
        }
        if (collecting)
            sections.back().lines.push_back(line);
    }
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

} // namespace nsSkin
