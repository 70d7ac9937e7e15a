// Path splitting of the media library and the shell (backslash paths; only the last two touch the disk).
#pragma once

#include <windows.h>

#include <string>

std::wstring TrimTrailingBackslashes(const std::wstring& path);
// The last part after trailing backslashes are cut: "D:\photos\\" gives "photos".
std::wstring GetPathLeaf(const wchar_t* path);
// Before the last backslash; the whole text when there is none.
std::wstring GetParentFolder(const std::wstring& path);
// After the last backslash; empty when there is none.
std::wstring GetFileNamePart(const std::wstring& path);
// When the folder exists: path = folder + "\" + its file-name part, TRUE. Otherwise unchanged, FALSE.
BOOL GetPathInFolder(const std::wstring& folder, std::wstring& path);
// Creation time, 64-bit size and name of the first file FindFirstFileW finds for the path.
BOOL QueryFileFindInfo(const std::wstring& path, FILETIME& creation, ULONGLONG& size, std::wstring& name);
