// Reading the values of template files.
#include "engine/titles/TemplateValues.h"

#include <climits>
#include <cwchar>

#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "common/TrimText.h"
#include "engine/titles/TitleFont.h"

namespace {

// Turns the text values of template files into paths, rectangles, colours, sizes, numbers, fonts
// and timings. Text that cannot be used comes back as an empty optional, an empty string or an
// unchanged argument, so the caller decides what to fall back on; ReadTemplateDecimal gives 0
// instead. The functions keep no state between calls.
std::wstring Trimmed(const std::wstring& text)
{
    return nsWin::TrimmedWhere(text, [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; });
}

} // namespace

std::wstring ResolveTemplateFile(const std::wstring& templateFolder, const std::wstring& subFolder,
                                 const std::wstring& name)
{
    if (name.empty())
        return name;
    const std::wstring path = nsWin::JoinPath(nsWin::JoinPath(templateFolder, subFolder), name);
    return nsWin::IsExistingFile(path) ? path : name;
}

std::wstring ResolveTemplateFile(const std::wstring& subFolder, const std::wstring& name)
{
    return ResolveTemplateFile(GetModulePath(L"template\\"), subFolder, name);
}

std::optional<RECT> ParseLocationRect(const std::wstring& text)
{
    int x = 0, y = 0, w = 0, h = 0;
    // "10,20,300,40" gives left 10, top 20, right 310 and bottom 60. Spaces may stand before a
    // number but not before a comma, and text after the fourth number is ignored.
    if (swscanf(text.c_str(), L"%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
        return std::nullopt;
    // The right and bottom edges must be numbers too.
    const long long right = static_cast<long long>(x) + w;
    const long long bottom = static_cast<long long>(y) + h;
    if (right > INT_MAX || bottom > INT_MAX)
        return std::nullopt;
    return RECT{x, y, static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

void ApplyLocationPoint(const std::wstring& text, RECT& location)
{
    // Only left and top are set; right and bottom keep their values. Other text that is no
    // rectangle changes nothing.
    if (Trimmed(text) == L"-1") {
        location.left = -1;
        location.top = -1;
        return;
    }
    if (const std::optional<RECT> rect = ParseLocationRect(text))
        location = *rect;
}

std::optional<COLORREF> ParseTemplateColor(const std::wstring& text)
{
    int red = 0, green = 0, blue = 0;
    if (swscanf(text.c_str(), L"%d,%d,%d", &red, &green, &blue) != 3)
        return std::nullopt;
    // Only the low 8 bits count: 300 becomes 44.
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

std::optional<SIZE> ParseVideoSize(const std::wstring& text)
{
    int width = 0, height = 0;
    if (swscanf(text.c_str(), L"%d,%d", &width, &height) != 2 || width < 1 || height < 1 || width > kLargestTitleSide ||
        height > kLargestTitleSide)
        return std::nullopt;
    return SIZE{width, height};
}

int ReadTemplateDecimal(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

std::wstring ValidateFontSpec(const std::wstring& text)
{
    std::wstring result;
    if (text.empty()) {
        result = L"Arial";
    } else {
        const size_t comma = text.find(L',');
        const STitleFontSpec spec = ParseTitleFontSpec(text);
        // The whole face must fit the face buffer; a cut one would name another font.
        if (spec.fieldsRead == 3 && comma != std::wstring::npos && comma == spec.face.size()) {
            // The font is made only as a trial, since a face can exist without offering the wanted
            // style; a failure leaves the result empty.
            if (const auto family = CTitleFontFamily::Find(spec.face, false))
                if (family->MakeFont(static_cast<float>(spec.size), spec.style))
                    result = text;
        }
    }
    OutputDebugStringW(result.c_str());
    OutputDebugStringW(L"............\n");
    return result;
}

// stopT and duration count from startT, while a converted result holds moments of the title. With
// a total of 5000, start 1000, stop 500 and duration 3000 give 1000, 1500 and 4000; with stop and
// duration both -1 the result is 1000, 5000 and 5000.
STemplateTiming NormalizeTemplateTiming(int totalTime, int startT, int stopT, int duration)
{
    if (startT < 0)
        startT = 0; // nothing is shown before the title starts
    if (totalTime < 1 || duration == 0)
        return {startT, stopT, duration};
    if (duration == -1)
        duration = totalTime - startT;
    if (startT + duration > totalTime || stopT > duration)
        return {startT, stopT, duration};
    const int end = startT + duration;
    return {startT, stopT == -1 ? end : startT + stopT, end};
}
