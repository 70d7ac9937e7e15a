// The folder history file, read with the profile rules in one pass.
#include "media/FolderHistoryFile.h"

#include <windows.h>

#include <map>

#include "common/Handle.h"
#include "common/ProfileIni.h"
#include "common/TextDecode.h"

namespace {

// A path part "." or "..": the profile value would name another folder than it spells.
bool HasDotPart(const std::wstring& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of(L"\\/", start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L"." || part == L"..")
            return true;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return false;
}

// The file's text up to kMaxFolderHistoryBytes; a longer file ends at its last whole line there.
bool ReadHistoryText(const std::wstring& path, std::wstring& text)
{
    text.clear();
    nsWin::CHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0)
        return false;
    const bool cut = static_cast<unsigned long long>(size.QuadPart) > kMaxFolderHistoryBytes;
    std::string bytes(cut ? kMaxFolderHistoryBytes : static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()))
        return false;
    std::wstring problem;
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::AnsiCodePage, text, problem))
        return false;
    if (cut)
        text.erase(text.find_last_of(L"\r\n") == std::wstring::npos ? 0 : text.find_last_of(L"\r\n"));
    return true;
}

} // namespace

std::vector<std::wstring> ReadFolderHistory(const std::wstring& iniPath, size_t* work, bool* countGiven)
{
    std::vector<std::wstring> folders;
    std::wstring text;
    if (countGiven)
        *countGiven = false;
    if (!ReadHistoryText(iniPath, text))
        return folders;
    size_t steps = 0;
    const std::vector<nsWin::SProfileIniSection> sections = nsWin::ParseProfileIniText(text, &steps);
    const std::wstring wanted = nsWin::ProfileIniSectionKey(L"ImageList");
    for (const nsWin::SProfileIniSection& section : sections) {
        if (nsWin::ProfileIniSectionKey(section.name) != wanted)
            continue;
        // Every key once, the first line of a key winning as with the profile functions.
        std::map<std::wstring, std::wstring> values;
        for (const std::wstring& line : section.lines) {
            ++steps;
            const size_t equals = line.find(L'=');
            if (equals == std::wstring::npos)
                continue;
            const std::wstring key = nsWin::TrimIniBlanks(line.substr(0, equals));
            std::wstring value;
            if (!values.count(key) && nsWin::FindIniValue({line}, key, value))
                values.emplace(key, value);
        }
        const auto countValue = values.find(L"Count");
        std::wstring countText = countValue != values.end() ? countValue->second : std::wstring();
        for (const auto& [key, value] : values)
            if (countText.empty() && CompareStringOrdinal(key.c_str(), -1, L"count", -1, TRUE) == CSTR_EQUAL)
                countText = value;
        const long long claimed = _wtoi64(countText.c_str());
        if (countGiven)
            *countGiven = claimed > 0;
        const size_t count =
            claimed <= 0
                ? 0
                : static_cast<size_t>(claimed < static_cast<long long>(values.size()) ? claimed : values.size());
        for (size_t k = 1; k <= count && folders.size() < kMaxFolderHistoryRows; ++k) {
            ++steps;
            const auto found = values.find(std::to_wstring(k));
            if (found == values.end())
                continue;
            const std::wstring& path = found->second;
            if (path.empty() || path.size() >= MAX_PATH || path.find(L'\0') != std::wstring::npos || HasDotPart(path))
                continue;
            folders.push_back(path);
        }
        break;
    }
    if (work)
        *work = steps;
    return folders;
}

std::wstring FolderKey(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    std::wstring key = length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
    while (key.size() > 3 && (key.back() == L'\\' || key.back() == L'/'))
        key.pop_back();
    if (!key.empty())
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}
