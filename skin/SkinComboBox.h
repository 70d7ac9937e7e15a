// The combo box the skinned dialog makes for each COMBOBOXINFO entry: reports selections by
// index and entered texts by name.
#pragma once

#include "skin/BitmapComboBox.h"
#include "skin/SkinDialogControls.h"

#include <memory>
#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinComboBoxEntry;

class CSkinComboBox : public CBitmapComboBox {
public:
    // Four pictures read at one rectangle each; border and tab stop go.
    void SetBitmaps(const SSkinStatePictures& pictures);
    int SetCurSel(int index, int unused = 0) override;

    static std::unique_ptr<CSkinComboBox> CreateFromEntry(SSkinComboBoxEntry& entry, CSkinDialog& dialog);

    std::wstring m_name;
    int m_index = 0;
    RECT m_skinRect{};

protected:
    void OnTextEntered(int index, const std::wstring& text) override;

private:
    CSkinDialog* Dialog() const;
};

} // namespace nsSkin
