// The skin progress bar: made from a PROGRESSINFO entry, reports to its dialog.
#include "skin/SkinProgress.h"

#include "skin/SkinDialog.h"

namespace nsSkin {

void CSkinProgress::SetBitmaps(int left, int top, int right, int bottom, HBITMAP background, HBITMAP played,
                               HBITMAP reachable)
{
    const RECT part{left, top, right, bottom};
    SetStatePictures({background, reachable, played, nullptr}, {part, part, part, RECT{}});
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    Invalidate(FALSE);
}

std::unique_ptr<CSkinProgress> CSkinProgress::CreateFromEntry(SSkinProgressEntry& entry, CSkinDialog& dialog)
{
    auto bar = std::make_unique<CSkinProgress>();
    bar->m_name = entry.name;
    bar->m_index = entry.index;
    bar->m_horizontal = entry.horizontal;
    bar->m_clickable = entry.clickable;
    bar->m_notifyWhileDragging = entry.notifyWhileDragging;
    if (!bar->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, entry.rect, &dialog, 0))
        return nullptr;
    const SSkinStatePictures& pictures = entry.pictures;
    if (entry.picturesEnum.empty()) {
        // The dialog's Main, Down and Over pictures at the bar's rectangle.
        const RECT& rect = pictures.rects[0];
        bar->SetBitmaps(rect.left, rect.top, rect.right, rect.bottom, pictures.pictures[0], pictures.pictures[1],
                        pictures.pictures[2]);
    } else {
        // Image-list parts in slot order: background, reachable, played, thumb.
        bar->SetStatePictures(pictures.pictures, pictures.rects);
        bar->ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    }
    if (entry.shape.IsValid()) {
        CRgn copy;
        if (copy.CopyFrom(entry.shape.Get()))
            bar->SetButtonRgn(copy.Detach(), TRUE);
    }
    return bar;
}

void CSkinProgress::Report()
{
    if (auto* dialog = dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        dialog->NotifyProgress(m_index, static_cast<int>(m_position));
}

void CSkinProgress::OnMouseMove(UINT flags, POINT point)
{
    CBitmapProgress::OnMouseMove(flags, point);
    if (m_clickable && m_tracking && m_accepted && m_notifyWhileDragging)
        Report();
}

void CSkinProgress::OnLButtonUp(UINT flags, POINT point)
{
    const bool report = m_accepted && m_clickable;
    CBitmapProgress::OnLButtonUp(flags, point);
    if (report)
        Report();
}

} // namespace nsSkin
