// The MP4/MOV box tree walked by its sizes, with the entry counts of the tables a reader trusts.
#include "common/MediaContainerCheck.h"

#include "common/ByteFile.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr wchar_t kOverclaim[] = L"it is damaged: its index claims more than the file holds";

// A real file has a few thousand boxes; past this many the walk stops rather than cost time.
constexpr size_t kMostBoxes = 1'000'000;
constexpr int kDeepest = 16;

constexpr uint32_t Tag(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint8_t(name[3]);
}

uint32_t Big32(const uint8_t* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}
uint64_t Big64(const uint8_t* b)
{
    return uint64_t(Big32(b)) << 32 | Big32(b + 4);
}

bool IsTopLevel(uint32_t type)
{
    switch (type) {
    case Tag("ftyp"):
    case Tag("moov"):
    case Tag("mdat"):
    case Tag("free"):
    case Tag("skip"):
    case Tag("wide"):
    case Tag("pnot"):
    case Tag("styp"):
    case Tag("sidx"):
    case Tag("moof"):
        return true;
    default:
        return false;
    }
}

// Boxes made of boxes, walked inside; everything else is skipped by its size.
bool IsContainer(uint32_t type)
{
    switch (type) {
    case Tag("moov"):
    case Tag("trak"):
    case Tag("mdia"):
    case Tag("minf"):
    case Tag("stbl"):
    case Tag("edts"):
    case Tag("dinf"):
    case Tag("mvex"):
    case Tag("moof"):
    case Tag("traf"):
    case Tag("mfra"):
        return true;
    default:
        return false;
    }
}

class CBoxWalk {
public:
    explicit CBoxWalk(const nsWin::CByteFile& file) : m_file(file) {}

    const wchar_t* Problem()
    {
        uint8_t head[8];
        if (!m_file.IsOpen() || !m_file.Read(0, head, sizeof(head)) || !IsTopLevel(Big32(head + 4)))
            return nullptr;
        return Walk(0, m_file.Length(), 0) ? nullptr : kOverclaim;
    }

private:
    // False when a box in [start, end) claims more than it may.
    bool Walk(int64_t start, int64_t end, int depth)
    {
        const bool top = depth == 0;
        int64_t at = start;
        while (end - at >= 8) {
            if (++m_boxes > kMostBoxes || depth > kDeepest)
                return true;
            uint8_t head[16];
            if (!m_file.Read(at, head, 8))
                return false;
            const uint32_t type = Big32(head + 4);
            uint64_t size = Big32(head);
            int64_t header = 8;
            if (size == 1) {
                if (end - at < 16 || !m_file.Read(at + 8, head + 8, 8))
                    return false;
                size = Big64(head + 8);
                header = 16;
            } else if (size == 0) {
                // At the top: the last box, to the end of the file; inside: QuickTime's end mark.
                if (top)
                    size = uint64_t(end - at);
                else
                    return true;
            }
            if (size < uint64_t(header))
                return false;
            if (size > uint64_t(end - at)) {
                // A recording cut short loses the end of its data, which the encoder reads as far
                // as it goes; an index cut short is damaged, and so is anything inside one.
                return top && !IsContainer(type);
            }
            const int64_t payload = at + header;
            const int64_t boxEnd = at + int64_t(size);
            if (IsContainer(type) ? !Walk(payload, boxEnd, depth + 1) : !TableFits(type, payload, boxEnd))
                return false;
            at = boxEnd;
        }
        return true;
    }

    // A table's entries, as its count claims them, fit in its box.
    bool TableFits(uint32_t type, int64_t payload, int64_t end) const
    {
        uint8_t fixed[16] = {};
        const int64_t room = end - payload;
        auto read = [&](DWORD count) { return room >= int64_t(count) && m_file.Read(payload, fixed, count); };
        uint64_t entries = 0; // bytes the entries take
        int64_t head = 8;     // version and flags, then the count
        switch (type) {
        case Tag("stts"):
        case Tag("ctts"):
        case Tag("stsh"):
        case Tag("co64"):
            if (!read(8))
                return false;
            entries = uint64_t(Big32(fixed + 4)) * 8;
            break;
        case Tag("stss"):
        case Tag("stps"):
        case Tag("stco"):
            if (!read(8))
                return false;
            entries = uint64_t(Big32(fixed + 4)) * 4;
            break;
        case Tag("stsc"):
            if (!read(8))
                return false;
            entries = uint64_t(Big32(fixed + 4)) * 12;
            break;
        case Tag("elst"):
            if (!read(8))
                return false;
            entries = uint64_t(Big32(fixed + 4)) * (fixed[0] == 1 ? 20 : 12);
            break;
        case Tag("stsd"):
        case Tag("dref"): // each entry is a box of at least a header
            if (!read(8))
                return false;
            entries = uint64_t(Big32(fixed + 4)) * 8;
            break;
        case Tag("stsz"): // a size for every sample, unless all have one size
            if (!read(12))
                return false;
            entries = Big32(fixed + 4) == 0 ? uint64_t(Big32(fixed + 8)) * 4 : 0;
            head = 12;
            break;
        case Tag("stz2"):
            if (!read(12))
                return false;
            entries = (uint64_t(Big32(fixed + 8)) * fixed[7] + 7) / 8;
            head = 12;
            break;
        case Tag("trun"): { // optional fields after the count, and per sample by the flags
            if (!read(8))
                return false;
            const uint32_t flags = Big32(fixed) & 0xFFFFFF;
            int perSample = 0;
            for (uint32_t bit = 0x100; bit <= 0x800; bit <<= 1)
                perSample += (flags & bit) ? 4 : 0;
            entries = uint64_t(Big32(fixed + 4)) * perSample;
            head = 8 + ((flags & 0x1) ? 4 : 0) + ((flags & 0x4) ? 4 : 0);
            break;
        }
        case Tag("tfra"): {
            if (!read(16))
                return false;
            const uint32_t lengths = Big32(fixed + 8);
            const int perEntry = (fixed[0] == 1 ? 16 : 8) + int((lengths >> 4) & 3) + 1 + int((lengths >> 2) & 3) + 1 +
                                 int(lengths & 3) + 1;
            entries = uint64_t(Big32(fixed + 12)) * perEntry;
            head = 16;
            break;
        }
        default:
            return true;
        }
        return uint64_t(head) + entries <= uint64_t(room);
    }

    const nsWin::CByteFile& m_file;
    size_t m_boxes = 0;
};

} // namespace

const wchar_t* MediaContainerProblem(const wchar_t* path)
{
    if (!path || !*path)
        return nullptr;
    const nsWin::CByteFile file(path);
    return CBoxWalk(file).Problem();
}

const wchar_t* MediaContainerProblem(const void* bytes, size_t length)
{
    const nsWin::CByteFile file(bytes, length);
    return CBoxWalk(file).Problem();
}
