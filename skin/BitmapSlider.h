// A trackbar drawn wholly from bitmaps: a stretched channel background, a filled part growing
// with the position, an optional highlighted sub-range, and a thumb with four state pictures whose
// blue pixels are transparent. The system trackbar keeps only the range and the position.
#pragma once

#include "classlib/CommonControls.h"
#include "classlib/GdiObjects.h"

#include <array>

namespace nsSkin {

class CBitmapSlider : public CSliderCtrl {
public:
    enum EThumb { kThumbNormal = 0, kThumbDragged = 1, kThumbHover = 2, kThumbDisabled = 3 };

    ~CBitmapSlider() override;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // A value inside the range is the position (0 also clears the highlight); any other value
    // packs the highlight start (bits 24-31), its end (bits 16-23) and the position (bits 0-15).
    void SetPos(int value);
    int GetHighlightStart() const { return m_highlightStart; }
    int GetHighlightEnd() const { return m_highlightEnd; }
    bool IsDragging() const { return m_dragging; }
    bool IsHover() const { return m_hover; }
    RECT GetThumbRect() const;
    int ValueAt(POINT point) const;

protected:
    void RecalcTrack();
    SIZE ThumbSize() const;
    bool IsVertical() const;
    void NotifyParent(WORD code, int position);

    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnCaptureChanged(HWND newCapture) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

    void DrawSlider(HDC dc);
    void DrawThumb(HDC dc);

    CBitmap m_background;
    CBitmap m_filled;
    CBitmap m_highlight;
    std::array<CBitmap, 4> m_thumbs;
    POINT m_dragStart{};
    int m_dragStartPosition = 0;
    POINT m_trackMax{};
    POINT m_trackMin{};
    CToolTipCtrl m_toolTip;
    BOOL m_dragging = FALSE;
    BOOL m_hover = FALSE;
    BOOL m_captured = FALSE;
    int m_highlightStart = 0;
    int m_highlightEnd = 0;
};

} // namespace nsSkin
