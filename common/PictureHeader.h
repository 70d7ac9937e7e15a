// The pixel size a picture file claims in its header, read without decoding it, and the bound
// above which a picture is refused: a decoder trusts the header and allocates for it, so a tiny
// broken file that claims 20000 x 20000 would take gigabytes and most of a minute.
#pragma once

#include <windows.h>

#include <cstddef>

// No camera a user owns reaches this; panoramas stitched from such photos stay below it too.
inline constexpr long long kMaxPicturePixels = 100'000'000;

// Width and height from the header of a JPEG, PNG, GIF, BMP, TIFF or ICO file (the largest of an
// icon's pictures), or an enhanced or placeable metafile. False when the file cannot be read, is
// none of these, or its header does not give the size once and plainly.
bool ReadPictureHeaderSize(const wchar_t* path, SIZE* size);
// The same for a picture in memory; `reads` gets the reads the header took.
bool ReadPictureHeaderSize(const void* bytes, size_t length, SIZE* size, size_t* reads = nullptr);
// True when the header claims more than kMaxPicturePixels.
bool IsPictureTooLarge(const wchar_t* path);
// True when a picture must not be decoded: its header gives no size or claims more than
// kMaxPicturePixels. The decoders are handed only pictures that pass.
bool IsPictureRefused(const wchar_t* path);
bool IsPictureRefused(const void* bytes, size_t length);
