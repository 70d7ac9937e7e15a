// What the editors' windows share.
#include "modules/Clipforge/EditorWindow.h"

#include <algorithm>

#include "common/CaseFold.h"

CWnd* FindEditorControl(const nsSkin::CSkinDialog& dialog, const std::wstring& name)
{
    auto find = [&](const auto& entries) -> CWnd* {
        for (const auto& entry : entries)
            if (nsWin::EqualsNoCase(entry->name, name) && entry->window && entry->window->m_hWnd)
                return entry->window.get();
        return nullptr;
    };
    if (CWnd* found = find(dialog.GetButtons()))
        return found;
    if (CWnd* found = find(dialog.GetEdits()))
        return found;
    if (CWnd* found = find(dialog.GetComboBoxes()))
        return found;
    if (CWnd* found = find(dialog.GetSliders()))
        return found;
    if (CWnd* found = find(dialog.GetProgressBars()))
        return found;
    return find(dialog.GetLabels());
}

void CentreOverOwner(HWND window)
{
    RECT own{};
    ::GetWindowRect(window, &own);
    RECT owner{};
    const HWND ownerWindow = ::GetWindow(window, GW_OWNER);
    if (!ownerWindow || !::GetWindowRect(ownerWindow, &owner))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    ::SetWindowPos(window, nullptr, owner.left + (owner.right - owner.left - width) / 2,
                   std::max(owner.top + (owner.bottom - owner.top - height) / 2, 0L), 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool IsControlName(const std::wstring& name, const wchar_t* expected)
{
    return nsWin::EqualsNoCase(name, expected);
}
