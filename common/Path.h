// Path text helpers for Windows paths (backslash separated).
#pragma once

#include <string>
#include <string_view>

namespace nsWin {

// Joins two parts with exactly one backslash between them.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
// The text with a trailing backslash (an empty text stays empty).
std::wstring WithTrailingBackslash(std::wstring_view folder);
// Everything up to and including the last backslash or slash; empty when there is none.
std::wstring FolderOf(std::wstring_view path);
// What follows the last backslash or slash.
std::wstring FileNameOf(std::wstring_view path);
// The extension without the dot, or empty.
std::wstring ExtensionOf(std::wstring_view path);

} // namespace nsWin
