// Walks the JPEG markers to the EXIF segment (an APP1 segment that starts with "Exif" and two
// zeros; other APP1 segments, such as XMP, are passed over) and reads the orientation tag of its
// first directory, wherever the TIFF header's offset puts it inside the segment.
#include "common/JpegOrientation.h"

#include "common/ByteFile.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uint16_t Read16(const uint8_t* bytes, bool littleEndian)
{
    return littleEndian ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8)
                        : static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t Read32(const uint8_t* bytes, bool littleEndian)
{
    return littleEndian ? (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24)
                        : (uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]));
}

// TIFF sizes of field types 1 to 12.
constexpr uint32_t kTypeSizes[12] = {1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The orientation value in one APP1 segment's data (the bytes after its length), or 0 when the
// segment is not EXIF or holds none. Every offset is checked against the segment.
int OrientationInSegment(const std::vector<uint8_t>& data)
{
    static const uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (data.size() < 6 + 8 || std::memcmp(data.data(), kExif, 6) != 0)
        return 0;
    const uint8_t* tiff = data.data() + 6;
    const size_t tiffSize = data.size() - 6;
    bool littleEndian = false;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        littleEndian = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return 0;
    if (Read16(tiff + 2, littleEndian) != 42)
        return 0;
    const uint32_t directory = Read32(tiff + 4, littleEndian); // from the start of the TIFF header
    if (directory < 8 || uint64_t(directory) + 2 > tiffSize)
        return 0;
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

// Walks the markers up to the image data; the first EXIF APP1 segment gives the value.
int OrientationValue(const nsWin::CByteFile& file)
{
    uint8_t start[2];
    if (!file.Read(0, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return 0;
    int64_t position = 2;
    for (;;) {
        uint8_t marker[4];
        if (!file.Read(position, marker, 2) || marker[0] != 0xFF)
            return 0;
        if (marker[1] == 0xFF) { // fill byte
            ++position;
            continue;
        }
        if (marker[1] == 0xDA || marker[1] == 0xD9) // image data or end: no EXIF before it
            return 0;
        if ((marker[1] >= 0xD0 && marker[1] <= 0xD7) || marker[1] == 0x01) {
            position += 2;
            continue;
        }
        if (!file.Read(position + 2, marker + 2, 2))
            return 0;
        const uint16_t length = Read16(marker + 2, false); // counts its own two bytes
        if (length < 2)
            return 0;
        if (marker[1] == 0xE1) {
            std::vector<uint8_t> data(length - 2u);
            if (!data.empty() && !file.Read(position + 4, data.data(), static_cast<DWORD>(data.size())))
                return 0;
            if (const int value = OrientationInSegment(data))
                return value;
        }
        position += 2 + length;
    }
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
