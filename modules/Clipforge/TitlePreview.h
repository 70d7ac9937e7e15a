// The title editor's preview: the title at a time, drawn by the production's title renderer,
// fitted into an output frame of the given size, and that frame fitted into the box on black.
#pragma once

#include <windows.h>

#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleFrameRenderer.h"

// The renderer keeps the title's pictures and fonts from one painted frame to the next.
void PaintTitlePreview(HDC dc, const RECT& box, const SC_Title_Profile& title, int timeMs, SIZE frame,
                       CTitleFrameRenderer& renderer);
