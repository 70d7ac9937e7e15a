// The slave-mode command line and answer lines.
#include "shell/views/preview/MPlayerAnswers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace nsPreview {

namespace {

int LeadingInt(const char* text)
{
    return text ? std::atoi(text) : 0;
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

double ParsePositionAnswer(const char* line, double knownLength)
{
    double position = std::atof(line + std::strlen("ANS_TIME_POSITION="));
    if (!std::isfinite(position) || position < 0.0)
        return 0.0;
    if (position > knownLength)
        position /= 1000.0;
    return position;
}

double ParseLengthAnswer(const char* line, int mediaDurationMs)
{
    if (mediaDurationMs != 0)
        return mediaDurationMs / 1000.0;
    const double length = std::atof(line + std::strlen("ID_LENGTH="));
    return !std::isfinite(length) || length < 1.0 ? 1.0 : length;
}

bool ParseVideoOutputLine(const char* line, SVideoOutputSize& size)
{
    size = SVideoOutputSize{};
    const char* bracket = std::strchr(line, ']');
    if (!bracket)
        return false;
    const char* source = bracket;
    // Two characters after the bracket: "] 720x576".
    if (source[1] && source[2])
        size.sourceWidth = LeadingInt(source + 2);
    if (const char* x = std::strchr(source, 'x'))
        size.sourceHeight = LeadingInt(x + 1);
    const char* arrow = std::strstr(bracket, " => ");
    if (!arrow)
        return true;
    size.displayWidth = LeadingInt(arrow + 4);
    if (const char* x = std::strchr(arrow + 4, 'x'))
        size.displayHeight = LeadingInt(x + 1);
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
