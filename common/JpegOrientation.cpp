// Walks the JPEG markers to the EXIF segment and reads the orientation tag of its first directory.
// The directory is taken to follow the TIFF header at once, as cameras write it.
#include "common/JpegOrientation.h"

#include "common/Handle.h"

#include <windows.h>

#include <cstdint>

namespace {

class CByteFile {
public:
    explicit CByteFile(const wchar_t* path)
        : m_file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        LARGE_INTEGER size{};
        if (m_file.IsValid() && GetFileSizeEx(m_file, &size))
            m_length = size.QuadPart;
        else
            m_file.Close();
    }
    bool IsOpen() const { return m_file.IsValid(); }
    int64_t Length() const { return m_length; }
    // Exactly `count` bytes at `position`, or false.
    bool Read(int64_t position, void* target, DWORD count) const
    {
        if (position < 0 || position + count > m_length)
            return false;
        LARGE_INTEGER at{};
        at.QuadPart = position;
        DWORD read = 0;
        return SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) && ReadFile(m_file, target, count, &read, nullptr) &&
               read == count;
    }

private:
    nsWin::CHandle m_file;
    int64_t m_length = 0;
};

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

// Position of the APP1 marker, or -1.
int64_t FindApp1(const CByteFile& file)
{
    int64_t position = 0;
    for (;;) {
        uint8_t marker[2];
        if (!file.Read(position, marker, 2) || marker[0] != 0xFF)
            return -1;
        if (marker[1] == 0xE1)
            return position;
        if (marker[1] == 0xD8) {
            position += 2;
            continue;
        }
        uint8_t length[2];
        if (!file.Read(position + 2, length, 2))
            return -1;
        position += 2 + Read16(length, false);
    }
}

// TIFF sizes of field types 1 to 12.
constexpr uint32_t kTypeSizes[12] = {1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

int OrientationValue(const CByteFile& file, int64_t app1)
{
    // Segment length (2), identifier (6), byte order (2), TIFF mark (2), directory offset (4), count (2).
    uint8_t head[18];
    if (!file.Read(app1 + 2, head, sizeof(head)))
        return 0;
    const bool littleEndian = Read16(head + 8, false) == 0x4949;
    const uint16_t entries = Read16(head + 16, littleEndian);
    const int64_t first = app1 + 2 + sizeof(head);
    for (uint16_t i = 0; i < entries; ++i) {
        uint8_t entry[12];
        if (!file.Read(first + 12 * int64_t(i), entry, sizeof(entry)))
            return 0;
        const uint16_t tag = Read16(entry, littleEndian);
        const uint16_t type = Read16(entry + 2, littleEndian);
        const uint32_t count = Read32(entry + 4, littleEndian);
        if (type < 1 || type > 12)
            continue;
        const uint64_t size = uint64_t(count) * kTypeSizes[type - 1];
        if (size > 4) {
            if (Read32(entry + 8, littleEndian) > file.Length())
                return 0;
            continue;
        }
        if (tag == kOrientationTag && type == kShortType)
            return Read16(entry + 8, littleEndian);
    }
    return 0;
}

} // namespace

int ReadJpegOrientationTag(const wchar_t* path)
{
    if (!path || !*path)
        return 1;
    const CByteFile file(path);
    if (!file.IsOpen())
        return 1;
    const int64_t app1 = FindApp1(file);
    if (app1 < 0)
        return 1;
    const int value = OrientationValue(file, app1);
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
