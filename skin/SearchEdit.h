// The edit child of an editable skin combo box: Enter commits the text (or picks the hot row of
// the autocomplete list under the mouse), the list's reports go on to the combo box.
#pragma once

#include "classlib/TextControls.h"

namespace nsSkin {

class CSearchEdit : public CEdit {
public:
    static constexpr UINT kControlId = 10000;

    // The autocomplete popup open for this edit (its window), or none.
    HWND m_popup = nullptr;
    // Where the focus went when the edit lost it last.
    HWND m_focusTarget = nullptr;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

} // namespace nsSkin
