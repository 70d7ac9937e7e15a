// The JPEG marker walk: fill bytes, markers without a length, segments with one, up to the scan.
#include "common/JpegSegments.h"

#include <cstring>

namespace nsExif {

bool VisitApp1Segments(const nsWin::CByteFile& file, const std::function<bool(const std::vector<uint8_t>&)>& visit)
{
    uint8_t start[2];
    if (!file.Read(0, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return false;
    int64_t position = 2;
    for (;;) {
        uint8_t marker[4];
        if (!file.Read(position, marker, 2) || marker[0] != 0xFF)
            return false;
        if (marker[1] == 0xFF) { // fill byte
            ++position;
            continue;
        }
        if (marker[1] == 0xDA || marker[1] == 0xD9) // image data or end: nothing more before it
            return false;
        if ((marker[1] >= 0xD0 && marker[1] <= 0xD7) || marker[1] == 0x01) {
            position += 2;
            continue;
        }
        if (!file.Read(position + 2, marker + 2, 2))
            return false;
        const uint16_t length = Read16(marker + 2, false); // counts its own two bytes
        if (length < 2)
            return false;
        if (marker[1] == 0xE1) {
            std::vector<uint8_t> data(length - 2u);
            if (!data.empty() && !file.Read(position + 4, data.data(), static_cast<DWORD>(data.size())))
                return false;
            if (visit(data))
                return true;
        }
        position += 2 + length;
    }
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
