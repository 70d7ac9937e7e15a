// The owner-drawn push button of the skin: one of four borrowed state pictures (Normal, Over,
// Down, Disabled), an optional caption with shadow, hover and press tracked with the capture, and
// an optional cross-fade between state pictures.
#pragma once

#include "classlib/Button.h"
#include "classlib/CommonControls.h"
#include "skin/SkinFonts.h"

#include <array>
#include <string>

namespace nsSkin {

class CBitmapBtn : public CButton {
public:
    enum EState { kNormal = 0, kOver = 1, kDown = 2, kDisabled = 3 };

    ~CBitmapBtn() override;

    // The same picture for all states, one part per state; the pictures stay the caller's.
    void SetBitmaps(HBITMAP picture, const RECT* normal, const RECT* over, const RECT* down, const RECT* disabled);
    void SetStatePictures(const std::array<HBITMAP, 4>& pictures, const std::array<RECT, 4>& rects);
    // The picture from the image cache, cut into four states (LoadBitmap) or one slice for all.
    void LoadBitmap(const std::wstring& path);
    void LoadBitmapSlice(const std::wstring& path, int slice);
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_checked; }
    void SetLocked(BOOL locked) { m_locked = locked; }
    // Keeps a copy for clipping; the window takes the handle.
    void SetButtonRgn(HRGN region, BOOL redraw);
    void SetFade(BOOL fade) { m_fadeEnabled = fade; }
    void SetShadow(BOOL shadow) { m_shadow = shadow; }
    void SetTextFormat(UINT format) { m_textFormat = format; }
    void SetTextColors(const COLORREF* normal, const COLORREF* over, const COLORREF* down, const COLORREF* disabled,
                       const COLORREF* shadow);
    void SetTextMargins(const RECT* margins);
    const RECT& GetTextMargins() const { return m_textMargins; }
    void SetStateTextOffsets(const RECT* over, const RECT* down);
    void SetShadowOffset(const int* offset);
    void SetFont(const CSkinFontKey& key) { m_fontKey = key; }
    void SetFontFromLogFont(const LOGFONTW* font);
    void SetFontFaceAndHeight(int pixelHeight, const std::wstring& face);

    int GetButtonState() const { return m_state; }
    int GetPreviousState() const { return m_previousState; }
    bool IsFading() const { return m_fading; }

    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void DrawBtnText(HDC dc, RECT rect, COLORREF color, UINT format);

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnKillFocus(HWND next) override;
    void OnCaptureChanged(HWND newCapture) override;
    void OnEnable(BOOL enable) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnTimer(UINT_PTR id) override;

    void StartFade();
    void StopFade();

    BOOL m_checked = FALSE;
    BOOL m_locked = FALSE;
    CToolTipCtrl m_toolTip;
    CRgn m_clip;
    std::array<HBITMAP, 4> m_images{};
    std::array<RECT, 4> m_sources{};
    CSkinFontKey m_fontKey;
    std::array<COLORREF, 4> m_textColors{GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNTEXT),
                                         GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_GRAYTEXT)};
    COLORREF m_shadowColor = GetSysColor(COLOR_BTNHIGHLIGHT);
    BOOL m_shadow = FALSE;
    UINT m_textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    RECT m_textMargins{};
    RECT m_overInsets{};
    RECT m_downInsets{};
    BOOL m_fading = FALSE;
    BOOL m_fadeEnabled = FALSE;
    int m_fadeCounter = 0;
    int m_state = kNormal;
    int m_previousState = kNormal;
    int m_shadowDx = 0;
    int m_shadowDy = 0;
};

// One cross-fade step into the DC, clipped to the region when there is one: below 128 the "from"
// part fades out, from 128 the "to" part fades in.
void DrawFadeStep(HDC dc, HRGN clip, int counter, HBITMAP from, const RECT& fromRect, HBITMAP to, const RECT& toRect);

} // namespace nsSkin
