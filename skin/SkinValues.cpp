// Skin value syntax.
#include "skin/SkinValues.h"

#include "common/Helpers.h"
#include "skin/SkinIniFile.h"

#include <climits>
#include <cwctype>

namespace nsSkin {

int ReadSkinNumber(const std::wstring& token)
{
    size_t at = 0;
    while (at < token.size() && std::iswspace(token[at]))
        ++at;
    bool negative = false;
    if (at < token.size() && (token[at] == L'-' || token[at] == L'+'))
        negative = token[at++] == L'-';
    long long value = 0;
    while (at < token.size() && token[at] >= L'0' && token[at] <= L'9') {
        value = value * 10 + (token[at++] - L'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

RECT ReadSkinRect(std::wstring& value)
{
    const int x = ReadSkinNumber(ReadSkinToken(value));
    const int y = ReadSkinNumber(ReadSkinToken(value));
    const int w = ReadSkinNumber(ReadSkinToken(value));
    const int h = ReadSkinNumber(ReadSkinToken(value));
    return RECT{x, y, x + w, y + h};
}

COLORREF ReadSkinColor(std::wstring& value)
{
    const int red = ReadSkinNumber(ReadSkinToken(value)) & 0xFF;
    const int green = ReadSkinNumber(ReadSkinToken(value)) & 0xFF;
    const int blue = ReadSkinNumber(ReadSkinToken(value)) & 0xFF;
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

int ParseSkinInt(const std::wstring& token)
{
    size_t at = 0;
    bool negative = false;
    if (at < token.size() && token[at] == L'-') {
        negative = true;
        ++at;
    }
    unsigned int base = 10;
    if (at + 1 < token.size() && token[at] == L'0' && (token[at + 1] == L'x' || token[at + 1] == L'X')) {
        base = 16;
        at += 2;
    } else if (at < token.size() && token[at] == L'0') {
        base = 8;
        ++at;
    }
    unsigned int value = 0; // wraps like the original arithmetic instead of overflowing
    for (; at < token.size(); ++at) {
        const wchar_t c = token[at];
        unsigned int digit;
        if (base == 16 && (c < L'0' || c > L'9'))
            digit = static_cast<unsigned int>(std::towlower(c)) - 87u;
        else
            digit = static_cast<unsigned int>(c) - L'0';
        value = value * base + digit;
    }
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

std::wstring GetSkinFolder(const std::wstring& skinFilePath)
{
    wchar_t full[MAX_PATH] = {};
    wchar_t* filePart = nullptr;
    const DWORD length = GetFullPathNameW(skinFilePath.c_str(), MAX_PATH, full, &filePart);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    std::wstring folder = full;
    if (filePart)
        folder.resize(static_cast<size_t>(filePart - full));
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder + L"\\";
}

std::wstring SkinEntryKey(int number)
{
    return std::to_wstring(number);
}

void WalkSkinEntriesUntilGap(const std::vector<std::wstring>& lines, const SkinEntryVisitor& visit)
{
    for (int number = 1;; ++number) {
        std::wstring value = CSkinIniFile::GetSectionValue(lines, SkinEntryKey(number), L"");
        if (value.empty())
            return;
        visit(number, std::move(value));
    }
}

void WalkSkinEntriesOverLineCount(const std::vector<std::wstring>& lines, const SkinEntryVisitor& visit)
{
    const int count = static_cast<int>(lines.size());
    for (int number = 1; number <= count; ++number) {
        std::wstring value = CSkinIniFile::GetSectionValue(lines, SkinEntryKey(number), L"");
        if (!value.empty())
            visit(number, std::move(value));
    }
}

} // namespace nsSkin
