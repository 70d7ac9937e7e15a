// The skin button: made from a BUTTONS entry, reports to its dialog.
#include "skin/SkinButton.h"

#include "skin/SkinDialog.h"
#include "skin/SkinState.h"

namespace nsSkin {

void CSkinButton::SetStateBitmaps(int left, int top, int right, int bottom, HBITMAP normal, HBITMAP over, HBITMAP down,
                                  HBITMAP disabled)
{
    const RECT part{left, top, right, bottom};
    SetStatePictures({normal, over, down, disabled}, {part, part, part, part});
}

std::unique_ptr<CSkinButton> CSkinButton::CreateFromEntry(SSkinButtonEntry& entry, CSkinDialog& dialog)
{
    auto button = std::make_unique<CSkinButton>();
    button->m_index = entry.index;
    button->m_skinRect = entry.rect;
    button->m_name = entry.name;
    button->m_imageEnum = entry.imageEnum;
    button->m_tooltipEnum = entry.tooltipEnum;
    button->m_captionEnum = entry.captionEnum;
    button->m_groupMember = entry.group;
    if (!button->Create(L"", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, entry.rect, &dialog, 0))
        return nullptr;
    const RECT& rect = entry.rect;
    button->SetStateBitmaps(rect.left, rect.top, rect.right, rect.bottom, dialog.GetMainImage(), dialog.GetOverImage(),
                            dialog.GetDownImage(), dialog.GetDisabledImage());
    button->SetFade(entry.fade);
    if (entry.checkMode) {
        // Locked: shows Down until the dialog clears the check.
        button->SetLocked(TRUE);
        button->SetCheck(entry.checked);
    }
    if (entry.shape.IsValid()) {
        CRgn copy;
        if (copy.CopyFrom(entry.shape.Get()))
            button->SetButtonRgn(copy.Detach(), TRUE);
    }
    if (!entry.caption.empty()) {
        if (_FONT_INFO* font = GetFontManager().GetFont(entry.fontName)) {
            button->SetFont(font->fontKey);
            button->SetTextFormat(static_cast<UINT>(font->format));
            button->SetShadow(font->shadow != 0);
            button->SetTextColors(&font->normalColor, &font->overColor, &font->downColor, &font->disabledColor,
                                  &font->shadowColor);
            button->SetTextMargins(&font->textMargins);
            button->SetStateTextOffsets(&font->overOffsets, &font->downOffsets);
            const int offset[2] = {font->shadowDx, font->shadowDy};
            button->SetShadowOffset(offset);
        }
        button->SetWindowText(entry.caption);
    }
    return button;
}

CSkinDialog* CSkinButton::Dialog() const
{
    return dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CSkinButton::OnMouseMove(UINT flags, POINT point)
{
    CBitmapBtn::OnMouseMove(flags, point);
    if (CSkinDialog* dialog = Dialog())
        dialog->OnControlHover(m_name, point.x, point.y);
}

void CSkinButton::OnLButtonUp(UINT flags, POINT point)
{
    CBitmapBtn::OnLButtonUp(flags, point);
    const RECT client = GetClientRect();
    if (PtInRect(&client, point)) {
        Invalidate(FALSE);
        if (CSkinDialog* dialog = Dialog())
            dialog->OnButtonClickedIndex(m_index);
    }
}

} // namespace nsSkin
