// Picture sizes from file headers: JPEG frame markers, the PNG header chunk, the GIF screen, the
// BMP info header, the first TIFF directory.
#include "common/PictureHeader.h"

#include "common/ByteFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

uint32_t Big16(const uint8_t* b) { return uint32_t(b[0]) << 8 | b[1]; }
uint32_t Big32(const uint8_t* b) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; }
uint32_t Little16(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8; }
uint32_t Little32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool Found(SIZE* size, int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    size->cx = static_cast<LONG>(width);
    size->cy = static_cast<LONG>(height);
    return true;
}

// Walks the markers to the first start-of-frame (any coding: baseline, progressive, lossless...).
bool JpegSize(const nsWin::CByteFile& file, SIZE* size)
{
    int64_t position = 2;
    for (int segments = 0; segments < 1024; ++segments) {
        uint8_t marker[4];
        if (!file.Read(position, marker, 4) || marker[0] != 0xFF)
            return false;
        const uint8_t kind = marker[1];
        if (kind == 0xFF) { // fill byte
            ++position;
            continue;
        }
        if (kind == 0xD8 || (kind >= 0xD0 && kind <= 0xD7) || kind == 0x01) {
            position += 2;
            continue;
        }
        const bool startOfFrame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (startOfFrame) {
            uint8_t frame[5]; // precision, height, width
            if (!file.Read(position + 4, frame, sizeof(frame)))
                return false;
            return Found(size, Big16(frame + 3), Big16(frame + 1));
        }
        if (kind == 0xD9 || kind == 0xDA) // end of image or scan data before any frame
            return false;
        position += 2 + Big16(marker + 2);
    }
    return false;
}

bool TiffSize(const nsWin::CByteFile& file, bool little, SIZE* size)
{
    auto get16 = [little](const uint8_t* b) { return little ? Little16(b) : Big16(b); };
    auto get32 = [little](const uint8_t* b) { return little ? Little32(b) : Big32(b); };
    uint8_t head[8];
    if (!file.Read(0, head, sizeof(head)))
        return false;
    const int64_t directory = get32(head + 4);
    uint8_t countBytes[2];
    if (!file.Read(directory, countBytes, 2))
        return false;
    const uint32_t count = get16(countBytes);
    int64_t width = 0;
    int64_t height = 0;
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
        uint8_t entry[12];
        if (!file.Read(directory + 2 + 12 * int64_t(i), entry, sizeof(entry)))
            return false;
        const uint32_t tag = get16(entry);
        const uint32_t type = get16(entry + 2);
        const int64_t value = type == 3 ? get16(entry + 8) : type == 4 ? get32(entry + 8) : 0;
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
    }
    return Found(size, width, height);
}

} // namespace

bool ReadPictureHeaderSize(const wchar_t* path, SIZE* size)
{
    if (!path || !*path || !size)
        return false;
    const nsWin::CByteFile file(path);
    if (!file.IsOpen())
        return false;
    uint8_t head[26] = {};
    if (!file.Read(0, head, 12))
        return false;
    if (head[0] == 0xFF && head[1] == 0xD8)
        return JpegSize(file, size);
    if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
        return file.Read(0, head, 24) && Found(size, Big32(head + 16), Big32(head + 20));
    if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F')
        return Found(size, Little16(head + 6), Little16(head + 8));
    if (head[0] == 'B' && head[1] == 'M') {
        if (!file.Read(0, head, 26))
            return false;
        if (Little32(head + 14) == 12) // the old core header: 16-bit sides
            return Found(size, Little16(head + 18), Little16(head + 20));
        const int32_t height = static_cast<int32_t>(Little32(head + 22));
        return Found(size, static_cast<int32_t>(Little32(head + 18)), std::llabs(static_cast<int64_t>(height)));
    }
    if (head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0)
        return TiffSize(file, true, size);
    if (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)
        return TiffSize(file, false, size);
    return false;
}

bool IsPictureTooLarge(const wchar_t* path)
{
    SIZE size{};
    return ReadPictureHeaderSize(path, &size) &&
           static_cast<long long>(size.cx) * static_cast<long long>(size.cy) > kMaxPicturePixels;
}
