// The skin list that stands in for a template page both template dialogs show: found among the
// dialog's skin lists and given the rows' font and height.
#pragma once

#include "common/Gdi.h"

namespace nsSkin {
class CBitmapListBox;
class CSkinDialog;
} // namespace nsSkin

namespace nsTitleNav {

// The dialog's first skin list box, or none.
nsSkin::CBitmapListBox* FindLinkList(const nsSkin::CSkinDialog& dialog);
// Rows a pointer can hit easily, in the skin's face; the font is made once into `font`.
// Its scroll bar is the skin's.
void StyleLinkList(nsSkin::CBitmapListBox& list, nsWin::CFontHandle& font, int rowHeight);
// Gives the scroll bar back before the list goes.
void ReleaseLinkList(nsSkin::CBitmapListBox* list);

} // namespace nsTitleNav
