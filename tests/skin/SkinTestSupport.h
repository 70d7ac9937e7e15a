// Small bitmaps for skin tests: made from a pixel function, read back through a DC.
#pragma once

#include "classlib/GdiObjects.h"

#include <functional>

namespace skintest {

// A top-down 32-bit bitmap whose pixel (x, y) is colour(x, y).
inline HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    CBitmap bitmap;
    void* bits = nullptr;
    if (!bitmap.CreateDib32(width, height, &bits))
        return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            pixels[y * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return bitmap.Detach();
}

inline COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

} // namespace skintest
