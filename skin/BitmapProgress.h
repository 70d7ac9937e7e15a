// The seek and progress bar of the skin: a background, a reachable part up to a limit, a played
// part up to the position and a thumb keyed on black, in the four picture slots of the bitmap
// button. Clicks and drags set the position; presses beyond the limit are refused.
#pragma once

#include "skin/BitmapButton.h"

#include <string>

namespace nsSkin {

// Copies the source into the destination leaving out the pixels of the key colour.
void TransparentStretchBlt(HDC dest, const RECT& destRect, HDC source, const RECT& sourceRect, COLORREF key);

class CBitmapProgress : public CBitmapBtn {
public:
    enum ESlot { kBackground = 0, kReachable = 1, kPlayed = 2, kThumb = 3 };

    // The picture in all slots: background the first half, played part the second half.
    void LoadBitmap(const std::wstring& path);
    void SetPos(unsigned value);
    unsigned GetPos() const { return m_position; }
    void SetLimit(unsigned limit) { m_limit = limit; }
    void SetNotifyWhileDragging(BOOL notify) { m_notifyWhileDragging = notify; }

    BOOL m_horizontal = FALSE;
    unsigned m_position = 0;
    unsigned m_limit = 0;
    RECT m_thumbRect{};
    BOOL m_clickable = TRUE;
    unsigned m_maximum = 100; // written directly by the dialog from a bound command value
    BOOL m_tracking = FALSE;
    BOOL m_accepted = TRUE;
    BOOL m_notifyWhileDragging = TRUE;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;

    bool HasLimit() const { return m_limit != 0 && m_limit != 0xFFFF; }
    unsigned PositionAt(POINT point) const;
    unsigned Clamp(unsigned value) const;
};

} // namespace nsSkin
