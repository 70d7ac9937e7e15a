// Line glyphs for the skin's buttons and icons, drawn on a 24 x 24 grid and scaled into a box:
// media kinds, transport, file and window commands, devices. Strokes are round-capped so that they
// stay clean at 16 pixels.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>
#include <vector>

namespace skingen {

// Draws the glyph centred in the box at the largest whole scale of the grid that fits; false for
// an unknown name.
bool DrawGlyph(Gdiplus::Graphics& g, const std::wstring& name, const Gdiplus::RectF& box, const Gdiplus::Color& ink);

std::vector<std::wstring> GlyphNames();

} // namespace skingen
