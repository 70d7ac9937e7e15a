// Picture files for tests of picture loading: photos stored turned as cameras store them (with
// the EXIF orientation that says how to show them), and files whose header claims a huge size.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// The upright scene every oriented sample shows: a green band over the top quarter, red below it
// on the left half, blue on the right half.
enum class ESceneColour { Green, Red, Blue, Other };
ESceneColour SceneColourAt(int x, int y, int width, int height);
// What a pixel (0x00RRGGBB or 0xAARRGGBB) looks like, loosely (JPEG blurs the colours).
ESceneColour ClassifyColour(DWORD colour);
// A COLORREF (0x00BBGGRR, as GetPixel gives it) as 0x00RRGGBB.
inline DWORD ToRgbWord(COLORREF colour)
{
    return static_cast<DWORD>(GetRValue(colour)) << 16 | static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
}

// Writes a JPEG holding the scene of uprightWidth x uprightHeight stored as EXIF orientation `tag`
// (1 to 8) describes, with an EXIF segment carrying the tag. GDI+ must be started.
bool WriteOrientedJpeg(const std::wstring& path, int uprightWidth, int uprightHeight, int tag);

// A small real picture of the MIME type ("image/jpeg", "image/png", ...) written by GDI+.
bool WriteSamplePicture(const std::wstring& path, const wchar_t* mime, int width, int height);

// A small real JPEG or PNG whose header is changed to claim width x height.
bool WriteHugeClaimJpeg(const std::wstring& path, int width, int height);
bool WriteHugeClaimPng(const std::wstring& path, int width, int height);

} // namespace testsupport
