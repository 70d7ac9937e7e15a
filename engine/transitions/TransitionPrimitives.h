// Drawing primitives shared by the transition renderers and the preview: block copies through
// circle and clock-sweep clips, and the constant-opacity colour matrix.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include "common/Gdi.h"
#include "engine/canvas/FrameCanvas.h"

// Copies the whole bitmap to the top-left corner of the surface.
void DrawBitmap(const CFrameCanvas& bitmap, HDC surface);

// Copies the part of the bitmap inside the circle of the radius about the bitmap's centre (integer
// halves of its size) to the same place on the surface. Radius 0 copies nothing.
void DrawCircleIn(HDC surface, int radius, const CFrameCanvas& bitmap);

// Copies the whole bitmap to the surface except the inside of that circle.
void DrawCircleOut(int radius, HDC surface, const CFrameCanvas& bitmap);

// The part of the width x height rectangle swept clockwise from 12 o'clock about the centre through
// the angle in degrees, as a winding-filled polygon region. 0 and angles outside 0..360 give an
// empty region, 360 the whole rectangle. The caller owns the region.
nsWin::CRegionHandle CreateSweepRegion(int width, int height, float angle);

// Sets the colour matrix that keeps the colours and multiplies the alpha by the opacity (0..1).
Gdiplus::Status SetImageAttributesAlpha(Gdiplus::ImageAttributes& attributes, float opacity);

// The value rounded to single precision, also where the compiler would keep more (x87).
float RoundToFloat(double value);
