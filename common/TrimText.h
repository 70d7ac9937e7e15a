// Trimming by a caller's idea of a blank: the INI rules, the markup reader and the token readers
// each count different characters as blanks.
#pragma once

#include <string>

namespace nsWin {

template <typename IsBlank>
std::wstring TrimmedWhere(const std::wstring& text, IsBlank isBlank)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace nsWin
