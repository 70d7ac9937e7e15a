// Language files.
#include "modules/Setkeeper/LanguageFile.h"

#include <cwchar>

#include "common/CaseFold.h"
#include "modules/Setkeeper/IniText.h"

namespace {

constexpr wchar_t kInfoSection[] = L"Language";
constexpr wchar_t kCommonSection[] = L"Common";

} // namespace

bool ReadLanguageId(const std::wstring& text, LCID& language)
{
    const bool hex = text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
    const size_t first = hex ? 2 : 0;
    if (text.size() <= first || text.size() - first > (hex ? 8u : 10u))
        return false;
    unsigned long long value = 0;
    for (size_t at = first; at < text.size(); ++at) {
        const wchar_t c = text[at];
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (hex && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (hex && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0)
            return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    }
    // A locale identifier is a language id and a sort id (bits 16 to 19); the rest must be 0.
    if (value == 0 || value > 0xFFFFFu || !IsValidLocale(static_cast<LCID>(value), LCID_SUPPORTED))
        return false;
    language = static_cast<LCID>(value);
    return true;
}

const SLanguageFile::SSection* SLanguageFile::FindSection(const std::wstring& section) const
{
    const auto found = sectionIndex.find(nsWin::FoldedAsciiCase(section));
    return found == sectionIndex.end() ? nullptr : &sections[found->second];
}

const std::wstring* SLanguageFile::Find(const wchar_t* section, const std::wstring& text) const
{
    for (const wchar_t* where : {section, kCommonSection}) {
        if (!where || !*where)
            continue;
        if (const SSection* found = FindSection(where)) {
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
    file.guide.clear();
    file.sections.clear();
    file.sectionIndex.clear();
    file.sectionLookups = 0;
    for (const SIniSection& section : parse.sections) {
        if (nsWin::EqualsNoCase(section.name, kInfoSection)) {
            for (const SIniEntry& entry : section.entries) {
                if (nsWin::EqualsNoCase(entry.key, L"LCID") && !ReadLanguageId(entry.value, file.language)) {
                    problem = L"line " + std::to_wstring(entry.line) + L": the language id \"" + entry.value +
                              L"\" is not a valid locale identifier";
                    return false;
                }
                if (nsWin::EqualsNoCase(entry.key, L"Name"))
                    file.name = entry.value;
                if (nsWin::EqualsNoCase(entry.key, L"Guide"))
                    file.guide = entry.value;
            }
            continue;
        }
        ++file.sectionLookups;
        const auto [slot, added] =
            file.sectionIndex.emplace(nsWin::FoldedAsciiCase(section.name), file.sections.size());
        if (added)
            file.sections.push_back({section.name, {}});
        SLanguageFile::SSection* target = &file.sections[slot->second];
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
