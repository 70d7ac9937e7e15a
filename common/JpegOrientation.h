// The EXIF orientation of a JPEG file as a clockwise turn: 0, 90, 180 or 270. Anything unexpected
// (no file, no EXIF segment, a broken walk) gives 0.
#pragma once

int ReadJpegOrientation(const wchar_t* path);
// The EXIF orientation value itself, 1 to 8 (mirrored ones included); 1 when there is none.
int ReadJpegOrientationTag(const wchar_t* path);
