// Area-averaging resampler for pictures drawn smaller than they are. GDI+ under Wine never averages
// when it shrinks, so a large photo drawn small aliases; every picture is shrunk here once, before
// it is drawn, by the transition canvases, the title renderer and the picture clips alike.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <memory>
#include <vector>

// How an averaged pixel is stored.
enum class EAreaAlpha {
    OverBlack, // composed over opaque black: every result is opaque (canvases, clip frames)
    Straight,  // the averaged alpha kept with un-premultiplied colours (pictures drawn later over others)
};

// Hands out source rows in increasing order: `width` pixels 0xAARRGGBB, or null when reading failed.
using PixelRowReader = std::function<const DWORD*(int y)>;

// Every target pixel becomes the mean of the source area it covers, weighted by coverage and by
// alpha. Works for any pair of sizes (a direction that grows is stretched). False on bad sizes or a
// failed read; the target is then left as it was or partly written.
bool ResampleByArea(int sourceWidth, int sourceHeight, const PixelRowReader& readRow, DWORD* target, int targetStride,
                    int targetWidth, int targetHeight, EAreaAlpha alpha);

// Columns [first, last) of one row; empty when last <= first.
struct SPixelRun {
    int first = 0;
    int last = 0;
    bool IsEmpty() const { return last <= first; }
};

// The same for a source of which only some pixels changed since the target was made from it this
// way: `changed` holds one run per source row, and only the target pixels whose area holds a changed
// pixel are computed again (the others keep their values, which are already the right ones). Those
// pixels come out exactly as ResampleByArea makes them. Rows are read in increasing order, a row
// possibly more than once.
bool ResampleChangedByArea(int sourceWidth, int sourceHeight, const PixelRowReader& readRow,
                           const std::vector<SPixelRun>& changed, DWORD* target, int targetStride, int targetWidth,
                           int targetHeight, EAreaAlpha alpha);

// The same from a GDI+ bitmap of any pixel format, read in bands of rows.
bool ResampleBitmapByArea(Gdiplus::Bitmap& source, DWORD* target, int targetStride, int targetWidth, int targetHeight,
                          EAreaAlpha alpha);

// A new 32-bit ARGB bitmap of the given size holding the picture, area-averaged, alpha kept.
// Null on bad sizes or failure.
std::unique_ptr<Gdiplus::Bitmap> ShrinkBitmapByArea(Gdiplus::Bitmap& source, int width, int height);
