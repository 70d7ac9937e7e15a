// The encoding of the program's encoded data files (Profile.xml). Plain C++ with no Windows
// dependency: the same code is built into Filedeck.dll and into the host-side encoding tool.
//
// Layout of an encoded file, integers little-endian:
//   bytes 0-3   "VXE1"
//   bytes 4-7   length of the plain text in bytes
//   bytes 8-11  CRC-32 (the zlib polynomial) of the plain text
//   bytes 12-   the plain text, each byte XOR-ed with a key stream
// Key stream: s = FNV-1a (32 bit) of the key's UTF-8 bytes; for every byte s = s * 1664525 +
// 1013904223 (mod 2^32) and the byte is XOR-ed with s >> 24.
// It keeps casual edits out of the file; it is not protection against anyone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nsFiledeck {

inline constexpr unsigned char kEncodedMagic[4] = {'V', 'X', 'E', '1'};
inline constexpr size_t kEncodedHeaderSize = 12;
inline constexpr size_t kMaxPlainSize = 64u * 1024 * 1024;

enum class EDecodeResult {
    Ok,
    NotEncoded, // no header: a plain file
    Truncated,  // fewer bytes than the header announces
    Damaged,    // wrong length, a different key or changed bytes (the check sum differs)
};

uint32_t Crc32(const unsigned char* data, size_t size);

// The encoded file for a plain text.
std::vector<unsigned char> EncodeBytes(const unsigned char* plain, size_t size, std::string_view keyUtf8);

// Undoes EncodeBytes; `plain` is filled only when the result is Ok.
EDecodeResult DecodeBytes(const unsigned char* encoded, size_t size, std::string_view keyUtf8,
                          std::vector<unsigned char>& plain);

} // namespace nsFiledeck
