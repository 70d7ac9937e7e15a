// Reading the folder history "MediaFileInfo.ini" ([ImageList]: "Count", then "1" to "Count"),
// and the key a folder is known by in the list, so that one folder in several spellings is one
// row and finding a folder listed already takes one look-up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The values of "1" to "Count" in order, missing ones left out. Count is bounded by the lines the
// section holds, so a count of two thousand million costs nothing. Values holding a NUL, too long
// for a path (the profile functions would have cut them), or with a "." or ".." part are left out.
// `work`, when given, receives the steps taken.
std::vector<std::wstring> ReadFolderHistory(const std::wstring& iniPath, size_t* work = nullptr);

// The folder's full path without a closing backslash, in upper case: equal for every spelling of
// one folder.
std::wstring FolderKey(const std::wstring& path);
