// printf-style formatting into a std::wstring; wide arguments use %ls.
#pragma once

#include <cstdarg>
#include <cwchar>
#include <string>

namespace nsWin {

inline std::wstring FormatV(const wchar_t* format, va_list arguments)
{
    std::wstring text(256, L'\0');
    for (;;) {
        va_list copy;
        va_copy(copy, arguments);
        const int written = vswprintf(text.data(), text.size(), format, copy);
        va_end(copy);
        if (written >= 0 && static_cast<size_t>(written) < text.size()) {
            text.resize(written);
            return text;
        }
        if (text.size() > (1u << 20))
            return std::wstring();
        text.resize(text.size() * 2);
    }
}

inline std::wstring Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace nsWin
