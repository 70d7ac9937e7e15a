// The EXIF orientation of a JPEG file as a clockwise turn: 0, 90, 180 or 270. Anything unexpected
// (no file, no EXIF segment, a broken walk) gives 0.
#pragma once

int ReadJpegOrientation(const wchar_t* path);
