// The patterns of the production's failure lines that carry a name.
#include "shell/views/progress/FailureLine.h"

#include <iterator>

namespace {

struct SNamedLine {
    const wchar_t* head;
    const wchar_t* pattern; // as the language files key it
};

constexpr SNamedLine kNamedLines[] = {
    {L"Error media file: ", L"Error media file: %s!"},
    {L"Error Transition file: ", L"Error Transition file: %s!"},
};

} // namespace

std::wstring TranslateFailureLine(const std::wstring& line, const LineTranslator& translate)
{
    std::wstring text = line;
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    if (text.empty())
        return text;
    for (const SNamedLine& named : kNamedLines) {
        const std::wstring head = named.head;
        if (text.size() <= head.size() + 1 || text.compare(0, head.size(), head) != 0 || text.back() != L'!')
            continue;
        const std::wstring name = text.substr(head.size(), text.size() - head.size() - 1);
        std::wstring shown = translate(named.pattern);
        const size_t place = shown.find(L"%s");
        if (place == std::wstring::npos)
            return text; // a translation without its place holder would lose the name
        shown.replace(place, 2, name);
        return shown;
    }
    // "\u2022 name: reason": a file name holds no colon, so the reason is all after the first.
    const std::wstring mark = L"\u2022 ";
    const size_t colon = text.find(L": ");
    if (text.compare(0, mark.size(), mark) == 0 && colon != std::wstring::npos) {
        const std::wstring reason = translate(text.substr(colon + 2));
        return text.substr(0, colon + 2) + (reason.empty() ? text.substr(colon + 2) : reason);
    }
    const std::wstring shown = translate(text);
    return shown.empty() ? text : shown;
}
