// The skin list box: made from a LISTBOXS entry.
#include "skin/SkinListBox.h"

#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

namespace nsSkin {

void CSkinListBox::SetBackground(RECT part, CBitmap* source)
{
    if (source && source->IsValid()) {
        const nsWin::CWindowDC screen(nullptr);
        if (HBITMAP copy = CopiedBitmapPart(screen, source->Get(), &part))
            SetBackgroundBitmap(copy);
    }
    if (m_hWnd)
        ModifyStyle(WS_BORDER | WS_TABSTOP, 0, SWP_FRAMECHANGED);
}

std::unique_ptr<CSkinListBox> CSkinListBox::CreateFromEntry(SSkinListBoxEntry& entry, CSkinDialog& dialog)
{
    auto list = std::make_unique<CSkinListBox>();
    list->m_index = entry.index;
    list->m_skinRect = entry.rect;
    constexpr DWORD kStyle = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_SORT | LBS_NOTIFY;
    if (!list->Create(kStyle, entry.rect, &dialog, 0))
        return nullptr;
    CBitmap main;
    main.Attach(dialog.GetMainImage());
    list->SetBackground(entry.rect, &main);
    main.Detach(); // the dialog's picture: borrowed
    list->SetTextColor(entry.color);
    list->SetFont(dialog.GetFont() ? dialog.GetFont() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return list;
}

} // namespace nsSkin
