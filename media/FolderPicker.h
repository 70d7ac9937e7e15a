// The shell's folder browser, starting at a folder (the folder import and the export's output folder).
#pragma once

#include <windows.h>

#include <string>

// TRUE and the picked folder's path in `result`; FALSE when cancelled or the pick has no path.
// Needs COM initialised on the calling thread (the new dialog style hosts shell controls).
BOOL BrowseForFolder(const wchar_t* initialFolder, HWND owner, std::wstring& result);
