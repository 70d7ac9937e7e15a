// Copying a bitmap's pixels through a buffer of the caller's.
#include "engine/titles/TitleBitmapPixels.h"

// Locks the whole bitmap with the caller's memory as the buffer, so GDI+ fills `pixels` in
// LockBits when reading and takes them back in UnlockBits when writing; `pixels` must hold width *
// height values.
bool CopyBitmapPixels(Gdiplus::Bitmap& bitmap, DWORD* pixels, bool write)
{
    const INT width = static_cast<INT>(bitmap.GetWidth());
    const INT height = static_cast<INT>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    data.Width = width;
    data.Height = height;
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels;
    const UINT mode =
        (write ? Gdiplus::ImageLockModeWrite : Gdiplus::ImageLockModeRead) | Gdiplus::ImageLockModeUserInputBuf;
    if (bitmap.LockBits(&all, mode, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    // When writing, the copy happens here, so this result counts too.
    return bitmap.UnlockBits(&data) == Gdiplus::Ok;
}
