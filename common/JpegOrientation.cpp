// Walks the JPEG markers to the EXIF segment (an APP1 segment that starts with "Exif" and two
// zeros; other APP1 segments, such as XMP, are passed over) and reads the orientation tag of its
// first directory, wherever the TIFF header's offset puts it inside the segment.
#include "common/JpegOrientation.h"

#include "common/ByteFile.h"
#include "common/JpegSegments.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

using nsExif::Read16;
using nsExif::Read32;

// TIFF sizes of field types 1 to 12.
constexpr uint32_t kTypeSizes[12] = {1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The orientation value in one APP1 segment's data (the bytes after its length), or 0 when the
// segment is not EXIF or holds none. Every offset is checked against the segment.
int OrientationInSegment(const std::vector<uint8_t>& data)
{
    nsExif::STiffData tiffData;
    if (!nsExif::FindTiffData(data, tiffData))
        return 0;
    const uint8_t* tiff = tiffData.bytes;
    const size_t tiffSize = tiffData.size;
    const bool littleEndian = tiffData.littleEndian;
    const uint32_t directory = tiffData.firstDirectory;
    const uint16_t entries = Read16(tiff + directory, littleEndian);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = uint64_t(directory) + 2 + 12 * uint64_t(i);
        if (at + 12 > tiffSize)
            return 0;
        const uint8_t* entry = tiff + at;
        const uint16_t type = Read16(entry + 2, littleEndian);
        const uint32_t count = Read32(entry + 4, littleEndian);
        if (type >= 1 && type <= 12) {
            // A value stored elsewhere must lie inside the segment, or the directory is broken.
            const uint64_t size = uint64_t(count) * kTypeSizes[type - 1];
            if (size > 4 && uint64_t(Read32(entry + 8, littleEndian)) + size > tiffSize)
                return 0;
        }
        if (Read16(entry, littleEndian) == kOrientationTag && type == kShortType && count >= 1)
            return Read16(entry + 8, littleEndian);
    }
    return 0;
}

// The first EXIF APP1 segment that holds the tag gives the value.
int OrientationValue(const nsWin::CByteFile& file)
{
    int value = 0;
    nsExif::VisitApp1Segments(file, [&value](const std::vector<uint8_t>& data) {
        value = OrientationInSegment(data);
        return value != 0;
    });
    return value;
}

} // namespace

int ReadJpegOrientationTag(const wchar_t* path)
{
    if (!path || !*path)
        return 1;
    const nsWin::CByteFile file(path);
    if (!file.IsOpen())
        return 1;
    const int value = OrientationValue(file);
    return value >= 1 && value <= 8 ? value : 1;
}

int ReadJpegOrientation(const wchar_t* path)
{
    switch (ReadJpegOrientationTag(path)) {
    case 3:
        return 180;
    case 6:
        return 90;
    case 8:
        return 270;
    default:
        return 0;
    }
}
