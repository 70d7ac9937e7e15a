// Windows paths in the arguments of a bridged program turned into host paths.
#include "HostPaths.h"

#include "BridgeText.h"

#include <windows.h>

#include <climits>
#include <cstdlib>

namespace bridge {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Wine's own mapping; also gives a name for a missing last part when its folder exists.
std::string WineUnixName(const std::string& windowsPath)
{
    const std::u16string wide = ToUtf16(windowsPath);
    char* name = wine_get_unix_file_name(AsWide(wide));
    if (!name)
        return {};
    std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Drive links such as ".../dosdevices/c:" resolved, so no host program sees a colon it might
// take for a protocol.
bool ResolveExisting(const std::string& hostPath, std::string& resolved)
{
    char buffer[PATH_MAX];
    if (!realpath(hostPath.c_str(), buffer))
        return false;
    resolved = buffer;
    return true;
}

} // namespace

bool IsWindowsPath(const std::string& argument)
{
    if (argument.size() >= 3 && ((argument[0] | 0x20) >= 'a' && (argument[0] | 0x20) <= 'z') && argument[1] == ':' &&
        IsSeparator(argument[2]))
        return true;
    return argument.size() >= 2 && argument[0] == '\\' && argument[1] == '\\';
}

std::string ToHostPath(const std::string& windowsPath)
{
    std::string path = windowsPath;
    while (path.size() > 3 && IsSeparator(path.back()))
        path.pop_back();

    std::string resolved;
    const std::string direct = WineUnixName(path);
    if (!direct.empty() && ResolveExisting(direct, resolved))
        return resolved;

    // Not there yet: convert the folder and append the last part.
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos || cut + 1 >= path.size() || cut < 2)
        return direct;
    const std::string folder = ToHostPath(path.substr(0, cut + 1));
    if (folder.empty())
        return direct;
    return (folder.back() == '/' ? folder : folder + '/') + path.substr(cut + 1);
}

std::string ToHostArgument(const std::string& argument)
{
    static const std::string concat = "concat:";
    if (argument.compare(0, concat.size(), concat) == 0) {
        std::string result = concat;
        size_t start = concat.size();
        for (;;) {
            const size_t bar = argument.find('|', start);
            const std::string part = argument.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            result += ToHostArgument(part);
            if (bar == std::string::npos)
                break;
            result += '|';
            start = bar + 1;
        }
        return result;
    }
    if (!IsWindowsPath(argument))
        return argument;
    const std::string host = ToHostPath(argument);
    return host.empty() ? argument : host;
}

std::string HostCurrentDirectory()
{
    WCHAR folder[MAX_PATH + 1] = {};
    if (!GetCurrentDirectoryW(MAX_PATH, folder))
        return {};
    return ToHostPath(ToUtf8(folder));
}

} // namespace bridge
