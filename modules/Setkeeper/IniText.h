// The sectioned "key=value" text of the settings and language files. Both are UTF-8. Escapes, which
// the writer always uses and people may use: \\ \n \r \t \= \s (a blank kept at either end) and
// \; \[ \# (at the start of a key); any other backslash stands for itself, so that hand-written
// paths read as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SIniEntry {
    std::wstring key;
    std::wstring value;
    int line = 0; // 1-based line of the file
};

struct SIniSection {
    std::wstring name;
    std::vector<SIniEntry> entries;
};

struct SIniParse {
    bool ok = false;
    int errorLine = 0; // 1-based line of the first problem
    std::wstring problem;
    std::vector<SIniSection> sections;
};

// Blank lines and lines starting with ';' or '#' are skipped. Every other line is a "[section]"
// or a key, an unescaped '=' and a value (both trimmed); an entry before the first section is a problem.
SIniParse ParseIniText(std::wstring_view text);

std::wstring EscapeIniKey(std::wstring_view key);
std::wstring EscapeIniValue(std::wstring_view value);
std::wstring UnescapeIniText(std::wstring_view text);
