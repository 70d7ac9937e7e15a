// Loading a picture file the way every part of the program shows it: refused when its header
// claims too much, upright by its EXIF orientation.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>

// A picture file decoded by GDI+ and turned upright by its EXIF orientation; null when it is
// missing, unreadable, has no pixels, or its header claims more than kMaxPicturePixels.
std::unique_ptr<Gdiplus::Bitmap> LoadPictureFile(const std::wstring& path);
