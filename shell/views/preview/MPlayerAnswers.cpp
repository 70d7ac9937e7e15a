// The slave-mode command line and answer lines.
#include "shell/views/preview/MPlayerAnswers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <optional>

namespace nsPreview {

namespace {

// A frame is at least one pixel and at most this many a side; anything else the player says is
// no size (and would place the video window off the screen).
constexpr long kMaxFrameSide = 16384;

// A side of a frame in decimal at `text`, moved past; 0 when it is none (no digit, or above the
// bound, which also keeps it from overflowing).
long ReadFrameSide(const char*& text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    long side = 0;
    const char* start = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        side = side * 10 + (*text - '0');
        if (side > kMaxFrameSide)
            return 0;
    }
    return text == start ? 0 : side;
}

// "WxH" at `text`, both sides within a frame's bounds.
bool ReadFrameSize(const char* text, int& width, int& height)
{
    const long w = ReadFrameSide(text);
    if (w < 1 || *text != 'x')
        return false;
    ++text;
    const long h = ReadFrameSide(text);
    if (h < 1)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The number at `text`; none for one that is not finite: too large for a double, or spelt "inf"
// or "nan" (which the C runtime's atof reads as 0).
std::optional<double> FiniteNumber(const char* text)
{
    const char* word = text;
    while (*word == ' ' || *word == '\t')
        ++word;
    if (*word == '+' || *word == '-')
        ++word;
    // ASCII letters compared by hand: the runtime's case-blind compare follows the locale and is slow.
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
    const bool infinity = lower(word[0]) == 'i' && lower(word[1]) == 'n' && lower(word[2]) == 'f';
    const bool notANumber = lower(word[0]) == 'n' && lower(word[1]) == 'a' && lower(word[2]) == 'n';
    if (infinity || notANumber)
        return std::nullopt;
    const double value = std::atof(text);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::wstring PlayerCommandLine(const std::wstring& program, HWND videoWindow, const std::wstring& mediaPath)
{
    const int window = static_cast<int>(reinterpret_cast<INT_PTR>(videoWindow));
    return program + L" -slave -identify -quiet -wid " + std::to_wstring(window) +
           L" -colorkey 0 -osdlevel 0 -keepaspect -framedrop -vo gl \"" + mediaPath + L"\"";
}

HWND FindVideoWindowArgument(const std::wstring& commandLine)
{
    std::wstring folded = commandLine;
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(c));
    const size_t at = folded.find(L"-wid ");
    if (at == std::wstring::npos)
        return nullptr;
    const wchar_t* number = commandLine.c_str() + at + 5;
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(number, &end, 10);
    if (end == number || value == 0)
        return nullptr;
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
    return ::IsWindow(window) ? window : nullptr;
}

bool StartsWith(const char* line, const char* prefix)
{
    return line && std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

std::optional<double> ParsePositionAnswer(const char* line, double knownLength)
{
    const std::optional<double> answer = FiniteNumber(line + std::strlen("ANS_TIME_POSITION="));
    if (!answer)
        return std::nullopt;
    double position = *answer;
    if (position < 0.0)
        return 0.0;
    if (position > knownLength)
        position /= 1000.0;
    return position;
}

std::optional<double> ParseLengthAnswer(const char* line, int mediaDurationMs)
{
    if (mediaDurationMs != 0)
        return mediaDurationMs / 1000.0;
    const std::optional<double> length = FiniteNumber(line + std::strlen("ID_LENGTH="));
    if (!length)
        return std::nullopt;
    return *length < 1.0 ? 1.0 : *length;
}

bool ParseVideoOutputLine(const char* line, SVideoOutputSize& size)
{
    size = SVideoOutputSize{};
    const char* bracket = std::strchr(line, ']');
    // Two characters after the bracket: "] 720x576".
    if (!bracket || !bracket[1] || !ReadFrameSize(bracket + 2, size.sourceWidth, size.sourceHeight))
        return false;
    const char* arrow = std::strstr(bracket, " => ");
    if (arrow && !ReadFrameSize(arrow + 4, size.displayWidth, size.displayHeight))
        size.displayWidth = size.displayHeight = 0;
    return true;
}

int PlayerPercent(double position, double length)
{
    if (!(length > 1.0))
        return 0;
    // Clamped while still a double: a cast of a value outside int's range is undefined.
    const double percent = position * 100.0 / length;
    if (!(percent > 0.0))
        return 0;
    return percent >= 100.0 ? 100 : static_cast<int>(percent);
}

EPlayerLine ClassifyPlayerLine(const char* line)
{
    if (StartsWith(line, "bad packet len (0)"))
        return EPlayerLine::EndOfStream;
    if (StartsWith(line, "ANS_TIME_POSITION="))
        return EPlayerLine::Position;
    if (StartsWith(line, "ID_LENGTH="))
        return EPlayerLine::Length;
    if (StartsWith(line, "VO:"))
        return EPlayerLine::VideoOutput;
    return EPlayerLine::Other;
}

} // namespace nsPreview
