// The title editor's preview.
#include "modules/Clipforge/TitlePreview.h"

#include <objidl.h>

#include <gdiplus.h>

#include "engine/canvas/FrameCanvasFit.h"

void CTitlePreviewPainter::Paint(HDC dc, const RECT& box, const SC_Title_Profile& title, int timeMs, SIZE frame)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return;
    // Averaged into the box as the production averages it into the output frame, and put on the
    // screen in one copy, so playing does not flicker.
    const CFrameCanvas* shown = nullptr;
    if (title.width > 0 && title.height > 0) {
        if (Gdiplus::Bitmap* picture = m_renderer.DrawFrame(title, timeMs)) {
            const RECT output = FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, frame.cx, frame.cy});
            const RECT place = FitPictureToFrame(output, RECT{0, 0, title.width, title.height});
            // A frame that repeats the last one is already fitted.
            if (m_renderer.LastFrameRepeats())
                shown = m_fit.Shown(width, height, place);
            if (!shown)
                shown = m_fit.Fit(*picture, width, height, place);
        }
    }
    if (!shown) {
        if (!m_black.IsValid() || m_black.Width() != width || m_black.Height() != height)
            m_black.Create(width, height);
        shown = &m_black;
    }
    if (shown->IsValid())
        ::BitBlt(dc, box.left, box.top, width, height, shown->DC(), 0, 0, SRCCOPY);
}
