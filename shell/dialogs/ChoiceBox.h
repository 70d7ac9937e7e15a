// A system message box whose buttons say what they do ("Save", "Discard", "Go back") instead of
// the system's Yes, No and Cancel.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SChoiceButton {
    int id = 0;         // IDYES, IDNO, IDCANCEL, ... of the box's type
    std::wstring text;  // shown on that button
};

// Shows the box like MessageBoxW (type MB_YESNOCANCEL and so on) with the given button texts;
// returns the id of the button pressed.
int ShowChoiceBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                  const std::vector<SChoiceButton>& buttons);
