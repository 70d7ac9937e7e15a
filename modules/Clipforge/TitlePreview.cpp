// The title editor's preview.
#include "modules/Clipforge/TitlePreview.h"

#include <objidl.h>

#include <gdiplus.h>

#include "engine/canvas/FrameCanvasFit.h"

void PaintTitlePreview(HDC dc, const RECT& box, const SC_Title_Profile& title, int timeMs, SIZE frame,
                       CTitleFrameRenderer& renderer)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off screen first, so playing does not flicker.
    Gdiplus::Bitmap canvas(width, height, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&canvas);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        const RECT shown = FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, frame.cx, frame.cy});
        if (title.width > 0 && title.height > 0) {
            if (Gdiplus::Bitmap* picture = renderer.DrawFrame(title, timeMs)) {
                const RECT placed = FitPictureToFrame(shown, RECT{0, 0, title.width, title.height});
                graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
                graphics.DrawImage(picture, Gdiplus::Rect(placed.left, placed.top, placed.right - placed.left,
                                                                placed.bottom - placed.top));
            }
        }
    }
    Gdiplus::Graphics screen(dc);
    screen.DrawImage(&canvas, box.left, box.top, width, height);
}
