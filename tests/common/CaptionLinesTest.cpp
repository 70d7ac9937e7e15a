// Caption lines broken at spaces, as the thumbnail grid and the profile popup lay them out.
#include "common/CaptionLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using nsWin::CaptionLines;
using nsWin::TextMeasure;

// Captions break at spaces; a word wider than the line, or text past the last line, ends in "…".
TEST(CaptionLines, BreakAtSpacesAndCutWithAnEllipsis)
{
    // Every character 7 wide, the ellipsis too.
    const TextMeasure measure = [](const std::wstring& text) { return 7.0f * static_cast<float>(text.size()); };
    struct SCase {
        const wchar_t* text;
        float width;
        size_t lines;
        std::vector<std::wstring> expected;
    };
    const std::vector<SCase> cases = {
        {L"Counter-clockwise wipe", 120.0f, 2, {L"Counter-clockwise", L"wipe"}},
        {L"Fade", 120.0f, 2, {L"Fade"}},
        {L"Slide in from the left", 120.0f, 2, {L"Slide in from the", L"left"}},
        {L"Counter-clockwise wipe", 70.0f, 2, {L"Counter-c\u2026", L"wipe"}},
        {L"One two three four five six", 60.0f, 2, {L"One two", L"three f\u2026"}},
        {L"Counter-clockwise wipe", 120.0f, 1, {L"Counter-clockwis\u2026"}},
        {L"  spaced   out  ", 120.0f, 2, {L"spaced out"}},
        {L"", 120.0f, 2, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CaptionLines(c.text, c.width, c.lines, measure), c.expected)
            << testing::PrintToString(std::wstring(c.text));
}

} // namespace
