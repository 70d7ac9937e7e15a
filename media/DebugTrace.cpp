#include "media/DebugTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

void DebugTrace(const wchar_t* format, ...)
{
    if (!format)
        return;
    wchar_t text[1024] = {};
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vswprintf(text, 1024, format, arguments);
    va_end(arguments);
    // Longer output is cut, never left without its terminator.
    if (written < 0 || written >= 1024)
        text[1023] = L'\0';
    OutputDebugStringW(text);
}
