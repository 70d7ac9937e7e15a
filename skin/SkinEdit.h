// The edit the skinned dialog makes for each EDITS entry: reports text and focus changes.
#pragma once

#include "skin/BitmapEdit.h"

#include <memory>
#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinEditEntry;

class CSkinEdit : public CBitmapEdit {
public:
    static std::unique_ptr<CSkinEdit> CreateFromEntry(SSkinEditEntry& entry, CSkinDialog& dialog);

    std::wstring m_name;
    RECT m_skinRect{};
    int m_index = 0;
    std::wstring m_text; // the last text reported

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    CSkinDialog* Dialog() const;
};

} // namespace nsSkin
