// Reading the folder history "MediaFileInfo.ini" ([ImageList]: "Count", then "1" to "Count"),
// and the key a folder is known by in the list, so that one folder in several spellings is one
// row and finding a folder listed already takes one look-up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The most folders the history shows: every row costs the list several messages at start-up, and
// a user who picks folders by hand has a few dozen. Folders past them stay in the file.
inline constexpr size_t kMaxFolderHistoryRows = 256;
// The most of the file read: more than the rows above take even at the longest path.
inline constexpr size_t kMaxFolderHistoryBytes = 1u << 20;

// The values of "1" to "Count" in order, missing ones left out, at most kMaxFolderHistoryRows.
// Count is bounded by the lines the section holds, so a count of two thousand million costs
// nothing; a file longer than kMaxFolderHistoryBytes is read up to its last whole line before
// that. Values holding a NUL, too long for a path (the profile functions would have cut them), or
// with a "." or ".." part are left out. `work`, when given, receives the steps taken;
// `countGiven`, whether the section names a count above 0.
std::vector<std::wstring> ReadFolderHistory(const std::wstring& iniPath, size_t* work = nullptr,
                                            bool* countGiven = nullptr);

// The folder's full path without a closing backslash, in upper case: equal for every spelling of
// one folder.
std::wstring FolderKey(const std::wstring& path);
