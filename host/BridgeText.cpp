// Text helpers of the bridges.
#include "BridgeText.h"

namespace bridge {

// Converts text between UTF-8, UTF-16 and UTF-32 and splits a Windows command line into arguments.
// The UTF-8 conversions call the Windows API twice, first to measure and then to fill. A length of
// -1 makes the size include the terminating null, so the result is cut by one afterwards, and a
// size of 0 (failure) or 1 gives an empty string. The UTF-32 conversions do the surrogate
// arithmetic themselves.
std::string ToUtf8(const WCHAR* text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(size - 1);
    return result;
}

std::u16string ToUtf16(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The text is read up to its first null, so anything after an embedded null is left out.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    if (size <= 1)
        return {};
    std::u16string result(size, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, reinterpret_cast<WCHAR*>(result.data()), size);
    result.resize(size - 1);
    return result;
}

std::u32string Utf16ToUtf32(const WCHAR* text)
{
    std::u32string result;
    for (; text && *text; ++text) {
        char32_t unit = static_cast<char16_t>(*text);
        // Reading one unit ahead stays in bounds: the current unit is not the terminator, so at
        // worst this is.
        const char32_t next = static_cast<char16_t>(text[1]);
        if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            // D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired surrogate is
            // passed on unchanged.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
            ++text;
        }
        result += unit;
    }
    return result;
}

std::u16string Utf32ToUtf16(const char32_t* text)
{
    std::u16string result;
    for (; text && *text; ++text) {
        const char32_t code = *text;
        if (code >= 0x10000 && code <= 0x10FFFF) {
            result += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            // Values above 0x10FFFF have no UTF-16 form and become U+FFFD.
            result += static_cast<char16_t>(code <= 0xFFFF ? code : 0xFFFD);
        }
    }
    return result;
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The program name ends at the closing quote when quoted (no escapes), else at the first blank.
size_t SkipProgramName(const std::string& line)
{
    size_t at = 0;
    if (at < line.size() && line[at] == '"') {
        const size_t close = line.find('"', 1);
        // Without a closing quote the whole line is the program name and no arguments follow.
        return close == std::string::npos ? line.size() : close + 1;
    }
    while (at < line.size() && !IsBlank(line[at]))
        ++at;
    return at;
}

} // namespace

std::vector<std::string> SplitWindowsArguments(const std::string& line)
{
    std::vector<std::string> arguments;
    size_t at = SkipProgramName(line);
    for (;;) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            break;
        std::string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            const char c = line[at];
            if (c == '\\') {
                size_t count = 0;
                while (at < line.size() && line[at] == '\\') {
                    ++count;
                    ++at;
                }
                // Backslashes are special only before a quote. Three and a quote give one
                // backslash and a literal quote; two give one backslash and leave the quote to
                // toggle quoting.
                if (at < line.size() && line[at] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2) {
                        argument += '"';
                        ++at;
                    }
                } else {
                    argument.append(count, '\\');
                }
            } else if (c == '"') {
                // A doubled quote inside quotes adds one quote and quoting goes on.
                if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
                    argument += '"';
                    at += 2;
                } else {
                    quoted = !quoted;
                    ++at;
                }
            } else {
                argument += c;
                ++at;
            }
        }
        // Pushed even when empty, so "" counts as an argument.
        arguments.push_back(argument);
    }
    return arguments;
}

} // namespace bridge
