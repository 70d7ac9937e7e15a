// What the editors' windows share: finding a control by its skin name, and their place on screen.
#pragma once

#include <string>

#include "skin/SkinDialog.h"

// The first control of that skin name (case ignored) that has a window: buttons, edits, combo
// boxes, sliders, progress bars, then labels.
CWnd* FindEditorControl(const nsSkin::CSkinDialog& dialog, const std::wstring& name);
// The window moved to the middle of its owner (of the work area without one), never above the
// top of the screen.
void CentreOverOwner(HWND window);
bool IsControlName(const std::wstring& name, const wchar_t* expected);
