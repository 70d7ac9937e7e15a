// Flicker-free painting: an off-screen surface over a target DC that copies itself back to the same
// place when it ends. On a printing target it draws straight into the target. It is a CDC of the
// class library built on the owners of common/Gdi.h (the class library's own CMemDC is a plain
// memory DC; this one lives in the media library's namespace).
#pragma once

#include "classlib/DC.h"

#include <optional>

namespace nsMedia {

class CMemDC : public CDC {
public:
    // The rectangle (logical units) defaults to the target's clip box. Mapping mode, window and
    // viewport extents are copied from the target.
    explicit CMemDC(HDC target, const RECT* rect = nullptr);
    // Copies only the mapping mode (the thumbnail viewer's form).
    struct SMappingModeOnly {};
    CMemDC(HDC target, const RECT& rect, SMappingModeOnly);
    ~CMemDC() override;

    bool IsOffscreen() const { return m_offscreen; }
    const RECT& GetRect() const { return m_rect; }

private:
    void Build(HDC target, const RECT* rect, bool copyExtents);

    std::optional<nsWin::CMemoryDC> m_memory;
    nsWin::CBitmapHandle m_bitmap;
    HGDIOBJ m_replaced = nullptr;
    HDC m_target = nullptr;
    RECT m_rect{};
    bool m_offscreen = false;
};

} // namespace nsMedia
