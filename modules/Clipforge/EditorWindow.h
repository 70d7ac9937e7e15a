// What the editors' windows share: their start on the skin, finding a control by its skin name.
#pragma once

#include <string>

#include "modules/Clipforge/EditorServices.h"
#include "skin/SkinDialog.h"

// The first control of that skin name (case ignored) that has a window: buttons, edits, combo
// boxes, sliders, progress bars, then labels.
CWnd* FindEditorControl(const nsSkin::CSkinDialog& dialog, const std::wstring& name);
bool IsControlName(const std::wstring& name, const wchar_t* expected);
// The dialog's start on its section of the editors' skin: the skin loaded, the dialog set up on
// it, its texts in the user's language. The skin file, for the section's other values.
std::wstring StartEditorSkin(nsSkin::CSkinDialog& dialog, const SEditorServices& services, const wchar_t* section);
