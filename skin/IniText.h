// Reads an INI file the way the Windows profile functions see it, so that the skin reads the
// same on Windows and under Wine (whose profile functions trim and reorder lines differently).
#pragma once

#include <string>
#include <vector>

namespace nsSkin {

struct SIniSection {
    std::wstring name;
    // The section's lines in file order, leading and trailing blanks removed, comments left out.
    std::vector<std::wstring> lines;
};

// The text of a file written by hand: UTF-16 (either byte order) or UTF-8 when it starts with a
// byte-order mark, otherwise the ANSI code page. Empty when the file cannot be read.
bool ReadIniFileText(const std::wstring& path, std::wstring& text);

// Sections in file order. Lines before the first section are ignored; a section whose name was
// seen before adds nothing (the profile functions only ever find the first one).
std::vector<SIniSection> ParseIniText(const std::wstring& text);

// The value of `key` in the lines as the profile functions give it: the first line whose part
// before "=" equals the key, ignoring case and blanks; the value trimmed of blanks and stripped of
// one pair of matching single or double quotes. False when no line has the key.
bool FindIniValue(const std::vector<std::wstring>& lines, const std::wstring& key, std::wstring& value);

bool IsIniBlank(wchar_t c);
std::wstring TrimIniBlanks(const std::wstring& text);

} // namespace nsSkin
