// Picture sizes from file headers: JPEG frame markers, the PNG header chunk, the GIF screen, the
// BMP info header, the first TIFF directory, every picture of an icon, the metafile bounds.
#include "common/PictureHeader.h"

#include "common/ByteFile.h"
#include "common/JpegSegments.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

uint32_t Big16(const uint8_t* b)
{
    return uint32_t(b[0]) << 8 | b[1];
}
uint32_t Big32(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}
uint32_t Little16(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}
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

// The first start-of-frame (any coding: baseline, progressive, lossless...).
bool JpegSize(const nsWin::CByteFile& file, SIZE* size)
{
    bool found = false;
    nsExif::WalkJpegMarkers(file, [&](uint8_t kind, int64_t position, uint16_t) {
        const bool startOfFrame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (!startOfFrame)
            return false;
        uint8_t frame[5]; // precision, height, width
        found = file.Read(position + 4, frame, sizeof(frame)) && Found(size, Big16(frame + 3), Big16(frame + 1));
        return true;
    });
    return found;
}

// Every chunk before the end lies inside the file: a decoder allocates what a chunk's length
// claims. Picture data cut short is read as far as it goes.
bool PngChunksFit(const nsWin::CByteFile& file, int64_t at)
{
    for (int chunk = 0; chunk < (1 << 20); ++chunk) {
        uint8_t head[8];
        if (!file.Read(at, head, sizeof(head)))
            return true; // no end chunk: the decoder stops where the file does
        const int64_t length = Big32(head);
        const bool data = head[4] == 'I' && head[5] == 'D' && head[6] == 'A' && head[7] == 'T';
        if (head[4] == 'I' && head[5] == 'E' && head[6] == 'N' && head[7] == 'D')
            return true;
        if (at + 12 + length > file.Length())
            return data;
        at += 12 + length;
    }
    return true;
}

bool PngSize(const nsWin::CByteFile& file, int64_t at, SIZE* size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t head[24];
    if (!file.Read(at, head, sizeof(head)))
        return false;
    for (int i = 0; i < 8; ++i)
        if (head[i] != kSignature[i])
            return false;
    if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R')
        return false;
    return PngChunksFit(file, at + 8) && Found(size, Big32(head + 16), Big32(head + 20));
}

// The info header of a bitmap file or of an icon's picture; `doubled` for an icon, whose height
// counts the mask too.
bool DibSize(const nsWin::CByteFile& file, int64_t at, bool doubled, SIZE* size)
{
    uint8_t info[36];
    if (!file.Read(at, info, 12))
        return false;
    const uint32_t header = Little32(info);
    if (header == 12) // the old core header: 16-bit sides
        return Found(size, Little16(info + 4), Little16(info + 6) / (doubled ? 2 : 1));
    if (header < 40 || !file.Read(at, info, sizeof(info)))
        return false;
    // The colour table that the header's count claims follows it inside the file.
    if (at + int64_t(header) + 4 * int64_t(Little32(info + 32)) > file.Length())
        return false;
    const int64_t height = std::llabs(static_cast<int64_t>(static_cast<int32_t>(Little32(info + 8))));
    return Found(size, static_cast<int32_t>(Little32(info + 4)), doubled ? height / 2 : height);
}

// The largest picture of an icon or cursor: the decoder may take any of them.
bool IconSize(const nsWin::CByteFile& file, SIZE* size)
{
    uint8_t head[6];
    if (!file.Read(0, head, sizeof(head)))
        return false;
    const uint32_t count = Little16(head + 4);
    if (count == 0 || count > 1024)
        return false;
    int64_t most = -1;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[16];
        if (!file.Read(6 + 16 * int64_t(i), entry, sizeof(entry)))
            return false;
        const int64_t at = Little32(entry + 12);
        if (at + int64_t(Little32(entry + 8)) > file.Length()) // the picture's bytes as the entry claims them
            return false;
        SIZE picture{};
        if (!PngSize(file, at, &picture) && !DibSize(file, at, true, &picture))
            return false;
        const int64_t pixels = int64_t(picture.cx) * picture.cy;
        if (pixels > most) {
            most = pixels;
            *size = picture;
        }
    }
    return true;
}

