// The small JPEG picture a camera embeds in a photo's EXIF block (the second directory's
// JPEGInterchangeFormat and JPEGInterchangeFormatLength), read without decoding the photo.
#pragma once

#include <cstdint>
#include <vector>

// The embedded picture's bytes (they start with a JPEG start marker); false when the file has
// none or its directories point outside the EXIF segment.
bool ReadExifThumbnail(const wchar_t* path, std::vector<uint8_t>& jpeg);
