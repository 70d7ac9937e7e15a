// The list box the skinned dialog makes for each LISTBOXS entry. It reports nothing: the dialog
// reads it through the list-box operations. It starts empty.
#pragma once

#include "skin/BitmapListBox.h"

#include <memory>

namespace nsSkin {

class CSkinDialog;
struct SSkinListBoxEntry;

class CSkinListBox : public CBitmapListBox {
public:
    // A copy of that part of the source becomes the background; border and tab stop go.
    void SetBackground(RECT part, CBitmap* source);

    static std::unique_ptr<CSkinListBox> CreateFromEntry(SSkinListBoxEntry& entry, CSkinDialog& dialog);

    int m_index = 0;
    RECT m_skinRect{};
};

} // namespace nsSkin
