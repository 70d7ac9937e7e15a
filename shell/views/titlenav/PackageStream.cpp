// Reading a package in blocks with its running checksum.
#include "shell/views/titlenav/PackageStream.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nsTitleNav {

// Delivers a package's bytes in order from memory or a file while keeping a running CRC-32. The
// Read functions go through Pass, which takes pieces from one cached block that Fill loads as the
// position moves on. Seek moves the position without touching the checksum. UpdateCrc32 applies no
// inversion at start or end, so the caller supplies the starting value and data may be split over
// several calls.
uint32_t UpdateCrc32(uint32_t crc, const char* bytes, size_t count)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight shifts, one per bit: 128 reaches 1 after seven, and the eighth makes entry 128
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Keeps a pointer to the string, which must outlive the stream.
CPackageStream::CPackageStream(const std::string& bytes) : m_memory(&bytes), m_size(bytes.size()), m_limit(m_size) {}

CPackageStream::CPackageStream(HANDLE file) : m_file(file)
{
    LARGE_INTEGER size{};
    if (file && file != INVALID_HANDLE_VALUE && ::GetFileSizeEx(file, &size) && size.QuadPart > 0)
        m_size = static_cast<uint64_t>(size.QuadPart);
    m_limit = m_size;
}

bool CPackageStream::ReadSource(uint64_t offset, char* out, size_t count)
{
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > m_size || m_size - offset < count)
        return false;
    m_bytesRead += count;
    if (m_memory) {
        std::memcpy(out, m_memory->data() + offset, count);
        return true;
    }
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN))
        return false;
    // ReadFile may return fewer bytes than asked. Zero bytes means the end of the file and must
    // fail, or the loop would never finish.
    while (count > 0) {
        DWORD read = 0;
        if (!::ReadFile(m_file, out, static_cast<DWORD>(count), &read, nullptr) || read == 0)
            return false;
        out += read;
        count -= read;
    }
    return true;
}

// The block holding the position, read once.
bool CPackageStream::Fill()
{
    if (m_position >= m_blockStart && m_position < m_blockStart + m_blockLength)
        return true;
    if (m_block.empty())
        m_block.resize(kBlockBytes);
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kBlockBytes, m_size - m_position));
    if (length == 0 || !ReadSource(m_position, m_block.data(), length)) {
        // The failed read may have overwritten part of the block, so its old contents must not be
        // served again.
        m_blockLength = 0;
        return false;
    }
    m_blockStart = m_position;
    m_blockLength = length;
    // The hook runs once per loaded block, and its false stops the pass.
    return !m_hook || m_hook();
}

bool CPackageStream::Pass(uint64_t count, const Sink& sink)
{
    if (Left() < count)
        return false;
    while (count > 0) {
        if (!Fill())
            return false;
        const size_t inBlock = static_cast<size_t>(m_position - m_blockStart);
        // With 4 bytes left in the block, a count of 10 goes out as 4 and then up to 6 from the
        // next one.
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, m_blockLength - inBlock));
        const char* bytes = m_block.data() + inBlock;
        m_crc = UpdateCrc32(m_crc, bytes, piece);
        m_position += piece;
        count -= piece;
        if (sink && !sink(bytes, piece))
            return false;
    }
    return true;
}

bool CPackageStream::Read(void* out, size_t count)
{
    char* to = static_cast<char*>(out);
    return Pass(count, [&](const char* bytes, size_t piece) {
        std::memcpy(to, bytes, piece);
        to += piece;
        return true;
    });
}

bool CPackageStream::ReadU16(uint16_t& value)
{
    unsigned char bytes[2] = {};
    if (!Read(bytes, 2))
        return false;
    // Low byte first: 34 12 reads as 0x1234.
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool CPackageStream::ReadU32(uint32_t& value)
{
    unsigned char bytes[4] = {};
    if (!Read(bytes, 4))
        return false;
    // The top byte is cast before its shift, which could otherwise reach the sign bit of an int.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool CPackageStream::Seek(uint64_t position)
{
    if (position > m_limit)
        return false;
    m_position = position;
    return true;
}

bool CPackageStream::ReadTrailingU32(uint32_t& value)
{
    // Bypasses Pass, so position, cached block and checksum stay as they were.
    unsigned char bytes[4] = {};
    if (m_size < 4 || !ReadSource(m_size - 4, reinterpret_cast<char*>(bytes), 4))
        return false;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

} // namespace nsTitleNav
