// Case-insensitive comparison of names that folds ASCII letters only. It does not depend on the
// C library's locale, which the input history switches for the whole process.
#pragma once

#include <string>
#include <string_view>

namespace nsWin {

constexpr wchar_t FoldAsciiCase(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Negative, zero or positive like wcscmp, on the folded texts.
int CompareNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
// Null counts as the empty text.
int CompareNoCase(const wchar_t* a, const wchar_t* b);
bool EqualsNoCase(const wchar_t* a, const wchar_t* b);

// The text with its ASCII letters folded, as a key of names that ignore case.
inline std::wstring FoldedAsciiCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = FoldAsciiCase(c);
    return text;
}

} // namespace nsWin
