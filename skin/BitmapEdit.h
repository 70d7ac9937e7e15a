// The skin's text edit: a system edit without border or tab stop, drawn over a copy of the
// dialog picture under it in the skin's text colour, with a tooltip of its own.
#pragma once

#include "classlib/CommonControls.h"
#include "classlib/GdiObjects.h"
#include "classlib/TextControls.h"
#include "common/Gdi.h"

#include <string>

namespace nsSkin {

class CBitmapEdit : public CEdit {
public:
    ~CBitmapEdit() override = default;

    // A copy of that part of the source becomes the background; border and tab stop go.
    void SetBackground(RECT part, CBitmap* source);
    // Takes the bitmap's handle when it is a valid bitmap (the edit then owns it).
    void SetBackgroundBitmap(CBitmap* bitmap);
    void SetTextColor(COLORREF color);
    // Adds the one tool on first use, replaces its text on every call; nothing for no text.
    void SetTooltip(const std::wstring* text, BOOL activate);
    void SetEditFlag(int flag) { m_editFlag = flag; }
    int GetEditFlag() const { return m_editFlag; }
    COLORREF GetTextColor() const { return m_textColor; }
    HBITMAP GetBackground() const { return m_background.Get(); }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EnsureTooltip();

private:
    HBRUSH BackgroundBrush();

    HBRUSH m_nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    CBitmap m_background;
    COLORREF m_textColor = 0xFF0000;
    CToolTipCtrl m_toolTip;
    int m_editFlag = 1;
    nsWin::CGdiObject<HBRUSH> m_backgroundBrush; // pattern of the background, made on first paint
};

} // namespace nsSkin
