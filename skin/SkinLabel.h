// The label the skinned dialog makes for each TEXTINFO entry: reports clicks and hovering.
#pragma once

#include "skin/AnimatedLabel.h"

#include <memory>
#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinLabelEntry;

class CSkinLabel : public CAnimatedLabel {
public:
    void SetBackground(const RECT* source, HBITMAP background);

    static std::unique_ptr<CSkinLabel> CreateFromEntry(SSkinLabelEntry& entry, CSkinDialog& dialog);

    std::wstring m_name;
    int m_index = 0;
    RECT m_skinRect{};

protected:
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;

private:
    CSkinDialog* Dialog() const;
};

} // namespace nsSkin
