// The skin's list box: a system list box painted over a background picture. Items are drawn
// without a background of their own in one text colour; the selected row is a wash of that colour
// over the picture; scrolling and selection changes repaint the picture under the items.
#pragma once

#include <functional>

#include "classlib/GdiObjects.h"
#include "classlib/TextControls.h"

namespace nsSkin {

class CBitmapListBox : public CListBox {
public:
    void SetTextColor(COLORREF color);
    // Takes the bitmap (the list box owns it); an invalid bitmap changes nothing.
    void SetBackgroundBitmap(HBITMAP bitmap);
    // The background becomes its own top-left part of the client size (after a relayout).
    void CropBackgroundToClient();
    HBITMAP GetBackground() const { return m_background.Get(); }
    // Rows show a picture in a box of `box` at their left, the text after it: `picture(row)`
    // gives the row's picture (not owned, drawn centred in the box) or none.
    void SetRowPictures(SIZE box, std::function<HBITMAP(int row)> picture);
    // Where a row's picture box lies in client coordinates; empty without row pictures.
    RECT RowPictureRect(int row);
    COLORREF GetTextColor() const { return m_textColor; }
    BOOL IsDirty() const { return m_dirty; }

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;

    void PaintBackground(HDC dc, const RECT& client);
    void PaintItems(HDC dc, const RECT& client);

    CBitmap m_background;
    BOOL m_dirty = FALSE;
    HBRUSH m_nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HBITMAP m_paintedBackground = nullptr; // the background in use, set at every paint
    COLORREF m_textColor = 0xFF0000;
    SIZE m_pictureBox{};
    std::function<HBITMAP(int)> m_rowPicture;
};

} // namespace nsSkin
