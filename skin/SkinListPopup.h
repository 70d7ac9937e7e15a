// The drop-down list of the skin combo box: a popup over the owner with up to ten rows and a
// scroll bar, hot row under the mouse, picks by click, Enter or F10, Escape to leave.
//
// The popup owns its deletion: it deletes itself after its window is gone (the class library's
// auto-delete). Everyone else keeps only its window handle and looks the popup up through
// FindListPopup, which finds nothing once the window is gone, so no freed popup is ever used.
// Closed by losing the focus it posts WM_APP+1001 (hot row, tag) to its owner; closed by its
// owner (CloseSilently) it posts nothing.
#pragma once

#include "classlib/GdiObjects.h"
#include "classlib/Wnd.h"

#include <array>
#include <string>
#include <vector>

namespace nsSkin {

constexpr UINT kPopupClosedMessage = WM_APP + 1001; // wParam hot row (-1 none), lParam tag
constexpr UINT kComboEnterMessage = WM_USER + 1000; // wParam VK_RETURN, lParam the key's lParam
constexpr UINT kComboTextMessage = WM_USER + 1001;  // wParam index, lParam the text (const wchar_t*)
constexpr int kPopupVisibleRows = 10;

struct SListPopupColors {
    COLORREF text = 0xD3D892;
    COLORREF background = 0x85582A;
    COLORREF hotText = 0xFFFFFF;
    COLORREF hotBackground = 0x492600;
    COLORREF border = 0xCDD0A5;
};

class CSkinListPopup : public CWnd {
public:
    // Makes and shows a popup below the owner's screen rectangle; none when the window cannot be
    // made. `registerAt` receives the popup's window when given.
    static CSkinListPopup* Open(const RECT& ownerScreenRect, const std::vector<std::wstring>& strings, int tag,
                                CWnd* owner, BOOL layered, const SListPopupColors& colors, BOOL keepFocus,
                                HWND* registerAt = nullptr);

    // Ends the popup without a report to the owner.
    void CloseSilently();
    bool IsClosing() const { return m_closing; }
    int GetHotItem() const { return m_hotItem; }
    int GetScrollPosition() const;
    int GetRowHeight() const { return m_rowHeight; }
    const std::vector<std::wstring>& GetStrings() const { return m_strings; }
    BYTE GetOpacity() const { return m_opacity; }

    virtual void OnClickAt(POINT* point);
    virtual void DrawItem(DRAWITEMSTRUCT* item);

protected:
    ~CSkinListPopup() override = default;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPoint) override;
    void OnVScroll(UINT code, UINT position, HWND scrollBar) override;
    void OnKillFocus(HWND next) override;

private:
    CSkinListPopup() = default;
    void Layout(const RECT& ownerScreenRect);
    void SelectItem(int index);
    void Close();
    void ScrollTo(int position);
    HFONT OwnerFont() const;
    bool ShowsScrollBar() const;

    COLORREF m_borderColor = 0;
    CRgn m_region;
    CBrush m_backgroundBrush;
    std::vector<std::wstring> m_strings;
    COLORREF m_textColor = 0;
    COLORREF m_backgroundColor = 0;
    COLORREF m_hotTextColor = 0;
    COLORREF m_hotBackgroundColor = 0;
    BYTE m_opacity = 92;
    int m_hotItem = -1;
    int m_tag = 0;
    HWND m_owner = nullptr;
    RECT m_ownerRect{};
    BOOL m_keepFocus = FALSE;
    bool m_closing = false;
    bool m_silent = false;
    int m_rowHeight = 18;
};

// The popup of a window handle, or none when the window is gone or is no list popup.
CSkinListPopup* FindListPopup(HWND window);

// The autocomplete popup that is open in the process (its window), or none.
HWND GetCurrentAutocompletePopup();
void SetCurrentAutocompletePopup(HWND popup);

} // namespace nsSkin
