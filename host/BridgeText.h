// Text helpers of the bridges. Winelib compiles with a 16-bit wchar_t while the host's C and C++
// libraries use a 32-bit one, so no std::wstring here: UTF-8 for host text, std::u16string for
// Windows text, char32_t for the host's wide strings.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bridge {

std::string ToUtf8(const WCHAR* text);
std::u16string ToUtf16(const std::string& utf8);
inline const WCHAR* AsWide(const std::u16string& text)
{
    return reinterpret_cast<const WCHAR*>(text.c_str());
}

// UTF-16 to the host's 32-bit wide strings and back (surrogate pairs joined and split).
std::u32string Utf16ToUtf32(const WCHAR* text);
std::u16string Utf32ToUtf16(const char32_t* text);

// The arguments of a Windows command line after the program name, split by the rules of the
// Windows C runtime: blanks separate, quotes group, 2n backslashes before a quote give n and the
// quote toggles, 2n+1 give n and a literal quote, "" inside quotes gives a quote.
std::vector<std::string> SplitWindowsArguments(const std::string& commandLine);

} // namespace bridge
