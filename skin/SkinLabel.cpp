// The skin label: made from a TEXTINFO entry, reports to its dialog.
#include "skin/SkinLabel.h"

#include "skin/SkinDialog.h"

namespace nsSkin {

void CSkinLabel::SetBackground(const RECT* source, HBITMAP background)
{
    m_background = background;
    m_backgroundSource = source ? *source : RECT{};
}

std::unique_ptr<CSkinLabel> CSkinLabel::CreateFromEntry(SSkinLabelEntry& entry, CSkinDialog& dialog)
{
    auto label = std::make_unique<CSkinLabel>();
    label->m_name = entry.name;
    label->m_index = entry.index;
    label->m_skinRect = entry.rect;
    if (!label->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, entry.rect, &dialog, 0))
        return nullptr;
    label->SetBackground(&entry.backgroundRect, entry.background);
    label->SetFont(CSkinFontKey(entry.face, entry.points, entry.weight, false, entry.italic));
    label->SetTextFormat(static_cast<UINT>(entry.format));
    const COLORREF color = entry.color;
    label->SetTextColors(&color, &color, &color, &color, &color);
    label->SetScrolling(entry.scrolling);
    label->SetScrollClock(&dialog.GetLabelScrollClock());
    label->SetText(entry.text);
    return label;
}

CSkinDialog* CSkinLabel::Dialog() const
{
    return dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CSkinLabel::OnMouseMove(UINT, POINT point)
{
    // No hover tracking and no capture.
    if (CSkinDialog* dialog = Dialog())
        dialog->OnControlHover(m_name, point.x, point.y);
}

void CSkinLabel::OnLButtonUp(UINT flags, POINT point)
{
    CAnimatedLabel::OnLButtonUp(flags, point);
    if (CSkinDialog* dialog = Dialog())
        dialog->OnLabelClickedIndex(m_index);
}

} // namespace nsSkin
