// Finds the embedded thumbnail: the first directory's link to the next one, then that directory's
// offset and length entries; every offset is checked against the segment.
#include "common/ExifThumbnail.h"

#include "common/ByteFile.h"
#include "common/JpegSegments.h"

namespace {

using nsExif::Read16;
using nsExif::Read32;

constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;

// The offset of the directory after the one at `directory`, 0 when there is none or it is broken.
uint32_t NextDirectory(const nsExif::STiffData& tiff, uint32_t directory)
{
    if (uint64_t(directory) + 2 > tiff.size)
        return 0;
    const uint16_t entries = Read16(tiff.bytes + directory, tiff.littleEndian);
    const uint64_t link = uint64_t(directory) + 2 + 12 * uint64_t(entries);
    if (link + 4 > tiff.size)
        return 0;
    return Read32(tiff.bytes + link, tiff.littleEndian);
}

// A LONG (or SHORT) value of one entry.
bool EntryValue(const uint8_t* entry, bool littleEndian, uint32_t& value)
{
    const uint16_t type = Read16(entry + 2, littleEndian);
    if (Read32(entry + 4, littleEndian) != 1)
        return false;
    if (type == 4)
        value = Read32(entry + 8, littleEndian);
    else if (type == 3)
        value = Read16(entry + 8, littleEndian);
    else
        return false;
    return true;
}

bool ThumbnailInSegment(const std::vector<uint8_t>& segment, std::vector<uint8_t>& jpeg)
{
    nsExif::STiffData tiff;
    if (!nsExif::FindTiffData(segment, tiff))
        return false;
    const uint32_t second = NextDirectory(tiff, tiff.firstDirectory);
    if (second < 8 || second == tiff.firstDirectory || uint64_t(second) + 2 > tiff.size)
        return false;
    const uint16_t entries = Read16(tiff.bytes + second, tiff.littleEndian);
    uint32_t offset = 0;
    uint32_t length = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t at = uint64_t(second) + 2 + 12 * uint64_t(i);
        if (at + 12 > tiff.size)
            return false;
        const uint8_t* entry = tiff.bytes + at;
        const uint16_t tag = Read16(entry, tiff.littleEndian);
        if (tag == kThumbnailOffsetTag && !EntryValue(entry, tiff.littleEndian, offset))
            return false;
        if (tag == kThumbnailLengthTag && !EntryValue(entry, tiff.littleEndian, length))
            return false;
    }
    if (offset < 8 || length < 4 || uint64_t(offset) + length > tiff.size)
        return false;
    const uint8_t* start = tiff.bytes + offset;
    if (start[0] != 0xFF || start[1] != 0xD8)
        return false;
    jpeg.assign(start, start + length);
    return true;
}

} // namespace

bool ReadExifThumbnail(const wchar_t* path, std::vector<uint8_t>& jpeg)
{
    jpeg.clear();
    if (!path || !*path)
        return false;
    const nsWin::CByteFile file(path);
    if (!file.IsOpen())
        return false;
    return nsExif::VisitApp1Segments(
        file, [&jpeg](const std::vector<uint8_t>& segment) { return ThumbnailInSegment(segment, jpeg); });
}
