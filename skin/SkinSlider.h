// The slider the skinned dialog makes for each TRACKBARINFO entry: a bitmap slider that knows its
// skin identity and reports presses, drags, releases, wheel turns and hovering to the dialog.
#pragma once

#include "skin/BitmapSlider.h"

#include <memory>
#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinSliderEntry;

class CSkinSlider : public CBitmapSlider {
public:
    // Background = the dialog picture at the rectangle; each thumb = its picture without the last
    // column and row; the pictures stay the caller's.
    void SetBitmaps(HBITMAP dialogImage, const RECT* rect, HBITMAP normal, HBITMAP dragged, HBITMAP hover,
                    HBITMAP disabled);
    // Each channel part is a copy of its source at its rectangle; a missing source leaves the part.
    void SetChannelBitmaps(const std::array<HBITMAP, 3>& sources, const std::array<RECT, 3>& rects);

    static std::unique_ptr<CSkinSlider> CreateFromEntry(SSkinSliderEntry& entry, CSkinDialog& dialog);

    std::wstring m_name;
    int m_index = 0;
    RECT m_skinRect{};
    BOOL m_pressed = FALSE;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPoint) override;

private:
    void Report(int code);
};

} // namespace nsSkin
