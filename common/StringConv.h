// Conversions between UTF-16 and narrow text (UTF-8 or the ANSI code page).
#pragma once

#include <string>
#include <string_view>

namespace nsWin {

std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
std::wstring AnsiToWide(std::string_view text);

// Copies into a fixed buffer of `capacity` units, always terminated, cut when too long.
void CopyBounded(wchar_t* target, size_t capacity, std::wstring_view text);
void CopyBounded(char* target, size_t capacity, std::string_view text);

} // namespace nsWin
