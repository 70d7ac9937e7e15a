// Language files.
#include "modules/Setkeeper/LanguageFile.h"

#include <cwchar>

#include "common/CaseFold.h"
#include "modules/Setkeeper/IniText.h"

namespace {

constexpr wchar_t kInfoSection[] = L"Language";
constexpr wchar_t kCommonSection[] = L"Common";

const SLanguageFile::SSection* FindSection(const std::vector<SLanguageFile::SSection>& sections, const wchar_t* name)
{
    for (const auto& section : sections) {
        if (nsWin::EqualsNoCase(section.name.c_str(), name))
            return &section;
    }
    return nullptr;
}

// A decimal or 0x-hexadecimal number that fills the whole text.
bool ReadLanguageId(const std::wstring& text, LCID& language)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    const unsigned long value = wcstoul(text.c_str(), &end, 0);
    if (!end || *end != L'\0' || value == 0 || value > 0xFFFFFFFFul)
        return false;
    language = static_cast<LCID>(value);
    return true;
}

} // namespace

const std::wstring* SLanguageFile::Find(const wchar_t* section, const std::wstring& text) const
{
    for (const wchar_t* where : {section, kCommonSection}) {
        if (!where || !*where)
            continue;
        if (const SSection* found = FindSection(sections, where)) {
            const auto translation = found->texts.find(text);
            if (translation != found->texts.end())
                return &translation->second;
        }
    }
    return nullptr;
}

bool ParseLanguageFile(const std::wstring& text, SLanguageFile& file, std::wstring& problem)
{
    const SIniParse parse = ParseIniText(text);
    if (!parse.ok) {
        problem = L"line " + std::to_wstring(parse.errorLine) + L": " + parse.problem;
        return false;
    }
    file.language = 0;
    file.name.clear();
    file.sections.clear();
    for (const SIniSection& section : parse.sections) {
        if (nsWin::EqualsNoCase(section.name, kInfoSection)) {
            for (const SIniEntry& entry : section.entries) {
                if (nsWin::EqualsNoCase(entry.key, L"LCID") && !ReadLanguageId(entry.value, file.language)) {
                    problem = L"the language id \"" + entry.value + L"\" is not a number";
                    return false;
                }
                if (nsWin::EqualsNoCase(entry.key, L"Name"))
                    file.name = entry.value;
            }
            continue;
        }
        SLanguageFile::SSection* target = nullptr;
        for (SLanguageFile::SSection& existing : file.sections) {
            if (nsWin::EqualsNoCase(existing.name, section.name))
                target = &existing;
        }
        if (!target) {
            file.sections.push_back({section.name, {}});
            target = &file.sections.back();
        }
        for (const SIniEntry& entry : section.entries) {
            if (!entry.value.empty())
                target->texts[entry.key] = entry.value; // an empty translation leaves the text as it is
        }
    }
    if (file.language == 0) {
        problem = L"it has no [Language] section with an LCID";
        return false;
    }
    return true;
}
