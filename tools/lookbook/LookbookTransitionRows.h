// Sheet rows for the transition kinds: two pictures fitted at the render size, one row per kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/FrameCanvas.h"
#include "engine/transitions/TransitionKind.h"
#include "tools/lookbook/LookbookRows.h"

class CTransitionRows : public ILookbookRows {
public:
    // False in `loaded` tells which pictures could not be read (their canvases stay black).
    CTransitionRows(const std::wstring& fromPicture, const std::wstring& toPicture, int width, int height,
                    int firstKind, int lastKind);
    bool FromLoaded() const { return m_fromLoaded; }
    bool ToLoaded() const { return m_toLoaded; }

    int RowCount() const override { return static_cast<int>(m_kinds.size()); }
    std::wstring RowLabel(int row) const override;
    std::wstring RowNote(int row) const override;
    bool RenderAt(int row, double fraction, CFrameCanvas& frame) override;

private:
    CFrameCanvas m_from;
    CFrameCanvas m_to;
    bool m_fromLoaded = false;
    bool m_toLoaded = false;
    std::vector<int> m_kinds;
    std::vector<std::unique_ptr<CTransitionKind>> m_renderers;
};
