// Regions from mask pictures: one rectangle per run of opaque pixels, row by row from the top,
// combined into the region 2000 rectangles at a time.
#include "skin/SkinBitmaps.h"

#include "classlib/DC.h"
#include "common/Gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nsSkin {

namespace {

constexpr size_t kRectsPerRegion = 2000;

struct SChannelRange {
    int low;
    int high;
    bool Contains(int value) const { return value >= low && value <= high; }
};

SChannelRange RangeOf(COLORREF key, COLORREF tolerance, int shift)
{
    const int low = static_cast<int>((key >> shift) & 0xFF);
    return SChannelRange{low, std::min(255, low + static_cast<int>((tolerance >> shift) & 0xFF))};
}

// Adds the pending rectangles to the result (or makes them the result) and empties the list.
void Flush(std::vector<RECT>& rects, HRGN& result)
{
    if (rects.empty())
        return;
    RECT bounds = rects.front();
    for (const RECT& rect : rects) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    data->rdh.rcBound = bounds;
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    rects.clear();
    nsWin::CRegionHandle part(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
    if (!part.IsValid())
        return;
    if (!result) {
        result = part.Detach();
        return;
    }
    CombineRgn(result, result, part, RGN_OR);
}

} // namespace

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance)
{
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return nullptr;
    const int width = info.bmWidth;
    const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    // A top-down copy: row 0 in memory is the top row of the picture.
    nsWin::CDibSection pixels;
    if (!pixels.Create(width, height))
        return nullptr;
    {
        CMemDC source;
        CMemDC target;
        if (!source.IsValid() || !target.IsValid())
            return nullptr;
        source.SelectObject(bitmap);
        target.SelectObject(pixels.Get());
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
    }
    GdiFlush();
    const SChannelRange red = RangeOf(key, tolerance, 0);
    const SChannelRange green = RangeOf(key, tolerance, 8);
    const SChannelRange blue = RangeOf(key, tolerance, 16);
    const auto transparent = [&](DWORD pixel) { // DIB pixels are 0x00RRGGBB
        return red.Contains((pixel >> 16) & 0xFF) && green.Contains((pixel >> 8) & 0xFF) && blue.Contains(pixel & 0xFF);
    };

    HRGN result = nullptr;
    std::vector<RECT> rects;
    rects.reserve(100);
    for (int y = 0; y < height; ++y) {
        const DWORD* row = pixels.Bits() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            while (x < width && transparent(row[x]))
                ++x;
            const int start = x;
            while (x < width && !transparent(row[x]))
                ++x;
            if (x > start) {
                rects.push_back(RECT{start, y, x, y + 1});
                if (rects.size() == kRectsPerRegion)
                    Flush(rects, result);
            }
        }
    }
    Flush(rects, result);
    return result ? result : CreateRectRgn(0, 0, 0, 0);
}

HRGN CreateMaskRegion(HBITMAP mask)
{
    return CreateRegionFromBitmap(mask, RGB(255, 255, 255), 0x101010);
}

} // namespace nsSkin
