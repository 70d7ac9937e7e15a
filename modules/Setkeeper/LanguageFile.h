// One language file: its language, its name and the translations of the windows' texts by section.
//
//   [Language]
//   LCID=1031
//   Name=Deutsch
//   Guide=Anleitung.txt
//   [ListWnd]
//   Items=Elemente
//
// A text is looked up in its window's section first and then in [Common].
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

struct SLanguageFile {
    struct SSection {
        std::wstring name;
        std::unordered_map<std::wstring, std::wstring> texts; // source text -> translation
    };

    std::wstring path;
    LCID language = 0;
    std::wstring name;
    std::wstring guide; // the user's guide in this language, a file name in the program folder
    std::vector<SSection> sections;
    std::unordered_map<std::wstring, size_t> sectionIndex; // folded section name -> index in sections
    size_t sectionLookups = 0;                             // made while the file was parsed

    // Section names ignore ASCII case; texts are compared exactly. Null when there is no translation.
    const std::wstring* Find(const wchar_t* section, const std::wstring& text) const;
    const SSection* FindSection(const std::wstring& section) const;
};

// A valid locale identifier written as a decimal or 0x-hexadecimal number, digits only; false for
// anything else (a sign, blanks, a number out of range, an identifier the system does not know).
bool ReadLanguageId(const std::wstring& text, LCID& language);

// False with a problem text when the file is not a language file.
bool ParseLanguageFile(const std::wstring& text, SLanguageFile& file, std::wstring& problem);
