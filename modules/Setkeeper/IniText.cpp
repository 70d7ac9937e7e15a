// Reading and writing the sectioned text of the settings and language files.
#include "modules/Setkeeper/IniText.h"

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The position of the first '=' not preceded by an escaping backslash.
size_t FindSeparator(std::wstring_view line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == L'\\' && i + 1 < line.size()) {
            ++i;
            continue;
        }
        if (line[i] == L'=')
            return i;
    }
    return std::wstring_view::npos;
}

std::wstring Escape(std::wstring_view text, bool isKey)
{
    std::wstring out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool atEdge = i == 0 || i + 1 == text.size();
        switch (c) {
        case L'\\':
            out += L"\\\\";
            break;
        case L'\n':
            out += L"\\n";
            break;
        case L'\r':
            out += L"\\r";
            break;
        case L'\t':
            out += L"\\t";
            break;
        case L'=':
            out += L"\\=";
            break;
        case L' ':
            out += atEdge ? L"\\s" : L" ";
            break;
        case L';':
        case L'[':
        case L'#':
            if (isKey && i == 0)
                out += L'\\';
            out += c;
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

std::wstring UnescapeIniText(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const wchar_t next = text[i + 1];
        switch (next) {
        case L'\\':
            out += L'\\';
            break;
        case L'n':
            out += L'\n';
            break;
        case L'r':
            out += L'\r';
            break;
        case L't':
            out += L'\t';
            break;
        case L's':
            out += L' ';
            break;
        case L'=':
        case L';':
        case L'[':
        case L'#':
            out += next;
            break;
        default:
            out += c;
            continue; // a plain backslash: the next character is read on its own
        }
        ++i;
    }
    return out;
}

std::wstring EscapeIniKey(std::wstring_view key)
{
    return Escape(key, true);
}

std::wstring EscapeIniValue(std::wstring_view value)
{
    return Escape(value, false);
}

SIniParse ParseIniText(std::wstring_view text)
{
    SIniParse result;
    int lineNumber = 0;
    size_t start = 0;
    auto fail = [&result, &lineNumber](const wchar_t* problem) {
        result.ok = false;
        result.errorLine = lineNumber;
        result.problem = problem;
        result.sections.clear();
        return result;
    };
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == L';' || line.front() == L'#')
            continue;
        if (line.front() == L'[') {
            if (line.back() != L']' || line.size() < 3)
                return fail(L"a section header without its closing bracket or name");
            result.sections.push_back({std::wstring(Trim(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        const size_t separator = FindSeparator(line);
        if (separator == std::wstring_view::npos)
            return fail(L"a line that is neither a section nor a key=value entry");
        if (result.sections.empty())
            return fail(L"an entry before the first section");
        const std::wstring_view key = Trim(line.substr(0, separator));
        if (key.empty())
            return fail(L"an entry without a key");
        result.sections.back().entries.push_back(
            {UnescapeIniText(key), UnescapeIniText(Trim(line.substr(separator + 1))), lineNumber});
    }
    result.ok = true;
    return result;
}
