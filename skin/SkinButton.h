// The button the skinned dialog makes for each entry of its BUTTONS section: a bitmap button that
// knows its skin identity and reports clicks (by index) and hovering (by name) to the dialog.
#pragma once

#include "skin/BitmapButton.h"

#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinButtonEntry;

class CSkinButton : public CBitmapBtn {
public:
    // Four pictures read at the same rectangle; removes the border and tab-stop styles.
    void SetStateBitmaps(int left, int top, int right, int bottom, HBITMAP normal, HBITMAP over, HBITMAP down,
                         HBITMAP disabled);

    // The window for the entry as a child of the dialog (id 0), set up from the entry; null when
    // the window cannot be made.
    static std::unique_ptr<CSkinButton> CreateFromEntry(SSkinButtonEntry& entry, CSkinDialog& dialog);

    int m_index = 0;
    RECT m_skinRect{};
    int m_lastBoundValue = -1;
    std::wstring m_name;
    std::wstring m_imageEnum;
    std::wstring m_tooltipEnum;
    std::wstring m_captionEnum;
    BOOL m_groupMember = FALSE;

protected:
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;

private:
    CSkinDialog* Dialog() const;
};

} // namespace nsSkin
