// The pixel size a picture file claims in its header, read without decoding it, and the bound
// above which a picture is refused: a decoder trusts the header and allocates for it, so a tiny
// broken file that claims 20000 x 20000 would take gigabytes and most of a minute.
#pragma once

#include <windows.h>

// No camera a user owns reaches this; panoramas stitched from such photos stay below it too.
inline constexpr long long kMaxPicturePixels = 100'000'000;

// Width and height from the header of a JPEG, PNG, GIF, BMP or TIFF file. False when the file
// cannot be read or is none of these (the decoder then decides).
bool ReadPictureHeaderSize(const wchar_t* path, SIZE* size);
// True when the header claims more than kMaxPicturePixels.
bool IsPictureTooLarge(const wchar_t* path);
