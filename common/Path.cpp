// Path text helpers.
#include "common/Path.h"

namespace nsWin {

namespace {
bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}
} // namespace

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    if (folder.empty())
        return std::wstring(name);
    std::wstring result(folder);
    while (!name.empty() && IsSeparator(name.front()))
        name.remove_prefix(1);
    if (!IsSeparator(result.back()))
        result += L'\\';
    result += name;
    return result;
}

std::wstring WithTrailingBackslash(std::wstring_view folder)
{
    std::wstring result(folder);
    if (!result.empty() && !IsSeparator(result.back()))
        result += L'\\';
    return result;
}

std::wstring FolderOf(std::wstring_view path)
{
    const size_t at = path.find_last_of(L"\\/");
    return at == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, at + 1));
}

std::wstring FileNameOf(std::wstring_view path)
{
    const size_t at = path.find_last_of(L"\\/");
    return std::wstring(at == std::wstring_view::npos ? path : path.substr(at + 1));
}

std::wstring ExtensionOf(std::wstring_view path)
{
    const std::wstring name = FileNameOf(path);
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

} // namespace nsWin
