// The profile popup: the profile groups in a column on the left, the profiles of the selected
// group in a scrolling grid of picture cells on the right. It is made on demand, closes itself
// when it loses the keyboard focus, reports the pick to its owner with kProfilePopupPick from the
// path that destroys its window, and deletes itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "classlib/CommonControls.h"
#include "classlib/GdiObjects.h"
#include "classlib/Wnd.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "shell/views/ProfilePopupOpener.h"

struct IAppSettings;
struct ILanguageManager;

// The look of the popup, from the skin section [ProfilePopup].
struct SProfilePopupLook {
    COLORREF text = 0, background = 0, highlightText = 0, highlightBackground = 0, border = 0;
    int width = 0, height = 0, splitLine = 0, maxColumn = 0;
    int itemLeft = 0, itemTop = 0, itemWidth = 0, itemHeight = 0, spanH = 0, spanV = 0, iconHeight = 0;
    std::wstring groupFont, listFont;
};

class CProfilePopup : public CWnd {
public:
    // Builds the popup and its window and shows it. The groups are copied: the store rebuilds its
    // filtered lists at the next "Device" or "Format" request. With an anchor (a screen rectangle) the popup opens at
    // its top right; otherwise below the owner. The opener keeps no pointer: the popup deletes itself when closed. With
    // bounds (a screen rectangle, the window it belongs to) it is kept inside them: moved in, and its grid's gaps (then
    // its columns) narrowed until it fits their width.
    static CProfilePopup* Create(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                                 const RECT* anchor, const RECT* bounds = nullptr);

    void SetLanguage(ILanguageManager* language) { m_language = language; }
    // An anchored popup in the user's language with the item chosen: what the module hands out
    // as the ProfilePopupOpener.
    static bool OpenAnchored(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings,
                             ILanguageManager* language, const RECT& anchor, const RECT& bounds, int item);

    // Preselection: the group, then the item; out-of-range indexes are ignored.
    void Select(int group, int item);
    void SelectGroup(int index);
    void HighlightItem(int index);
    int ItemFromPoint(POINT client) const;

    int GetSelectedGroup() const { return m_selectedGroup; }
    int GetHoveredItem() const { return m_hoveredItem; }
    int GetScrollPosition() const { return m_scrollPosition; }
    int GetScrollMaximum() const { return m_scrollMaximum; }
    int GetGroupRowHeight() const { return m_groupRowHeight; }
    const SProfilePopupLook& GetLook() const { return m_look; }
    HFONT GetGroupFont() const { return m_groupFont; }
    HFONT GetListFont() const { return m_listFont; }
    HWND GetToolTipWindow() const { return m_toolTip.m_hWnd; }
    bool IsAnchored() const { return m_anchor.left || m_anchor.top || m_anchor.right || m_anchor.bottom; }

    // A comma list of size in points, weight, face, underline and italic over the stock GUI font.
    static HFONT CreateFontFromSpec(const std::wstring& spec);
    // The cell of an item in client coordinates (scrolled), for tests and keyboard scrolling.
    RECT ItemRect(int index) const;
    // One line of a cell's name under its picture, in client coordinates.
    struct LabelLine {
        std::wstring text;
        RECT rect{};
    };
    // The lines of an item's name of the selected group as they are drawn.
    std::vector<LabelLine> ItemLabelLines(int index) const;
    // A group's row, and the part of it its name is drawn in (left of the submenu arrow).
    RECT GroupRowRect(int index) const;
    RECT GroupTextRect(int index) const;
    // The arrow's width at the row's right end and the gap before it.
    static constexpr int kGroupArrowRoom = 12 + 3;
    // The name shown for a group or profile: its translation.
    std::wstring Translate(const std::wstring& text) const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    CProfilePopup(const std::vector<SProfileGroup>& groups, CWnd* owner, IAppSettings* settings, const RECT* anchor);
    ~CProfilePopup() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCTW* create) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKillFocus(HWND next) override;
    void OnMouseMove(UINT flags, POINT point) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPoint) override;
    void OnVScroll(UINT code, UINT position, HWND scrollBar) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    virtual void OnItemClick(POINT point);

private:
    // Skin and measures (ProfilePopupSkin.cpp).
    void LoadSkin();
    void MeasureRows();
    int GetTextHeight();
    void FitWindow();
    // Narrows the grid to the width: gaps first (down to a few pixels), then whole columns.
    void FitWidth(int width);

    // Painting (ProfilePopupPaint.cpp).
    void DrawGroups(HDC dc);
    void DrawGroupRow(HDC dc, int index);
    void DrawItems(HDC dc);
    void DrawProfileItem(HDC dc, int index);
    void DrawBorder(HDC dc);
    void DrawLabel(HDC dc, HFONT font, const std::wstring& text, RECT rect, UINT format, bool highlighted);
    std::vector<LabelLine> LayOutLabel(HDC dc, const std::wstring& text, const RECT& label) const;
    RECT LabelRect(const RECT& cell) const;

    // Scrolling.
    void UpdateScrollRange();
    void SetScrollRange(int maximum);
    void ScrollTo(int position);
    int PageStep(bool down) const;
    void EnsureItemVisible(int index);

    void EnsureToolTip();
    void OnButtonUp(POINT point);
    void OnNcDestroy(LRESULT& result);
    void MoveHighlight(UINT key);
    const SProfileGroup* SelectedGroup() const;

    IAppSettings* m_settings = nullptr;
    ILanguageManager* m_language = nullptr;
    CBrush m_backgroundBrush;
    SProfilePopupLook m_look;
    CWnd* m_owner = nullptr;
    HWND m_ownerWindow = nullptr; // kept apart: the owner's object may go before its window
    CFont m_groupFont;
    CFont m_listFont;
    int m_selectedGroup = -1;
    int m_hoveredItem = -1;
    int m_width = 0;
    int m_height = 0;
    int m_gridLeft = 0;
    int m_groupRowHeight = 0;
    int m_visibleHeight = 0;
    int m_scrollPosition = 0;
    int m_scrollMaximum = 0;
    CToolTipCtrl m_toolTip;
    std::wstring m_tipText;
    RECT m_anchor{};
    const std::vector<SProfileGroup> m_groups;
    bool m_hasRegion = false;
    bool m_pickedByKeyboard = false; // Enter: a pick wherever the cursor is
    bool m_cancelled = false;        // Escape: no pick whatever the cursor
};
