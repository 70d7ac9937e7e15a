// SkinScrollBar.dll: the standard scroll bars of a window keep all their behaviour (hit testing,
// tracking, messages); the library paints over them in the skin's colours whenever the window
// paints its frame or its scroll state changes: a flat track, a rounded thumb and chevron arrows.
#define SKINSCROLLBAR_LIBRARY
#include "interfaces/SkinScrollBar.h"

#include "common/Gdi.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT_PTR kSubclassId = 0x53534231; // "SSB1"

struct SColors {
    COLORREF track = RGB(24, 26, 30);
    COLORREF thumb = RGB(70, 75, 84);
    COLORREF thumbHover = RGB(96, 102, 112);
    COLORREF thumbDown = RGB(24, 192, 255);
    COLORREF arrow = RGB(150, 156, 166);
};

SColors g_colors;

// What the overlay was drawn from last, per window (kept in a window property).
struct SState {
    SCROLLINFO vertical{};
    SCROLLINFO horizontal{};
    BOOL verticalShown = FALSE;
    BOOL horizontalShown = FALSE;
    BOOL tracking = FALSE;
    BOOL hot = FALSE;
};

const wchar_t* StateProperty()
{
    return L"Vostrel.SkinScrollBar";
}

SState* StateOf(HWND window)
{
    return static_cast<SState*>(GetPropW(window, StateProperty()));
}

COLORREF ReadColor(const char* file, const char* section, const char* key, COLORREF fallback)
{
    char value[64] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), file);
    if (!value[0])
        return fallback;
    int parts[3] = {0, 0, 0};
    const char* at = value;
    for (int& part : parts) {
        part = static_cast<int>(strtol(at, nullptr, 10)) & 0xFF;
        const char* comma = strchr(at, ',');
        if (!comma)
            break;
        at = comma + 1;
    }
    return RGB(parts[0], parts[1], parts[2]);
}

using nsWin::FillSolid;

void RoundBox(HDC dc, const RECT& rect, COLORREF color)
{
    const nsWin::CBrushHandle brush(CreateSolidBrush(color));
    const nsWin::CPenHandle pen(CreatePen(PS_SOLID, 1, color));
    const nsWin::CScopedSelect selectedBrush(dc, brush);
    const nsWin::CScopedSelect selectedPen(dc, pen);
    const int radius = static_cast<int>(std::min(rect.right - rect.left, rect.bottom - rect.top));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, radius, radius);
}

// A small chevron pointing up, down, left or right in the middle of the box.
void Chevron(HDC dc, const RECT& box, int direction, COLORREF color)
{
    const int cx = static_cast<int>(box.left + box.right) / 2, cy = static_cast<int>(box.top + box.bottom) / 2;
    const int s = std::max(2, static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) / 5);
    POINT points[3];
    switch (direction) {
    case 0:
        points[0] = {cx - s, cy + s / 2};
        points[1] = {cx, cy - s / 2};
        points[2] = {cx + s, cy + s / 2};
        break;
    case 1:
        points[0] = {cx - s, cy - s / 2};
        points[1] = {cx, cy + s / 2};
        points[2] = {cx + s, cy - s / 2};
        break;
    case 2:
        points[0] = {cx + s / 2, cy - s};
        points[1] = {cx - s / 2, cy};
        points[2] = {cx + s / 2, cy + s};
        break;
    default:
        points[0] = {cx - s / 2, cy - s};
        points[1] = {cx + s / 2, cy};
        points[2] = {cx - s / 2, cy + s};
        break;
    }
    const nsWin::CPenHandle pen(CreatePen(PS_SOLID, 2, color));
    const nsWin::CScopedSelect selected(dc, pen);
    Polyline(dc, points, 3);
}

