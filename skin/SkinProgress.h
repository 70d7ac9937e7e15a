// The progress bar the skinned dialog makes for each PROGRESSINFO entry: reports positions set by
// the mouse to the dialog.
#pragma once

#include "skin/BitmapProgress.h"

#include <memory>
#include <string>

namespace nsSkin {

class CSkinDialog;
struct SSkinProgressEntry;

class CSkinProgress : public CBitmapProgress {
public:
    // The three pictures read at the same rectangle; no thumb.
    void SetBitmaps(int left, int top, int right, int bottom, HBITMAP background, HBITMAP played, HBITMAP reachable);

    static std::unique_ptr<CSkinProgress> CreateFromEntry(SSkinProgressEntry& entry, CSkinDialog& dialog);

    std::wstring m_name;
    int m_index = 0;

protected:
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;

private:
    void Report();
};

} // namespace nsSkin
