// GDI+ helpers shared by the media file's decode, property and save paths.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

class CWicPicture;
namespace nsDIBFilter {
class CDIB;
}

// The file as a GDI+ bitmap; null when it cannot be opened or decoded.
std::unique_ptr<Gdiplus::Bitmap> OpenGdiplusBitmap(const wchar_t* path);
// The picture fitted into the box (never enlarged), turned upright by the orientation tag, as a
// thumbnail (bottom row first); the box becomes the made size, the stored size the picture's own.
nsDIBFilter::CDIB* ShrinkUpright(CWicPicture& picture, int orientationTag, SIZE* box, SIZE* storedSize);
