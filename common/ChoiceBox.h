// The system's message box, opened centred over the window it belongs to, and optionally with
// buttons that say what they do ("Save", "Discard", "Go back") instead of Yes, No and Cancel.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SChoiceButton {
    int id = 0;        // IDYES, IDNO, IDCANCEL, ... of the box's type
    std::wstring text; // shown on that button
};

// Shows the box like MessageBoxW (type MB_YESNOCANCEL and so on), over `owner`'s window (its
// top-level window when it is a child), with the given button texts (none: the system's);
// returns the id of the button pressed.
// While it lives, every dialog box of the system that opens on this thread (the questions a
// file dialog asks, the dialog itself) is centred over its owner when it first shows.
class CCentredBoxes {
public:
    CCentredBoxes();
    ~CCentredBoxes();
    CCentredBoxes(const CCentredBoxes&) = delete;
    CCentredBoxes& operator=(const CCentredBoxes&) = delete;

private:
    HHOOK m_hook = nullptr;
};

int ShowChoiceBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                  const std::vector<SChoiceButton>& buttons = {});