// Bytes of one value of a TIFF field type; 0 for a type a decoder skips.
int64_t TiffTypeBytes(uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1; // bytes, text, undefined
    case 3:
    case 8:
        return 2; // shorts
    case 4:
    case 9:
    case 11:
    case 13:
        return 4; // longs, floats, directory offsets
    case 5:
    case 10:
    case 12:
    case 16:
    case 17:
    case 18:
        return 8; // rationals, doubles, 64-bit
    default:
        return 0;
    }
}

// The TIFF directories a decoder reads: the chain of pages and the Exif, GPS and interoperability
// directories they point to. Every field whose values lie outside its entry must lie inside the
// file: a decoder allocates what a field's count claims before it reads.
class CTiffDirectories {
public:
    CTiffDirectories(const nsWin::CByteFile& file, bool little) : m_file(file), m_little(little) {}

    // False when a directory or a field claims more than the file holds, or the chain loops.
    // The first directory's width and height go to `sides`/`given`.
    bool Check(int64_t first, int64_t sides[2], bool given[2])
    {
        int64_t next = first;
        for (int page = 0; next != 0; ++page) {
            if (page >= kMostDirectories || m_entries > kMostEntries)
                return true; // past what any real file holds; the rest is not looked at
            if (!Visit(next, page == 0 ? sides : nullptr, given, &next))
                return false;
        }
        for (size_t i = 0; i < m_subDirectories.size() && i < kMostDirectories; ++i) // grows while walked
            if (!Visit(m_subDirectories[i], nullptr, nullptr, nullptr))
                return false;
        return true;
    }

private:
    static constexpr int kMostDirectories = 1024;
    static constexpr size_t kMostEntries = 1 << 16;

    uint32_t Get16(const uint8_t* b) const { return m_little ? Little16(b) : Big16(b); }
    uint32_t Get32(const uint8_t* b) const { return m_little ? Little32(b) : Big32(b); }

    bool Visit(int64_t directory, int64_t* sides, bool* given, int64_t* next)
    {
        for (int64_t seen : m_visited)
            if (seen == directory)
                return false;
        m_visited.push_back(directory);
        uint8_t countBytes[2];
        if (!m_file.Read(directory, countBytes, 2))
            return false;
        const uint32_t count = Get16(countBytes);
        const int64_t end = directory + 2 + 12 * int64_t(count);
        if (end > m_file.Length())
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            if (++m_entries > kMostEntries)
                return true;
            uint8_t entry[12];
            if (!m_file.Read(directory + 2 + 12 * int64_t(i), entry, sizeof(entry)))
                return false;
            const uint32_t tag = Get16(entry);
            const uint32_t type = Get16(entry + 2);
            const int64_t values = Get32(entry + 4);
            const int64_t bytes = values * TiffTypeBytes(type);
            if (bytes > 4 && int64_t(Get32(entry + 8)) + bytes > m_file.Length())
                return false;
            if ((tag == 34665 || tag == 34853 || tag == 40965) && values == 1 && (type == 4 || type == 13))
                m_subDirectories.push_back(Get32(entry + 8));
            if (!sides || (tag != 256 && tag != 257))
                continue;
            const int side = tag == 256 ? 0 : 1;
            if (given[side] || values != 1)
                return false;
            given[side] = true;
            switch (type) {
            case 3:
                sides[side] = Get16(entry + 8);
                break;
            case 4:
                sides[side] = Get32(entry + 8);
                break;
            case 8:
                sides[side] = static_cast<int16_t>(Get16(entry + 8));
                break;
            case 9:
                sides[side] = static_cast<int32_t>(Get32(entry + 8));
                break;
            default:
                return false;
            }
        }
        if (next) {
            uint8_t link[4];
            *next =
                m_file.Read(end, link, sizeof(link)) ? Get32(link) : 0; // a last page without its link ends the chain
        }
        return true;
    }

    const nsWin::CByteFile& m_file;
    const bool m_little;
    size_t m_entries = 0;
    std::vector<int64_t> m_visited;
    std::vector<int64_t> m_subDirectories;
};

