// The one rule that places a picture in a frame everywhere: production, titles, transitions, preview.
#pragma once

#include <windows.h>

// The rectangle in which a picture of the given size is drawn inside the frame: the picture's aspect
// ratio, grown one pixel of height at a time while the lower right corner stays strictly inside the
// frame, then centred. A picture without width or height gives an empty rectangle at the centre.
RECT FitPictureToFrame(const RECT& frame, const RECT& picture);

inline bool IsEmptyFit(const RECT& fitted)
{
    return fitted.right <= fitted.left || fitted.bottom <= fitted.top;
}
