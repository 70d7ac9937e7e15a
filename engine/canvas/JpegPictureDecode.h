// JPEG photos decoded by libjpeg-turbo at a reduced size where the frame needs no more: its decoder
// scales by 1/2, 1/4 and 1/8 while decoding, so a 12-megapixel photo for a 1280x720 frame costs a
// fraction of a full decode (GDI+ and WIC under Wine always decode the whole picture).
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <functional>
#include <memory>
#include <string>

// The largest of 1, 2, 4 and 8 that still leaves a stored picture of `stored` size at least `cover`
// pixels in both directions (rounding up, as the decoder does); 1 when the picture is not larger.
int JpegScaleDenominator(SIZE stored, SIZE cover);

// Decodes a JPEG file as 32-bit ARGB (opaque) at 1/denominator of its stored size, the denominator
// chosen by `choose` from the stored size (before any EXIF turn). Null when the file is no JPEG the
// decoder reads as colour or grey (the caller falls back to GDI+), or on any decoder error.
std::unique_ptr<Gdiplus::Bitmap> DecodeJpegScaled(const std::wstring& path,
                                                  const std::function<int(SIZE stored)>& choose);
