// The title editor's preview: the title at a time, drawn by the production's title renderer,
// fitted into an output frame of the given size, and that frame fitted into the box on black.
#pragma once

#include <windows.h>

#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleFrameFit.h"
#include "engine/titles/TitleFrameRenderer.h"

// Keeps the title's pictures and fonts, and the fitted frame, from one painted frame to the next:
// a frame costs the drawing of what moved. GDI+ must be running while it lives.
class CTitlePreviewPainter {
public:
    CTitlePreviewPainter() = default;
    CTitlePreviewPainter(const CTitlePreviewPainter&) = delete;
    CTitlePreviewPainter& operator=(const CTitlePreviewPainter&) = delete;

    void Paint(HDC dc, const RECT& box, const SC_Title_Profile& title, int timeMs, SIZE frame);

private:
    CTitleFrameRenderer m_renderer;
    CTitleFrameFit m_fit;
    CFrameCanvas m_black; // the box without a title
};
