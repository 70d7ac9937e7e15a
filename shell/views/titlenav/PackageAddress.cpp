// Checking the package addresses of template links.
#include "shell/views/titlenav/PackageAddress.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace nsTitleNav {
namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* start)
{
    const size_t length = wcslen(start);
    return text.size() >= length && _wcsnicmp(text.c_str(), start, length) == 0;
}

bool IsHostCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'-';
}

// A host name and an optional port ("host.example:8080"), checked whole: no user name, no
// control character and nothing else the download library could read as another host.
bool IsPlainHost(std::wstring_view host)
{
    const size_t colon = host.find(L':');
    const std::wstring_view name = host.substr(0, colon);
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsHostCharacter))
        return false;
    if (colon == std::wstring_view::npos)
        return true;
    const std::wstring_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return false;
    const int number = std::stoi(std::wstring(port));
    return number >= 1 && number <= 65535;
}

bool HasControlCharacter(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 32 || c == 127; });
}

bool IsWebAddress(const std::wstring& address)
{
    if (HasControlCharacter(address))
        return false;
    for (const wchar_t* scheme : {L"http://", L"https://"}) {
        if (!StartsWithNoCase(address, scheme))
            continue;
        const std::wstring_view rest = std::wstring_view(address).substr(wcslen(scheme));
        return IsPlainHost(rest.substr(0, rest.find_first_of(L"/?#")));
    }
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
    const bool drive = path.size() >= 3 && iswalpha(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    if (!drive || path.find_first_of(L"?*<>|\"", 0) != std::wstring::npos || path.find(L':', 2) != std::wstring::npos)
        return {};
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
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
    if (page.empty() || package.empty() || package.back() == L'\\')
        return false;
    const std::wstring folder = FolderOf(page);
    return !folder.empty() && _wcsicmp(FolderOf(package).c_str(), folder.c_str()) == 0;
}

} // namespace nsTitleNav
