// The template dialogs' skin list.
#include "shell/views/titlenav/LinkList.h"

#include "interfaces/SkinScrollBar.h"
#include "skin/BitmapListBox.h"
#include "skin/SkinDialog.h"

namespace nsTitleNav {

// Finds a dialog's skin list and lends it a font, a row height and the skin's scroll bar. The
// first box that really is a CBitmapListBox is returned, or null; ReleaseLinkList accepts that
// null, StyleLinkList needs a list.
nsSkin::CBitmapListBox* FindLinkList(const nsSkin::CSkinDialog& dialog)
{
    for (const auto& entry : dialog.GetListBoxes())
        if (auto* list = dynamic_cast<nsSkin::CBitmapListBox*>(entry->window.get()))
            return list;
    return nullptr;
}

void StyleLinkList(nsSkin::CBitmapListBox& list, nsWin::CFontHandle& font, int rowHeight)
{
    if (!list.m_hWnd)
        return;
    // A negative height sets the character height without the leading. WM_SETFONT does not copy
    // the font, so the caller's handle must outlive the list's use of it.
    if (!font.Get())
        font = nsWin::CFontHandle(::CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                                DEFAULT_PITCH, L"DejaVu Sans"));
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    list.SendMessage(LB_SETITEMHEIGHT, 0, rowHeight);
    SkinSB_InitializeScrollBar(list.m_hWnd); // without the library the system's scroll bar stays
}

void ReleaseLinkList(nsSkin::CBitmapListBox* list)
{
    if (list && list->m_hWnd)
        SkinSB_UnInitializeScrollBar(list->m_hWnd);
}

} // namespace nsTitleNav
