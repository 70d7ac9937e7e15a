// Reads an INI file the way the Windows profile functions see it, so that a file reads the same on
// Windows and under Wine (whose profile functions trim and reorder lines differently).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nsWin {

struct SProfileIniSection {
    std::wstring name;
    // The section's lines in file order, leading and trailing blanks removed, comments left out.
    std::vector<std::wstring> lines;
};

// The text of a file written by hand: UTF-16 (either byte order) or UTF-8 when it starts with a
// byte-order mark, otherwise the ANSI code page. Empty when the file cannot be read.
bool ReadIniFileText(const std::wstring& path, std::wstring& text);

// Sections in file order. Lines before the first section are ignored; a section whose name was
// seen before adds nothing (the profile functions only ever find the first one). `work`, when
// given, receives the steps taken (characters read and section names looked up).
std::vector<SProfileIniSection> ParseProfileIniText(const std::wstring& text, size_t* work = nullptr);

// The name a section is looked up by: names match ignoring case.
std::wstring ProfileIniSectionKey(const std::wstring& name);

// The value of `key` in the lines as the profile functions give it: the first line whose part
// before "=" equals the key, ignoring case and blanks; the value trimmed of blanks and stripped of
// one pair of matching single or double quotes. False when no line has the key.
bool FindIniValue(const std::vector<std::wstring>& lines, const std::wstring& key, std::wstring& value);

bool IsIniBlank(wchar_t c);
std::wstring TrimIniBlanks(const std::wstring& text);

} // namespace nsWin
