// Turning a decoded photo upright by the EXIF orientation its file carries, for all eight values
// (cameras and phones store the sensor's rows and only note how the picture is to be shown).
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

// The turn and flip that shows a picture stored with EXIF orientation `tag` upright.
Gdiplus::RotateFlipType UprightTurnForTag(int tag);
// True when the tag swaps width and height (5 to 8).
bool TagSwapsSides(int tag);
// Turns the bitmap decoded from `path` upright; false when it was upright already or the turn failed.
bool TurnUpright(Gdiplus::Bitmap& bitmap, const wchar_t* path);
// The same for a bitmap whose file's tag was read already (an embedded thumbnail has its photo's).
bool TurnUprightByTag(Gdiplus::Bitmap& bitmap, int tag);
