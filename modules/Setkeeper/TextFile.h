// Whole text files, written as UTF-8: read strictly (UTF-8, or UTF-16 with its byte-order mark; a
// file that is not valid text is reported), and
// written through a temporary file that replaces the old one, so a crash never leaves half a file.
#pragma once

#include <windows.h>

#include <string>

enum class ETextFileRead { Ok, Missing, Unreadable, NotText };

// The text without its byte-order mark. NotText for invalid UTF-8 or a zero character.
ETextFileRead ReadUtf8TextFile(const std::wstring& path, std::wstring& text);
// Creates the folder when needed. Returns the Win32 error, ERROR_SUCCESS when written.
DWORD WriteUtf8TextFile(const std::wstring& path, const std::wstring& text);
