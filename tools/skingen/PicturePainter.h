// Draws the pictures of a drawing script into a folder.
#pragma once

#include "tools/skingen/DrawScript.h"

#include <string>

namespace skingen {

// Draws every picture of the script into the folder (with a trailing backslash), making
// sub-folders as needed. Returns the number of pictures that failed; each failure is printed.
int DrawPictures(const CDrawScript& script, const std::wstring& folder);

// Writes a Windows icon file holding the picture at 32 x 32 and scaled to 16 x 16 (32-bit colour
// with alpha and an AND mask), the sizes the system's icon loading picks from.
bool SaveIconFile(Gdiplus::Bitmap& picture32, const std::wstring& path);

} // namespace skingen
