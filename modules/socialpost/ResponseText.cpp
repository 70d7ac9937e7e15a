// A small reader for the answers of the video service: enough to find "id" and "message".
#include "modules/socialpost/ResponseText.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string ReadString(std::string_view json, size_t at)
{
    std::string value;
    for (; at < json.size() && json[at] != '"'; ++at) {
        if (json[at] != '\\') {
            value += json[at];
            continue;
        }
        if (++at >= json.size())
            break;
        switch (json[at]) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case 'b':
        case 'f':
            break;
        case 'u': {
            const std::string hex(json.substr(at + 1, 4));
            const long code = hex.size() == 4 ? std::strtol(hex.c_str(), nullptr, 16) : 0;
            value += code > 0 && code < 0x80 ? static_cast<char>(code) : '?';
            at += 4;
            break;
        }
        default:
            value += json[at];
            break;
        }
    }
    return value;
}

} // namespace

std::string FindJsonField(std::string_view json, std::string_view name)
{
    const std::string key = "\"" + std::string(name) + "\"";
    for (size_t at = json.find(key); at != std::string_view::npos; at = json.find(key, at + 1)) {
        size_t next = at + key.size();
        while (next < json.size() && IsBlank(json[next]))
            ++next;
        if (next >= json.size() || json[next] != ':')
            continue; // a value that happens to read like the name
        ++next;
        while (next < json.size() && IsBlank(json[next]))
            ++next;
        if (next < json.size() && json[next] == '"')
            return ReadString(json, next + 1);
        size_t end = next;
        while (end < json.size() &&
               (std::isalnum(static_cast<unsigned char>(json[end])) || json[end] == '-' || json[end] == '.'))
            ++end;
        return std::string(json.substr(next, end - next));
    }
    return std::string();
}
