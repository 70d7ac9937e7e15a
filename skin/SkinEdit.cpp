// The skin edit: made from an EDITS entry, reports to its dialog.
#include "skin/SkinEdit.h"

#include "skin/SkinDialog.h"

namespace nsSkin {

std::unique_ptr<CSkinEdit> CSkinEdit::CreateFromEntry(SSkinEditEntry& entry, CSkinDialog& dialog)
{
    auto edit = std::make_unique<CSkinEdit>();
    edit->m_name = entry.name;
    edit->m_index = entry.index;
    edit->m_skinRect = entry.rect;
    if (!edit->Create(entry.style, entry.rect, &dialog, 0))
        return nullptr;
    CBitmap main;
    main.Attach(dialog.GetMainImage());
    edit->SetBackground(entry.rect, &main);
    main.Detach(); // the dialog's picture: borrowed
    edit->SetTextColor(entry.color);
    edit->SetTooltip(&entry.tooltip, TRUE);
    edit->SetEditFlag(entry.editFlag);
    return edit;
}

CSkinDialog* CSkinEdit::Dialog() const
{
    return dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

bool CSkinEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        CSkinDialog* dialog = Dialog();
        switch (HIWORD(wParam)) {
        case EN_CHANGE:
            m_text = GetWindowText();
            if (dialog)
                dialog->OnTextChanged(m_name, m_text);
            result = 0;
            return true;
        case EN_SETFOCUS:
            if (dialog)
                dialog->OnEditSetFocus();
            result = 0;
            return true;
        case EN_KILLFOCUS:
            if (dialog)
                dialog->OnEditKillFocus();
            result = 0;
            return true;
        default:
            break;
        }
    }
    return CBitmapEdit::OnChildNotify(message, wParam, lParam, result);
}

} // namespace nsSkin
