// A GDI+ bitmap's pixels copied to or from memory of its size, for the title renderer and the fit.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

// 32-bit ARGB rows, no padding, converted by GDI+ straight from or into `pixels`; false on failure.
bool CopyBitmapPixels(Gdiplus::Bitmap& bitmap, DWORD* pixels, bool write);