// Width and height must each be given once in the first directory, as an unsigned or signed
// short or long.
bool TiffSize(const nsWin::CByteFile& file, bool little, SIZE* size)
{
    uint8_t head[8];
    if (!file.Read(0, head, sizeof(head)))
        return false;
    const int64_t directory = little ? Little32(head + 4) : Big32(head + 4);
    int64_t sides[2] = {0, 0};
    bool given[2] = {false, false};
    return directory != 0 && CTiffDirectories(file, little).Check(directory, sides, given) &&
           Found(size, sides[0], sides[1]);
}

// An enhanced metafile's bounds, or a placeable metafile's box at its own resolution.
bool MetafileSize(const nsWin::CByteFile& file, SIZE* size)
{
    uint8_t head[44];
    if (!file.Read(0, head, 22))
        return false;
    if (Little32(head) == 0x9AC6CDD7u) {
        const int64_t width = static_cast<int16_t>(Little16(head + 10)) - static_cast<int16_t>(Little16(head + 6));
        const int64_t height = static_cast<int16_t>(Little16(head + 12)) - static_cast<int16_t>(Little16(head + 8));
        const int64_t inch = Little16(head + 14);
        return inch > 0 && Found(size, std::llabs(width) * 96 / inch, std::llabs(height) * 96 / inch);
    }
    if (Little32(head) != 1 || !file.Read(0, head, sizeof(head)) || Little32(head + 40) != 0x464D4520u)
        return false;
    const int64_t width =
        int64_t(static_cast<int32_t>(Little32(head + 16))) - static_cast<int32_t>(Little32(head + 8)) + 1;
    const int64_t height =
        int64_t(static_cast<int32_t>(Little32(head + 20))) - static_cast<int32_t>(Little32(head + 12)) + 1;
    return Found(size, width, height);
}

bool HeaderSize(const nsWin::CByteFile& file, SIZE* size)
{
    uint8_t head[12] = {};
    if (!file.IsOpen() || !file.Read(0, head, sizeof(head)))
        return false;
    if (head[0] == 0xFF && head[1] == 0xD8)
        return JpegSize(file, size);
    if (head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
        return PngSize(file, 0, size);
    if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F')
        return Found(size, Little16(head + 6), Little16(head + 8));
    if (head[0] == 'B' && head[1] == 'M')
        return DibSize(file, 14, false, size);
    if (head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0)
        return TiffSize(file, true, size);
    if (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)
        return TiffSize(file, false, size);
    if (head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) && head[3] == 0)
        return IconSize(file, size);
    return MetafileSize(file, size);
}

bool Refused(const nsWin::CByteFile& file)
{
    SIZE size{};
    return !HeaderSize(file, &size) ||
           static_cast<long long>(size.cx) * static_cast<long long>(size.cy) > kMaxPicturePixels;
}

} // namespace

bool ReadPictureHeaderSize(const wchar_t* path, SIZE* size)
{
    if (!path || !*path || !size)
        return false;
    return HeaderSize(nsWin::CByteFile(path), size);
}

bool ReadPictureHeaderSize(const void* bytes, size_t length, SIZE* size, size_t* reads)
{
    if (!size)
        return false;
    const nsWin::CByteFile file(bytes, length);
    const bool found = HeaderSize(file, size);
    if (reads)
        *reads = file.Reads();
    return found;
}

bool IsPictureTooLarge(const wchar_t* path)
{
    SIZE size{};
    return ReadPictureHeaderSize(path, &size) &&
           static_cast<long long>(size.cx) * static_cast<long long>(size.cy) > kMaxPicturePixels;
}

bool IsPictureRefused(const wchar_t* path)
{
    return !path || !*path || Refused(nsWin::CByteFile(path));
}

bool IsPictureRefused(const void* bytes, size_t length)
{
    return Refused(nsWin::CByteFile(bytes, length));
}
