// Reading a language file's sections: UTF-8 lines of key=value under [section] headings.
#include "tests/support/LanguageFileText.h"

#include "common/StringConv.h"
#include "tests/support/TestFiles.h"

namespace testsupport {
namespace {

// Reads the wanted sections of a language file into one map. ReadLanguageSections converts the
// whole file to wide text, walks it line by line and remembers whether the latest heading was a
// wanted one. Each pair is split while still escaped, and Unescape then decodes both halves. A key
// that occurs again replaces the earlier text.
std::wstring Unescape(const std::wstring& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size()) {
            const wchar_t next = text[++i];
            // An unknown escape stands for its own character, so \= gives =. A lone backslash at
            // the end of the text is kept.
            out += next == L'n' ? L'\n' : next == L's' ? L' ' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::map<std::wstring, std::wstring> ReadLanguageSections(const std::wstring& file,
                                                          const std::vector<std::wstring>& sections)
{
    std::map<std::wstring, std::wstring> pairs;
    const std::wstring text = nsWin::Utf8ToWide(testsupport::ReadBytes(file));
    bool wanted = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty() || line[0] == L';' || line[0] == L'#')
            continue;
        if (line[0] == L'[') {
            // "[Main]" has its bracket at 5, so 4 characters are taken.
            const std::wstring name = line.substr(1, line.find(L']') - 1);
            wanted = false;
            for (const std::wstring& section : sections)
                wanted = wanted || section == name;
            continue;
        }
        size_t equals = 0;
        // Skips escaped equals signs: a\=b=c splits at position 4 into the key a=b and the value
        // c.
        while ((equals = line.find(L'=', equals)) != std::wstring::npos && equals > 0 && line[equals - 1] == L'\\')
            ++equals;
        if (wanted && equals != std::wstring::npos)
            pairs[Unescape(line.substr(0, equals))] = Unescape(line.substr(equals + 1));
    }
    return pairs;
}

} // namespace testsupport
