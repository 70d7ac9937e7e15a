// Caption lines broken at spaces.
#include "common/CaptionLines.h"

#include <sstream>

namespace nsWin {

namespace {

constexpr wchar_t kEllipsis[] = L"\u2026";

// The longest start of `text` that fits with an ellipsis after it (the ellipsis alone at least).
std::wstring CutWithEllipsis(const std::wstring& text, float width, const TextMeasure& measure)
{
    size_t keep = text.size();
    while (keep > 0 && measure(text.substr(0, keep) + kEllipsis) > width)
        --keep;
    std::wstring cut = text.substr(0, keep);
    while (!cut.empty() && cut.back() == L' ')
        cut.pop_back();
    return cut + kEllipsis;
}

} // namespace

std::vector<std::wstring> CaptionLines(const std::wstring& text, float width, size_t maxLines,
                                       const TextMeasure& measure)
{
    std::vector<std::wstring> words;
    std::wistringstream split(text);
    for (std::wstring word; split >> word;)
        words.push_back(word);
    std::vector<std::wstring> lines;
    if (maxLines == 0)
        return lines;
    std::wstring line;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring joined = line.empty() ? words[i] : line + L' ' + words[i];
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) {
            if (lines.size() + 1 == maxLines) {
                lines.push_back(CutWithEllipsis(joined, width, measure));
                return lines;
            }
            lines.push_back(line);
            line.clear();
        }
        if (measure(words[i]) <= width) {
            line = words[i];
            continue;
        }
        // A word wider than the whole line: cut; the caption goes on on the next line, if any.
        const bool last = lines.size() + 1 == maxLines;
        lines.push_back(CutWithEllipsis(words[i], width, measure));
        if (last)
            return lines;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace nsWin
