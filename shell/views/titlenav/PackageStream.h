// A template package's bytes read in order, one block at a time, from its file or from memory,
// with the checksum of everything read so far: nothing ever holds the whole package.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nsTitleNav {

// CRC-32 with the zlib polynomial, fed piece by piece: start with kCrcStart, end with ~.
inline constexpr uint32_t kCrcStart = 0xFFFFFFFFu;
uint32_t UpdateCrc32(uint32_t crc, const char* bytes, size_t count);

class CPackageStream {
public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    // Given piece by piece to a pass; false stops it.
    using Sink = std::function<bool(const char* bytes, size_t count)>;

    // The bytes are borrowed and must outlive the stream.
    explicit CPackageStream(const std::string& bytes);
    // The file is borrowed; read from its start. A file whose size cannot be read is empty.
    explicit CPackageStream(HANDLE file);
    CPackageStream(const CPackageStream&) = delete;
    CPackageStream& operator=(const CPackageStream&) = delete;

    uint64_t Size() const { return m_size; }
    uint64_t Position() const { return m_position; }
    // Reading stops at the limit (the checksum that ends a package is not part of its body).
    void SetLimit(uint64_t limit) { m_limit = limit < m_size ? limit : m_size; }
    uint64_t Left() const { return m_limit - m_position; }

    // False, with nothing taken, when fewer bytes are left before the limit.
    bool Read(void* out, size_t count);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    // Passes `count` bytes on to `sink` block by block (no sink: they are only counted into the
    // checksum); false when cut short or when the sink stops.
    bool Pass(uint64_t count, const Sink& sink = {});
    // Moves to a position read before (a second pass); the checksum goes on from there.
    bool Seek(uint64_t position);
    // The four bytes at the very end, read past the limit and outside the checksum.
    bool ReadTrailingU32(uint32_t& value);

    // Asked after every block read from the source: false stops the reading (a cancel).
    void SetBlockHook(std::function<bool()> hook) { m_hook = std::move(hook); }

    uint32_t Checksum() const { return ~m_crc; }
    // What the reading cost: bytes read from the source and the largest piece held at once.
    uint64_t GetBytesRead() const { return m_bytesRead; }
    size_t GetLargestHeld() const { return m_block.capacity(); }

private:
    bool ReadSource(uint64_t offset, char* out, size_t count);
    bool Fill();

    const std::string* m_memory = nullptr;
    HANDLE m_file = nullptr;
    uint64_t m_size = 0;
    uint64_t m_limit = 0;
    uint64_t m_position = 0;
    std::vector<char> m_block;
    uint64_t m_blockStart = 0;
    size_t m_blockLength = 0;
    uint32_t m_crc = kCrcStart;
    uint64_t m_bytesRead = 0;
    std::function<bool()> m_hook;
};

} // namespace nsTitleNav
