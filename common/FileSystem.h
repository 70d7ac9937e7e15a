// Small file-system helpers shared by the engine, the media library and the shell.
#pragma once

#include <string>

namespace nsWin {

// Deletes everything inside a folder; the folder itself stays. Read-only files are deleted too;
// other errors are ignored.
void DeleteFolderContents(const std::wstring& folder);

// True when the path names a file, not a folder.
bool IsExistingFile(const std::wstring& path);

// True when the path names a file (not a folder) that holds at least one byte.
bool IsNonEmptyFile(const std::wstring& path);

} // namespace nsWin
