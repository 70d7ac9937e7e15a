// The shell's folder browser, starting at a folder (the folder import and the export's output folder).
#pragma once

#include <windows.h>

#include <string>

struct ILanguageManager;

// TRUE and the picked folder's path in `result`; FALSE when cancelled or the pick has no path.
// The browser opens centred over its owner at the initial folder, with an edit box that shows the
// selected folder's path and takes a typed one; the tree's folders are not renamed by a click.
// Needs COM initialised on the calling thread (the new dialog style hosts shell controls).
BOOL BrowseForFolder(const wchar_t* initialFolder, HWND owner, std::wstring& result,
                     ILanguageManager* language = nullptr);
