// What the tests that drive the system's file dialogs share: the wait for a dialog of this
// process, the search for its file list and a selection of everything it lists.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cwchar>

#include "tests/support/Waits.h"

namespace testwin {

// The dialog of this process with that title, once it shows; null after the time.
inline HWND WaitForFileDialog(const wchar_t* title, DWORD timeoutMs = testsupport::kPatientWaitMs)
{
    HWND dialog = nullptr;
    testsupport::WaitUntil(
        [&] {
            dialog = FindWindowW(L"#32770", title);
            return dialog && IsWindowVisible(dialog);
        },
        timeoutMs, 20);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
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
inline void SelectAllAndAccept(const wchar_t* title, DWORD timeoutMs = testsupport::kPatientWaitMs)
{
    const HWND box = WaitForFileDialog(title, timeoutMs);
    if (!box)
        return;
    HWND list = nullptr;
    testsupport::WaitUntil(
        [&] {
            EnumChildWindows(box, FindFileList, reinterpret_cast<LPARAM>(&list));
            return list != nullptr;
        },
        timeoutMs, 20);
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
