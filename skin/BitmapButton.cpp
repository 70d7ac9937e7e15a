// The bitmap button: drawing, hover and press tracking, cross-fades.
#include "skin/BitmapButton.h"

#include "common/Gdi.h"
#include "skin/SkinDialog.h"
#include "skin/SkinPictureCache.h"

#include <cstdlib>
#include <uxtheme.h>

namespace nsSkin {

namespace {

// Draws a push button from four pictures, one per state, and fades between them. Mouse, focus and
// enable messages move m_state, with m_previousState holding where a fade comes from; StartFade
// runs a timer, and OnTimer picks the two pictures to blend from that pair. While m_fading is set,
// DrawItem leaves the picture to the timer and draws the caption alone. Hover is followed through
// mouse capture, so the mouse handlers depend on the order in which state and capture change.
constexpr UINT_PTR kFadeTimer = 0;
constexpr UINT kFadeMilliseconds = 30;
// The counter runs 0, 60, 120, 180, 240; at 300 it is past 255 and the fade stops, so a full fade
// has five steps.
constexpr int kFadeStep = 60;

bool IsEmpty(const RECT& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

RECT Inset(RECT rect, const RECT& by)
{
    rect.left += by.left;
    rect.top += by.top;
    rect.right -= by.right;
    rect.bottom -= by.bottom;
    return rect;
}

// One alpha serves the whole part: the blend does not look at alpha in the picture's pixels. The
// part lands at the top left corner in its own size.
void BlendPart(HDC dc, HBITMAP picture, const RECT& part, BYTE alpha)
{
    if (!picture)
        return;
    nsWin::CMemoryDC source(dc);
    nsWin::CScopedSelect select(source.Get(), picture);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    AlphaBlend(dc, 0, 0, width, height, source.Get(), part.left, part.top, width, height, blend);
}

// Falls back to 96 so that the size conversions never divide by zero.
int DesktopPixelsPerInch()
{
    const nsWin::CWindowDC screen(nullptr);
    const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
    return pixels > 0 ? pixels : 96;
}

} // namespace

// The first half of the counter fades the old picture out, the second half the new one in: at 60
// the old has alpha 255 - 120 = 135, at 180 the new has 360 - 254 = 106. The two are not mixed in
// one step; the chosen one is blended over what the button already shows.
void DrawFadeStep(HDC dc, HRGN clip, int counter, HBITMAP from, const RECT& fromRect, HBITMAP to, const RECT& toRect)
{
    const int saved = SaveDC(dc);
    if (clip)
        SelectClipRgn(dc, clip);
    const int c = counter & 0xFF;
    if (c < 128)
        BlendPart(dc, from, fromRect, static_cast<BYTE>(255 - 2 * c));
    else
        BlendPart(dc, to, toRect, static_cast<BYTE>((2 * c - 254) % 256));
    RestoreDC(dc, saved);
}

CBitmapBtn::~CBitmapBtn() = default;

// The state values index both arrays, in the order normal, over, down, disabled. Bitmap handles
// are kept, not copied, so the pictures must outlive their use here.
void CBitmapBtn::SetStatePictures(const std::array<HBITMAP, 4>& pictures, const std::array<RECT, 4>& rects)
{
    m_images = pictures;
    m_sources = rects;
    if (m_hWnd) {
        ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
        Invalidate(FALSE);
    }
}

void CBitmapBtn::SetBitmaps(HBITMAP picture, const RECT* normal, const RECT* over, const RECT* down,
                            const RECT* disabled)
{
    // A missing rectangle becomes all zeros, so that state is drawn from the picture's top left
    // corner.
    const RECT none{};
    SetStatePictures({picture, picture, picture, picture},
                     {normal ? *normal : none, over ? *over : none, down ? *down : none, disabled ? *disabled : none});
}

void CBitmapBtn::LoadBitmap(const std::wstring& path)
{
    LoadBitmapSlice(path, -1);
}

// Cuts one picture into four state parts by comparing widths. A picture as wide as the button is
// stacked: 80 by 100 on a button 80 wide gives heights of 25. Otherwise the parts lie side by
// side: 320 wide gives 80 each. Without a window there is no size to compare, and nothing changes.
void CBitmapBtn::LoadBitmapSlice(const std::wstring& path, int slice)
{
    CBitmap* picture = LoadCachedBitmap(path);
    if (!picture || !m_hWnd)
        return;
    const SIZE size = picture->GetSize();
    const RECT client = GetClientRect();
    std::array<RECT, 4> slices{};
    for (int i = 0; i < 4; ++i) {
        if (client.right == size.cx)
            slices[i] = RECT{0, i * size.cy / 4, client.right, (i + 1) * size.cy / 4};
        else
            slices[i] = RECT{i * size.cx / 4, 0, (i + 1) * size.cx / 4, client.bottom};
    }
    // A slice from 0 to 3 serves all four states; -1 keeps them apart.
    if (slice >= 0 && slice < 4)
        slices = {slices[slice], slices[slice], slices[slice], slices[slice]};
    const HBITMAP handle = picture->Get();
    SetStatePictures({handle, handle, handle, handle}, slices);
}

void CBitmapBtn::SetCheck(BOOL check)
{
    // Brought to TRUE or FALSE first, so that a value such as 2 does not count as a change against
    // TRUE.
    check = check ? TRUE : FALSE;
    if (check != m_checked) {
        m_checked = check;
        if (check) {
            m_previousState = m_state;
            m_state = kDown;
        } else {
            m_previousState = m_state = kNormal;
        }
    }
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// Takes the region over from the caller. A copy stays in m_clip for drawing, because after
// SetWindowRgn the system owns the original and it must not be used or deleted here.
void CBitmapBtn::SetButtonRgn(HRGN region, BOOL redraw)
{
    m_clip.Delete();
    if (!region)
        return;
    m_clip.CopyFrom(region);
    nsWin::CRegionHandle owned(region);
    if (m_hWnd)
        ::SetWindowRgn(m_hWnd, owned.Detach(), redraw);
}

void CBitmapBtn::SetTextColors(const COLORREF* normal, const COLORREF* over, const COLORREF* down,
                               const COLORREF* disabled, const COLORREF* shadow)
{
    const COLORREF* colors[] = {normal, over, down, disabled};
    for (int i = 0; i < 4; ++i)
        if (colors[i])
            m_textColors[i] = *colors[i];
    if (shadow)
        m_shadowColor = *shadow;
}

void CBitmapBtn::SetTextMargins(const RECT* margins)
{
    if (margins)
        m_textMargins = *margins;
}

void CBitmapBtn::SetStateTextOffsets(const RECT* over, const RECT* down)
{
    if (over)
        m_overInsets = *over;
    if (down)
        m_downInsets = *down;
}

void CBitmapBtn::SetShadowOffset(const int* offset)
{
    if (offset) {
        m_shadowDx = offset[0];
        m_shadowDy = offset[1];
    }
}

void CBitmapBtn::SetFontFromLogFont(const LOGFONTW* font)
{
    if (!font)
        return;
    // Pixels to points: a height of -16 at 96 pixels per inch gives 16 * 72 / 96 = 12. The sign
    // just tells character height from cell height.
    const int points = MulDiv(std::abs(font->lfHeight), 72, DesktopPixelsPerInch());
    m_fontKey = CSkinFontKey(font->lfFaceName, points, font->lfWeight, font->lfUnderline != 0, font->lfItalic != 0);
}

void CBitmapBtn::SetFontFaceAndHeight(int pixelHeight, const std::wstring& face)
{
    // Weight, underline and italic carry over from the current font; 400 is the normal weight when
    // there is none.
    const int weight = m_fontKey.HasFont() ? m_fontKey.GetWeight() : 400;
    m_fontKey = CSkinFontKey(face, MulDiv(pixelHeight, 72, DesktopPixelsPerInch()), weight, m_fontKey.IsUnderline(),
                             m_fontKey.IsItalic());
}

void CBitmapBtn::PreSubclassWindow()
{
    // Visual themes would draw over the skin.
    if (HMODULE theme = LoadLibraryW(L"UxTheme.dll")) {
        using SetThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
        auto setTheme =
            reinterpret_cast<SetThemeFunction>(reinterpret_cast<void*>(GetProcAddress(theme, "SetWindowTheme")));
        if (setTheme)
            setTheme(m_hWnd, L"", L"");
        FreeLibrary(theme);
    }
    CButton::PreSubclassWindow();
    ModifyStyle(WS_TABSTOP, 0);
}

BOOL CBitmapBtn::PreTranslateMessage(MSG* msg)
{
    if (m_toolTip.m_hWnd && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        m_toolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CBitmapBtn::DrawItem(DRAWITEMSTRUCT* item)
{
    const HDC dc = item->hDC;
    if (m_clip.IsValid())
        SelectClipRgn(dc, m_clip.Get());
    if (item->itemState & ODS_DISABLED)
        m_state = kDisabled;
    const RECT client = GetClientRect();
    if (!m_fading) {
        // A locked button shows its check and nothing else; hover and press do not change its
        // picture.
        const int image = m_locked ? (m_checked ? kDown : kNormal) : m_state;
        if (m_images[image]) {
            nsWin::CMemoryDC source(dc);
            nsWin::CScopedSelect select(source.Get(), m_images[image]);
            BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), m_sources[image].left, m_sources[image].top,
                   SRCCOPY);
        }
    }
    RECT caption = client;
    if (!IsEmpty(m_textMargins))
        caption = Inset(caption, m_textMargins);
    if (m_state == kOver)
        caption = Inset(caption, m_overInsets);
    else if (m_state == kDown)
        caption = Inset(caption, m_downInsets);
    DrawBtnText(dc, caption, m_textColors[m_state], m_textFormat);
}

void CBitmapBtn::DrawBtnText(HDC dc, RECT rect, COLORREF color, UINT format)
{
    const std::wstring text = GetWindowText();
    if (text.empty())
        return;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    CFont* font = GetSkinFont(m_fontKey);
    if (font && font->IsValid())
        SelectObject(dc, font->Get());
    SetTextColor(dc, m_shadowColor);
    if (m_shadow && IsWindowEnabled()) {
        RECT shadowRect = rect;
        OffsetRect(&shadowRect, m_shadowDx, m_shadowDy);
        DrawTextW(dc, text.c_str(), -1, &shadowRect, format);
    }
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), -1, &rect, format);
    RestoreDC(dc, saved);
}

void CBitmapBtn::OnMouseMove(UINT flags, POINT point)
{
    CButton::OnMouseMove(flags, point);
    // A drag with the button held is ignored unless this button is in its hover state.
    if ((flags & MK_LBUTTON) && m_state != kOver)
        return;
    if (m_checked) {
        // Checked while it held the mouse for its hover: it lets the mouse go once the cursor
        // leaves, or the next click elsewhere would come to it.
        POINT screen = point;
        ClientToScreen(m_hWnd, &screen);
        if (GetCapture() == m_hWnd && !(flags & MK_LBUTTON) && WindowFromPoint(screen) != m_hWnd)
            ReleaseCapture();
        return;
    }
    // The cursor has come in: capture is taken so that moves outside the button still arrive and
    // its leaving can be noticed. This waits until the thread has an active window.
    if (GetCapture() != m_hWnd && GetActiveWindow() && (::GetWindow(m_hWnd, GW_OWNER) || ::GetParent(m_hWnd))) {
        if (m_state == kOver)
            m_previousState = kNormal;
        m_state = kOver;
        SetCapture(m_hWnd);
        StartFade();
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    // Mouse messages under capture come from anywhere: leaving is seen by the cursor position.
    POINT screen = point;
    ClientToScreen(m_hWnd, &screen);
    const HWND under = WindowFromPoint(screen);
    if (!under || under == m_hWnd)
        return;
    if (m_state == kOver) {
        m_previousState = kOver;
        m_state = kNormal;
        StartFade();
        Invalidate(FALSE);
    }
    if (!(flags & MK_LBUTTON)) {
        m_previousState = kOver;
        m_state = kNormal;
        StartFade();
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
    }
}

void CBitmapBtn::OnLButtonDown(UINT flags, POINT point)
{
    if (m_state == kOver) {
        m_previousState = kOver;
        m_state = kDown;
        StartFade();
        Invalidate(FALSE);
    }
    // A hovered button is already Down here, so OnCaptureChanged does not treat the release as a
    // change during hover. The base call then takes capture for the press itself.
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    CButton::OnLButtonDown(flags, point);
}

void CBitmapBtn::OnLButtonUp(UINT flags, POINT point)
{
    // The base sends the click to the parent first, and its handler may check the button or
    // destroy its window; the tests below look at what it left.
    CButton::OnLButtonUp(flags, point);
    if (m_state == kDown && !m_checked) {
        m_previousState = kDown;
        POINT screen = point;
        ClientToScreen(m_hWnd, &screen);
        const HWND under = WindowFromPoint(screen);
        if (under && under != m_hWnd) {
            // Both set to Normal marks a release outside, which OnTimer reads as a fade from Down.
            m_state = m_previousState = kNormal;
        } else {
            m_state = kOver;
            // Held as a hover is, so that the cursor leaving is seen: the click may have run a
            // menu, and the mouse moves on from where the menu left it.
            if (::IsWindow(m_hWnd) && IsWindowVisible() && GetCapture() != m_hWnd)
                SetCapture(m_hWnd);
        }
        StartFade();
        Invalidate(FALSE);
    }
}

void CBitmapBtn::OnKillFocus(HWND next)
{
    CButton::OnKillFocus(next);
    // A checked button shows its check, focused or not.
    if (!m_locked && !m_checked) {
        m_previousState = m_state;
        m_state = kNormal;
        StopFade();
    }
    Invalidate(FALSE);
}

void CBitmapBtn::OnCaptureChanged(HWND newCapture)
{
    CButton::OnCaptureChanged(newCapture);
    if (m_state == kOver) {
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CBitmapBtn::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    if (enable) {
        // A locked button comes back as Down, any other as Normal.
        m_state = m_locked ? kDown : kNormal;
    } else {
        StopFade();
        m_state = kDisabled;
    }
    Invalidate(FALSE);
}

BOOL CBitmapBtn::OnSetCursor(HWND, UINT, UINT)
{
    if (const HCURSOR cursor = CSkinDialog::GetProcessSkinCursor())
        ::SetCursor(cursor);
    // TRUE stops further cursor handling, so the parent does not replace the cursor.
    return TRUE;
}

BOOL CBitmapBtn::OnEraseBkgnd(HDC)
{
    return FALSE;
}

void CBitmapBtn::StartFade()
{
    if (m_locked || !m_fadeEnabled || !m_hWnd)
        return;
    m_fading = TRUE;
    // A fade still running is dropped and begun again from step 0.
    KillTimer(kFadeTimer);
    m_fadeCounter = 0;
    SetTimer(kFadeTimer, kFadeMilliseconds);
}

void CBitmapBtn::StopFade()
{
    if (m_hWnd)
        KillTimer(kFadeTimer);
    m_fadeCounter = 0;
    m_fading = FALSE;
}

void CBitmapBtn::OnTimer(UINT_PTR)
{
    m_fading = TRUE;
    if (m_fadeCounter > 255) {
        StopFade();
        return;
    }
    int from = m_previousState;
    int to = m_state;
    // Tests the current and previous states as one transition; pairs not listed below end the fade
    // undrawn.
    const auto pair = [&](int state, int previous) { return m_state == state && m_previousState == previous; };
    if (pair(kNormal, kNormal)) {
        // A press released outside: from the Down picture back to Normal.
        from = kDown;
    } else if (!(pair(kDown, kOver) || pair(kOver, kNormal) || pair(kNormal, kDown) || pair(kNormal, kOver) ||
                 pair(kOver, kDown))) {
        StopFade();
        return;
    }
    // Painted at once, outside WM_PAINT, in window coordinates; they match the client's once
    // SetStatePictures has taken the border away.
    const nsWin::CWindowDC dc(m_hWnd);
    DrawFadeStep(dc, m_clip.IsValid() ? m_clip.Get() : nullptr, m_fadeCounter, m_images[from], m_sources[from],
                 m_images[to], m_sources[to]);
    m_fadeCounter += kFadeStep;
}

} // namespace nsSkin
