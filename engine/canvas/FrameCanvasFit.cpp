// Picture fitting.
#include "engine/canvas/FrameCanvasFit.h"

RECT FitPictureToFrame(const RECT& frame, const RECT& picture)
{
    const LONG pictureWidth = picture.right - picture.left;
    const LONG pictureHeight = picture.bottom - picture.top;

    // The last corner accepted; without one the result is empty and centred.
    LONG lastX = frame.left;
    LONG lastY = frame.top;
    // An unloaded or degenerate picture has no ratio: dividing by its height would be undefined.
    if (pictureWidth > 0 && pictureHeight > 0) {
        const double ratio = static_cast<double>(pictureWidth) / static_cast<double>(pictureHeight);
        for (LONG i = 1;; ++i) {
            const LONG x = static_cast<LONG>(frame.left + i * ratio);
            const LONG y = frame.top + i;
            if (x < frame.left || x >= frame.right || y < frame.top || y >= frame.bottom)
                break;
            lastX = x;
            lastY = y;
        }
    }
    const LONG marginX = (frame.right - lastX) / 2;
    const LONG marginY = (frame.bottom - lastY) / 2;
    RECT fitted;
    fitted.left = frame.left + marginX;
    fitted.top = frame.top + marginY;
    fitted.right = fitted.left + (lastX - frame.left);
    fitted.bottom = fitted.top + (lastY - frame.top);
    return fitted;
}
