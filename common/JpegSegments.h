// The marker walk of a JPEG file up to its image data, shared by the readers of EXIF facts (the
// orientation, the embedded thumbnail), and the byte-order reads of the TIFF data inside EXIF.
#pragma once

#include "common/ByteFile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace nsExif {

inline uint16_t Read16(const uint8_t* bytes, bool littleEndian)
{
    return littleEndian ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8)
                        : static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint32_t Read32(const uint8_t* bytes, bool littleEndian)
{
    return littleEndian
               ? (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24)
               : (uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]));
}

// The most reads one walk takes: fill bytes are skipped in blocks, so this bounds the work of a
// file of any length while no real file comes near it.
inline constexpr size_t kMostJpegWalkReads = 65536;

// Offers every marker before the image data in file order: its kind, where its 0xFF is, and the
// length its segment gives (counting the two length bytes; 0 for markers without one), until
// `visit` returns true. True when a visit did; false for a file that is no JPEG, a broken walk,
// the image data or the end reached first, or more than kMostJpegWalkReads reads.
using JpegMarkerVisit = std::function<bool(uint8_t kind, int64_t position, uint16_t length)>;
bool WalkJpegMarkers(const nsWin::CByteFile& file, const JpegMarkerVisit& visit);

// Offers the data (the bytes after the length) of every APP1 segment before the image data, in
// file order, until `visit` returns true. True when a visit did; false for a file that is no JPEG,
// a broken walk, or no segment taken.
bool VisitApp1Segments(const nsWin::CByteFile& file, const std::function<bool(const std::vector<uint8_t>&)>& visit);

// The TIFF data of an EXIF segment ("Exif", two zeros, then the TIFF header): where it starts in
// the segment, its size and its byte order. False for any other segment.
struct STiffData {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    bool littleEndian = false;
    uint32_t firstDirectory = 0; // from the start of the TIFF header
};
bool FindTiffData(const std::vector<uint8_t>& segment, STiffData& tiff);

} // namespace nsExif
