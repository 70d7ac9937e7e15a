// The skin combo box: made from a COMBOBOXINFO entry, reports to its dialog.
#include "skin/SkinComboBox.h"

#include "skin/SkinDialog.h"

namespace nsSkin {

void CSkinComboBox::SetBitmaps(const SSkinStatePictures& pictures)
{
    SetStatePictures(pictures.pictures, pictures.rects);
    if (m_hWnd)
        ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

CSkinDialog* CSkinComboBox::Dialog() const
{
    return m_hWnd ? dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

int CSkinComboBox::SetCurSel(int index, int unused)
{
    const int result = CBitmapComboBox::SetCurSel(index, unused);
    if (result == 0 || result == 1) {
        if (CSkinDialog* dialog = Dialog())
            dialog->OnComboSelChangedIndex(m_index);
    }
    return result;
}

void CSkinComboBox::OnTextEntered(int, const std::wstring& text)
{
    if (text.empty())
        return;
    if (CSkinDialog* dialog = Dialog())
        dialog->OnTextChanged(m_name, text);
}

std::unique_ptr<CSkinComboBox> CSkinComboBox::CreateFromEntry(SSkinComboBoxEntry& entry, CSkinDialog& dialog)
{
    auto combo = std::make_unique<CSkinComboBox>();
    combo->m_name = entry.name;
    combo->m_index = entry.index;
    combo->m_skinRect = entry.rect;
    if (!combo->Create(L"", entry.style, entry.rect, &dialog, 0))
        return nullptr;
    const auto& c = entry.colors;
    combo->SetColors(c[0], c[1], c[2], c[3], c[4], c[5]);
    combo->SetLayeredPopup(entry.translucentPopup);
    combo->SetBitmaps(entry.pictures);
    if (entry.editable) {
        const RECT& edit = entry.editRect;
        if (edit.right > edit.left && edit.bottom > edit.top)
            combo->SetEditRect(edit.left, edit.top, edit.right, edit.bottom);
    }
    const HFONT font = dialog.GetFont() ? dialog.GetFont() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW logFont{};
    if (GetObjectW(font, sizeof(logFont), &logFont))
        combo->SetFontFromLogFont(&logFont);
    combo->SetEditFont(font);
    for (const std::wstring& item : entry.items)
        combo->AddString(item);
    return combo;
}

} // namespace nsSkin
