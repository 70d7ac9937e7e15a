// The encoding of the program's encoded data files.
#include "modules/Filedeck/FileCipher.h"

namespace nsFiledeck {

namespace {

uint32_t KeySeed(std::string_view key)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// XOR is its own inverse: the same pass encodes and decodes.
void ApplyKeyStream(unsigned char* data, size_t size, std::string_view key)
{
    uint32_t state = KeySeed(key);
    for (size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        data[i] ^= static_cast<unsigned char>(state >> 24);
    }
}

void PutUint32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

uint32_t GetUint32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

uint32_t Crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<unsigned char> EncodeBytes(const unsigned char* plain, size_t size, std::string_view keyUtf8)
{
    std::vector<unsigned char> out(kEncodedMagic, kEncodedMagic + sizeof(kEncodedMagic));
    PutUint32(out, static_cast<uint32_t>(size));
    PutUint32(out, Crc32(plain, size));
    out.insert(out.end(), plain, plain + size);
    ApplyKeyStream(out.data() + kEncodedHeaderSize, size, keyUtf8);
    return out;
}

EDecodeResult DecodeBytes(const unsigned char* encoded, size_t size, std::string_view keyUtf8,
                          std::vector<unsigned char>& plain)
{
    if (size < sizeof(kEncodedMagic))
        return EDecodeResult::NotEncoded;
    for (size_t i = 0; i < sizeof(kEncodedMagic); ++i)
        if (encoded[i] != kEncodedMagic[i])
            return EDecodeResult::NotEncoded;
    if (size < kEncodedHeaderSize)
        return EDecodeResult::Truncated;
    const uint32_t length = GetUint32(encoded + 4);
    const uint32_t crc = GetUint32(encoded + 8);
    if (length > kMaxPlainSize)
        return EDecodeResult::Damaged;
    if (size - kEncodedHeaderSize < length)
        return EDecodeResult::Truncated;
    if (size - kEncodedHeaderSize > length)
        return EDecodeResult::Damaged;
    std::vector<unsigned char> text(encoded + kEncodedHeaderSize, encoded + size);
    ApplyKeyStream(text.data(), text.size(), keyUtf8);
    if (Crc32(text.data(), text.size()) != crc)
        return EDecodeResult::Damaged;
    plain.swap(text);
    return EDecodeResult::Ok;
}

} // namespace nsFiledeck
