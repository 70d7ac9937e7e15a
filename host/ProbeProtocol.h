// The lines between the MediaInfo bridge and its probe process: one request, one answer, each a
// line of UTF-8 in which a backslash and a line feed are escaped.
#pragma once

#include <string>

namespace probe {

inline std::string Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

inline std::string Unescape(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            plain += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Requests: "O <path>" opens (answer "1" or "0"); "G <stream kind> <stream number> <info kind>
// <search kind> <parameter>" asks (answer: the text); "C" closes (answer empty).

} // namespace probe
