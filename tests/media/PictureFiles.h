// Pictures written by the tests with GDI+, and EXIF segments spliced into JPEG files.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

namespace mediatest {

// Saves a width x height picture: left half red, right half blue, top row green (so orientation
// and row order can be read back). Mime is "image/png", "image/jpeg" or "image/bmp".
bool WritePicture(const std::wstring& path, const wchar_t* mime, int width, int height);
bool FindEncoder(const wchar_t* mime, CLSID& encoder);

// A 16-bit or 32-bit number appended in the given byte order, as EXIF directories hold them.
void Put16(std::string& out, unsigned value, bool littleEndian);
void Put32(std::string& out, unsigned value, bool littleEndian);
// A minimal EXIF APP1 segment (marker included) with one orientation entry.
std::string ExifSegment(bool littleEndian, unsigned short orientation);
// An EXIF APP1 segment as cameras write it: a first directory with the orientation, a second one
// whose offset and length entries point at `thumbnail` (JPEG bytes) carried after it. `shiftOffset`
// moves the offset entry by that many bytes (to point it elsewhere).
std::string ExifThumbnailSegment(bool littleEndian, unsigned short orientation, const std::string& thumbnail,
                                 int shiftOffset = 0);
// A JPEG picture of two colours side by side (0xAARRGGBB), left half and right half.
bool WriteTwoTonePicture(const std::wstring& path, int width, int height, DWORD left, DWORD right);
// The JPEG's bytes with a segment put right after the start-of-image marker.
std::string SpliceAfterStart(const std::string& jpeg, const std::string& segment);
// A JFIF APP0 segment (marker included).
std::string App0Segment();

// 0xAARRGGBB of a 32-bit pixel row (B, G, R, A bytes).
inline DWORD PixelAt(const BYTE* pixels, int width, int x, int y)
{
    return reinterpret_cast<const DWORD*>(pixels)[static_cast<size_t>(y) * width + x];
}
// Rough colour test that survives JPEG: which channel dominates.
inline bool IsRed(DWORD argb)
{
    return ((argb >> 16) & 0xFF) > 160 && (argb & 0xFF) < 96 && ((argb >> 8) & 0xFF) < 96;
}
inline bool IsBlue(DWORD argb)
{
    return (argb & 0xFF) > 160 && ((argb >> 16) & 0xFF) < 96 && ((argb >> 8) & 0xFF) < 96;
}
inline bool IsGreen(DWORD argb)
{
    return ((argb >> 8) & 0xFF) > 160 && ((argb >> 16) & 0xFF) < 96 && (argb & 0xFF) < 96;
}

} // namespace mediatest