void PaintBar(HWND window, HDC dc, const RECT& windowRect, LONG objectId, const SState& state)
{
    SCROLLBARINFO info{sizeof(info)};
    if (!GetScrollBarInfo(window, objectId, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) ||
        (info.rgstate[0] & STATE_SYSTEM_OFFSCREEN))
        return;
    RECT bar = info.rcScrollBar;
    OffsetRect(&bar, -windowRect.left, -windowRect.top);
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    const bool vertical = objectId == OBJID_VSCROLL;
    FillSolid(dc, bar, g_colors.track);
    // The arrows are the system's size (Wine reports the thumb's length as dxyLineButton);
    // a bar too short for two gets two halves.
    const int length = static_cast<int>(vertical ? bar.bottom - bar.top : bar.right - bar.left);
    const int button = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    RECT first = bar, second = bar;
    if (vertical) {
        first.bottom = first.top + button;
        second.top = second.bottom - button;
    } else {
        first.right = first.left + button;
        second.left = second.right - button;
    }
    const bool unavailable = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
    const COLORREF arrow = unavailable ? g_colors.thumb : g_colors.arrow;
    Chevron(dc, first, vertical ? 0 : 2, arrow);
    Chevron(dc, second, vertical ? 1 : 3, arrow);
    if (unavailable || info.xyThumbBottom <= info.xyThumbTop)
        return;
    RECT thumb = bar;
    if (vertical) {
        thumb.top = bar.top + info.xyThumbTop;
        thumb.bottom = bar.top + info.xyThumbBottom;
    } else {
        thumb.left = bar.left + info.xyThumbTop;
        thumb.right = bar.left + info.xyThumbBottom;
    }
    InflateRect(&thumb, vertical ? -3 : -1, vertical ? -1 : -3);
    RoundBox(dc, thumb, state.tracking ? g_colors.thumbDown : state.hot ? g_colors.thumbHover : g_colors.thumb);
}

void PaintOverlay(HWND window)
{
    SState* state = StateOf(window);
    if (!state)
        return;
    const nsWin::CWindowDC dc(window, nsWin::CWindowDC::EArea::Whole);
    if (!dc.Get())
        return;
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    PaintBar(window, dc, windowRect, OBJID_VSCROLL, *state);
    PaintBar(window, dc, windowRect, OBJID_HSCROLL, *state);
    // The corner between two bars.
    SCROLLBARINFO vertical{sizeof(vertical)}, horizontal{sizeof(horizontal)};
    if (GetScrollBarInfo(window, OBJID_VSCROLL, &vertical) && GetScrollBarInfo(window, OBJID_HSCROLL, &horizontal) &&
        !(vertical.rgstate[0] & STATE_SYSTEM_INVISIBLE) && !(horizontal.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
        RECT corner{vertical.rcScrollBar.left, horizontal.rcScrollBar.top, vertical.rcScrollBar.right,
                    horizontal.rcScrollBar.bottom};
        OffsetRect(&corner, -windowRect.left, -windowRect.top);
        FillSolid(dc, corner, g_colors.track);
    }
}

bool SameInfo(const SCROLLINFO& a, const SCROLLINFO& b)
{
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos && a.nTrackPos == b.nTrackPos;
}

// True when a scroll state differs from the one the overlay shows.
bool ScrollStateChanged(HWND window, SState& state)
{
    SCROLLINFO vertical{sizeof(vertical), SIF_ALL}, horizontal{sizeof(horizontal), SIF_ALL};
    GetScrollInfo(window, SB_VERT, &vertical);
    GetScrollInfo(window, SB_HORZ, &horizontal);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const BOOL verticalShown = (style & WS_VSCROLL) != 0, horizontalShown = (style & WS_HSCROLL) != 0;
    const bool changed = !SameInfo(vertical, state.vertical) || !SameInfo(horizontal, state.horizontal) ||
                         verticalShown != state.verticalShown || horizontalShown != state.horizontalShown;
    state.vertical = vertical;
    state.horizontal = horizontal;
    state.verticalShown = verticalShown;
    state.horizontalShown = horizontalShown;
    return changed;
}

LRESULT CALLBACK ScrollBarSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    SState* state = StateOf(window);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, ScrollBarSubclass, kSubclassId);
        delete state;
        RemovePropW(window, StateProperty());
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (!state)
        return DefSubclassProc(window, message, wParam, lParam);
    const bool onBar =
        (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) && (wParam == HTVSCROLL || wParam == HTHSCROLL);
    if (onBar)
        state->tracking = TRUE;
    // The system draws its own hover look on a bar as the mouse moves over it and when it leaves
    // the frame: the skin's look goes over it once the default handling is done.
    bool hoverChanged = false;
    if (message == WM_NCMOUSEMOVE) {
        const BOOL hot = wParam == HTVSCROLL || wParam == HTHSCROLL;
        hoverChanged = hot || hot != state->hot;
        state->hot = hot;
    } else if (message == WM_NCMOUSELEAVE || (message == WM_MOUSEMOVE && state->hot)) {
        hoverChanged = true;
        state->hot = FALSE;
    }
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    // The window's own handler may have released its bars (a control does so at WM_DESTROY):
    // the state read before the call is gone then.
    if (!IsWindow(window) || !(state = StateOf(window)))
        return result;
    if (hoverChanged) {
        ScrollStateChanged(window, *state);
        PaintOverlay(window);
        return result;
    }
    if (onBar) {
        state->tracking = FALSE;
        ScrollStateChanged(window, *state);
        PaintOverlay(window);
        return result;
    }
    switch (message) {
    // A list view has the system redraw its bar while it paints, even when nothing about the bar
    // changed: after painting the skin's look goes over it again.
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_STYLECHANGED:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
        ScrollStateChanged(window, *state);
        PaintOverlay(window);
        break;
    default:
        // Scroll positions set from outside a message of this window show at its next message.
        if (ScrollStateChanged(window, *state))
            PaintOverlay(window);
        break;
    }
    return result;
}

} // namespace

