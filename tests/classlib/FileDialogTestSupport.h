// What the tests that drive the system's file dialogs share: the wait for a dialog of this
// process, the search for its file list and a selection of everything it lists.
#pragma once

#include <windows.h>

#include <commctrl.h>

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

// Selects every file the dialog lists, as Ctrl+A in its list does, and presses OK.
inline void SelectAllAndAccept(const wchar_t* title, DWORD timeoutMs = 10000)
{
    const HWND box = WaitForFileDialog(title, timeoutMs);
    if (!box)
        return;
    HWND list = nullptr;
    for (int i = 0; i < 100 && !list; ++i) {
        EnumChildWindows(box, FindFileList, reinterpret_cast<LPARAM>(&list));
        Sleep(20);
    }
    if (!list)
        return;
    Sleep(300);
    SetFocus(list);
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    Sleep(300);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace testwin
