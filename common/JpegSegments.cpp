// The JPEG marker walk: fill bytes, markers without a length, segments with one, up to the scan.
#include "common/JpegSegments.h"

#include <cstring>

namespace nsExif {

bool WalkJpegMarkers(const nsWin::CByteFile& file, const JpegMarkerVisit& visit)
{
    uint8_t start[2];
    if (!file.Read(0, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return false;
    int64_t position = 2; // at the 0xFF of the next marker
    while (file.Reads() < kMostJpegWalkReads) {
        uint8_t block[512];
        const int64_t left = file.Length() - position;
        if (left < 2)
            return false;
        const DWORD count = static_cast<DWORD>(left < int64_t(sizeof(block)) ? left : int64_t(sizeof(block)));
        if (!file.Read(position, block, count) || block[0] != 0xFF)
            return false;
        DWORD at = 1;
        while (at < count && block[at] == 0xFF) // fill bytes
            ++at;
        if (at == count) {
            position += count - 1; // the last 0xFF may still start the marker
            continue;
        }
        position += at - 1;
        const uint8_t kind = block[at];
        if (kind == 0xDA || kind == 0xD9) // image data or end: nothing more before it
            return false;
        if (kind == 0xD8 || (kind >= 0xD0 && kind <= 0xD7) || kind == 0x01) {
            if (visit(kind, position, 0))
                return true;
            position += 2;
            continue;
        }
        uint8_t length[2];
        if (at + 2 < count) {
            length[0] = block[at + 1];
            length[1] = block[at + 2];
        } else if (!file.Read(position + 2, length, 2)) {
            return false;
        }
        const uint16_t segment = Read16(length, false);
        if (segment < 2)
            return false;
        if (visit(kind, position, segment))
            return true;
        position += 2 + int64_t(segment);
    }
    return false;
}

bool VisitApp1Segments(const nsWin::CByteFile& file, const std::function<bool(const std::vector<uint8_t>&)>& visit)
{
    return WalkJpegMarkers(file, [&](uint8_t kind, int64_t position, uint16_t length) {
        if (kind != 0xE1 || length < 2)
            return false;
        std::vector<uint8_t> data(length - 2u);
        if (!data.empty() && !file.Read(position + 4, data.data(), static_cast<DWORD>(data.size())))
            return false;
        return visit(data);
    });
}

bool FindTiffData(const std::vector<uint8_t>& segment, STiffData& tiff)
{
    static const uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (segment.size() < 6 + 8 || std::memcmp(segment.data(), kExif, 6) != 0)
        return false;
    tiff.bytes = segment.data() + 6;
    tiff.size = segment.size() - 6;
    if (tiff.bytes[0] == 'I' && tiff.bytes[1] == 'I')
        tiff.littleEndian = true;
    else if (tiff.bytes[0] == 'M' && tiff.bytes[1] == 'M')
        tiff.littleEndian = false;
    else
        return false;
    if (Read16(tiff.bytes + 2, tiff.littleEndian) != 42)
        return false;
    tiff.firstDirectory = Read32(tiff.bytes + 4, tiff.littleEndian);
    return tiff.firstDirectory >= 8 && uint64_t(tiff.firstDirectory) + 2 <= tiff.size;
}

} // namespace nsExif
