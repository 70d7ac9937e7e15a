// One reader for the byte-order marks of text files (XML, skin and INI files, settings, language
// and profile files): UTF-16 in either byte order and UTF-8 are known by their marks; what bytes
// without a mark are depends on the file's kind.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace nsWin {

enum class ETextBytes {
    // No mark: UTF-8. Invalid UTF-8 and UTF-16 of an odd length are refused (XML, settings).
    Utf8,
    // No mark: the ANSI code page. Nothing is refused, as the profile functions read hand-written
    // files: bad UTF-8 after a mark becomes U+FFFD, an odd last UTF-16 byte is dropped.
    AnsiCodePage,
};

// The text without its byte-order mark. False with a short reason when the bytes are refused.
bool DecodeTextBytes(std::string_view bytes, ETextBytes kind, std::wstring& text, std::wstring& problem);

enum class EFileBytesRead { Ok, Missing, Unreadable, TooLarge };

// The whole file, when it holds at most `largest` bytes. `error` gets the Win32 error of a failed open.
EFileBytesRead ReadFileBytes(const std::wstring& path, size_t largest, std::string& bytes, DWORD* error = nullptr);

} // namespace nsWin
