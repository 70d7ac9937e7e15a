// Bitmap helpers of the skin engine, shared by the dialog and the controls. A missing DC or
// bitmap makes each of them do nothing (or fail), never crash: skin problems draw empty.
#pragma once

#include "classlib/GdiObjects.h"

#include <string>

namespace nsSkin {

// The top-left part of the bitmap, of the rectangle's size, copied 1:1 to the rectangle.
void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, bool stretch);
// Fills the rectangle with copies of the bitmap, the last ones cut at the right and bottom edges.
void TileBitmap(HBITMAP bitmap, const RECT& rect, HDC dc);
// A new bitmap compatible with the DC holding the rectangle of the source (the whole source
// without a rectangle). FALSE when DC, out or source are missing or the size is empty; the new
// bitmap is handed out even when the copy itself fails.
BOOL CopyBitmapPart(HDC dc, HBITMAP* out, HBITMAP source, const RECT* rect);
// CopyBitmapPart's bitmap when the copy succeeded (the caller owns it), else none.
HBITMAP CopiedBitmapPart(HDC dc, HBITMAP source, const RECT* rect);
// CopyBitmapPart; on success the target's previous picture is deleted and replaced.
BOOL CopyBitmapRect(HDC dc, CBitmap& target, HBITMAP source, const RECT& rect);
// The top-left width x height part as a new bitmap compatible with the desktop window's DC.
HBITMAP CropBitmap(HBITMAP bitmap, int width, int height);
// Loads a picture file (any format the image class reads); on success reports its size and
// replaces the bitmap's picture, on failure changes nothing.
BOOL LoadSkinImage(const std::wstring& path, CBitmap& bitmap, SIZE* size);
// Gives the bitmap a copy of the named image-list image; FALSE (and an empty bitmap) when the
// name is not found.
BOOL LoadListImage(const std::wstring& name, CBitmap& bitmap);
// Draws the whole bitmap at (x, y) leaving out the pixels of the key colour.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, COLORREF key, int x, int y);
// The region of the pixels that are not transparent: a pixel is transparent when each channel
// lies from the key's value to that value plus the tolerance's (at most 255). The caller owns it;
// none for a missing bitmap. An all-transparent bitmap gives an empty region.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance);
// The region of a skin's mask picture: all but its white (within 0x10 of each channel).
HRGN CreateMaskRegion(HBITMAP mask);

} // namespace nsSkin