extern "C" {

BOOL SkinSB_InitializeApp()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return TRUE;
}

BOOL SkinSB_UninitializeApp()
{
    return TRUE;
}

BOOL SkinSB_LoadSkin(const char* skinFile, const char* section)
{
    if (!skinFile || !section)
        return FALSE;
    if (GetFileAttributesA(skinFile) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    const SColors defaults;
    g_colors.track = ReadColor(skinFile, section, "TrackColor", defaults.track);
    g_colors.thumb = ReadColor(skinFile, section, "ThumbColor", defaults.thumb);
    g_colors.thumbHover = ReadColor(skinFile, section, "ThumbHoverColor", defaults.thumbHover);
    g_colors.thumbDown = ReadColor(skinFile, section, "ThumbDownColor", defaults.thumbDown);
    g_colors.arrow = ReadColor(skinFile, section, "ArrowColor", defaults.arrow);
    return TRUE;
}

BOOL SkinSB_InitializeScrollBar(HWND window)
{
    if (!window || !IsWindow(window) || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return FALSE;
    if (StateOf(window))
        return TRUE;
    auto* state = new SState();
    if (!SetPropW(window, StateProperty(), state)) {
        delete state;
        return FALSE;
    }
    if (!SetWindowSubclass(window, ScrollBarSubclass, kSubclassId, 0)) {
        RemovePropW(window, StateProperty());
        delete state;
        return FALSE;
    }
    ScrollStateChanged(window, *state);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL SkinSB_UnInitializeScrollBar(HWND window)
{
    SState* state = window ? StateOf(window) : nullptr;
    if (!state)
        return FALSE;
    RemoveWindowSubclass(window, ScrollBarSubclass, kSubclassId);
    RemovePropW(window, StateProperty());
    delete state;
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

LRESULT SkinSB_ParentWndProc(HWND, UINT, WPARAM, LPARAM)
{
    // The skinned bars send no notifications of their own: nothing for a parent to hand over.
    return 0;
}

} // extern "C"
