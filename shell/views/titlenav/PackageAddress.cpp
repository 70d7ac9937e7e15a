// Checking the package addresses of template links.
#include "shell/views/titlenav/PackageAddress.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>

namespace nsTitleNav {
namespace {

// Decides from the text alone whether a template link may be downloaded. A web address passes by
// its own form: a scheme match, then one scan over host, port and remainder. Any other address
// passes only when it and the page's address both reduce to plain drive paths in the same folder.
// An empty path stands for a refusal on the way, so a page that is itself on the web never admits
// a local package.
bool StartsWithNoCase(const std::wstring& text, const wchar_t* start)
{
    const size_t length = wcslen(start);
    return text.size() >= length && _wcsnicmp(text.c_str(), start, length) == 0;
}

bool IsHostCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
}

bool IsControlCharacter(wchar_t c)
{
    return c < 32 || c == 127;
}

// After the scheme: a host name and an optional port ("host.example:8080"), checked whole (no user
// name and nothing else the download library could read as another host), then the rest without
// a control character. One pass over the address.
bool IsWebAddressRest(const std::wstring& address, size_t at)
{
    const size_t hostStart = at;
    size_t colon = std::wstring::npos;
    int port = 0;
    for (; at < address.size(); ++at) {
        const wchar_t c = address[at];
        if (c == L'/' || c == L'?' || c == L'#')
            break;
        // Only the first colon opens a port. A second one fails the digit test below, and
        // "user:pw@host" is refused at its "p".
        if (c == L':' && colon == std::wstring::npos) {
            colon = at;
            continue;
        }
        if (colon == std::wstring::npos) {
            if (!IsHostCharacter(c))
                return false;
        } else if (c < L'0' || c > L'9' || at - colon > 5) {
            return false;
        } else {
            // At most five digits get here, so the port stays at 99999 or less and cannot overflow
            // before the range test.
            port = port * 10 + (c - L'0');
        }
    }
    const size_t nameEnd = colon == std::wstring::npos ? at : colon;
    if (nameEnd == hostStart || (colon != std::wstring::npos && (at == colon + 1 || port < 1 || port > 65535)))
        return false;
    return std::none_of(address.begin() + static_cast<std::ptrdiff_t>(at), address.end(), IsControlCharacter);
}

bool IsWebAddress(const std::wstring& address)
{
    for (const wchar_t* scheme : {L"http://", L"https://"})
        if (StartsWithNoCase(address, scheme))
            return IsWebAddressRest(address, wcslen(scheme));
    return false;
}

// The local path of a "file:" address or a drive path ("C:\..."), or empty for anything else.
std::wstring LocalPath(const std::wstring& address)
{
    std::wstring path;
    if (StartsWithNoCase(address, L"file:")) {
        wchar_t buffer[MAX_PATH * 2] = {};
        DWORD length = MAX_PATH * 2;
        if (FAILED(PathCreateFromUrlW(address.c_str(), buffer, &length, 0)))
            return {};
        path = buffer;
    } else {
        path = address;
    }
    // A "file:" address of a share converts to a path that starts with two backslashes, so it
    // fails here just as a share written directly does.
    const bool drive =
        path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    // The colon search starts behind the drive's own colon, so a stream name such as "C:\a.vtp:x"
    // is refused.
    if (!drive || path.find_first_of(L"?*<>|\"", 0) != std::wstring::npos || path.find(L':', 2) != std::wstring::npos)
        return {};
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    // Checks each part after "C:\". An empty part may only come last: "C:\a\" passes, "C:\a\\b"
    // does not.
    size_t start = 3;
    while (start <= path.size()) {
        const size_t end = path.find(L'\\', start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L"." || part == L".." || (part.empty() && end != std::wstring::npos))
            return {};
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return path;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace

bool IsAllowedPackageAddress(const std::wstring& address, const std::wstring& pageAddress)
{
    if (IsWebAddress(address))
        return true;
    const std::wstring page = LocalPath(pageAddress);
    const std::wstring package = LocalPath(address);
    // A trailing backslash names a folder, not a package file.
    if (page.empty() || package.empty() || package.back() == L'\\')
        return false;
    const std::wstring folder = FolderOf(page);
    // Page "C:\t\index.htm" gives "C:\t\", which admits "c:\T\a.vtp" but not "C:\t\sub\a.vtp".
    return !folder.empty() && _wcsicmp(FolderOf(package).c_str(), folder.c_str()) == 0;
}

} // namespace nsTitleNav
