// What the tests that drive the system's file dialogs share: the wait for a dialog of this
// process and the search for its file list.
#pragma once

#include <windows.h>

#include <cwchar>

namespace testwin {

// The dialog of this process with that title, once it shows; null after the time.
inline HWND WaitForFileDialog(const wchar_t* title, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 20) {
        if (HWND dialog = FindWindowW(L"#32770", title))
            if (IsWindowVisible(dialog))
                return dialog;
        Sleep(20);
    }
    return nullptr;
}

// EnumChildWindows callback: the dialog's file list into the HWND that `found` points to.
inline BOOL CALLBACK FindFileList(HWND window, LPARAM found)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (wcscmp(name, L"SysListView32") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace testwin
