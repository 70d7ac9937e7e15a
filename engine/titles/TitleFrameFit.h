// Title frames fitted into an output canvas frame after frame: each frame's pixels are compared with
// the last frame's, and only the canvas pixels whose source area holds a changed pixel are averaged
// again. The canvas holds what DrawPictureIntoRect draws for the frame, black around it.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <vector>

#include "engine/canvas/FrameCanvas.h"

class CTitleFrameFit {
public:
    CTitleFrameFit() = default;
    CTitleFrameFit(const CTitleFrameFit&) = delete;
    CTitleFrameFit& operator=(const CTitleFrameFit&) = delete;

    // The frame drawn into `target` of a black width x height canvas kept from call to call; null when
    // no canvas can be made. A frame drawn larger than it is goes through DrawPictureIntoRect whole.
    const CFrameCanvas* Fit(Gdiplus::Bitmap& frame, int width, int height, const RECT& target);
    // The canvas when it holds the last frame fitted into `target` of a width x height canvas, for a
    // frame known to be the same pixels again; otherwise null.
    const CFrameCanvas* Shown(int width, int height, const RECT& target) const;

private:
    bool ReadFrame(Gdiplus::Bitmap& frame, SIZE size);

    CFrameCanvas m_canvas;
    RECT m_target{};
    SIZE m_frameSize{};
    std::vector<DWORD> m_last; // the pixels of the frame the canvas shows; empty: none
    std::vector<DWORD> m_next;
};
