// Checking the table structure of a TrueType or OpenType file.
#include "engine/titles/FontFileCheck.h"

#include <cstdint>

#include "common/TextDecode.h"

namespace {

// Decides from the bytes alone whether a font's table directory and name table can be read without
// leaving the data. IsSoundFontFile loads the file, then IsSoundFontData walks the directory,
// notes the needed tables and hands the first of them, "name", to NameTableIsSound. The byte
// readers do no bounds check, so each length test has to come before the reads it covers.
uint32_t U16(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}
uint32_t U32(const std::string& b, size_t at)
{
    return U16(b, at) << 16 | U16(b, at + 2);
}

struct STable {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool found = false;
};

bool NameTableIsSound(const std::string& bytes, const STable& name)
{
    if (name.length < 6)
        return false;
    const size_t start = static_cast<size_t>(name.offset);
    const uint64_t count = U16(bytes, start + 2);
    const uint64_t strings = U16(bytes, start + 4);
    // Two records need 6 + 24 = 30 bytes; the loop below reads the records without a further test.
    if (6 + 12 * count > name.length || strings > name.length)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t record = start + 6 + 12 * static_cast<size_t>(i);
        const uint64_t length = U16(bytes, record + 8);
        const uint64_t at = U16(bytes, record + 10);
        // A string's place counts from the string area: strings 30, at 10 and length 20 need a
        // name table of at least 60 bytes.
        if (strings + at + length > name.length)
            return false;
    }
    return true;
}

} // namespace

bool IsSoundFontData(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.size() > kMaxTemplateFontBytes)
        return false;
    const uint32_t version = U32(bytes, 0);
    if (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ && version != 0x74727565u /* true */)
        return false;
    const uint64_t tables = U16(bytes, 4);
    if (tables == 0 || 12 + 16 * tables > bytes.size())
        return false;
    static const char* const kNeeded[] = {"name", "cmap", "head", "hhea", "maxp"};
    static const uint64_t kLeast[] = {6, 4, 54, 36, 6};
    STable found[5];
    for (uint64_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        STable table;
        table.offset = U32(bytes, record + 8);
        table.length = U32(bytes, record + 12);
        // Summed in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and pass.
        if (table.offset + table.length > bytes.size())
            return false;
        for (int k = 0; k < 5; ++k)
            if (bytes.compare(record, 4, kNeeded[k]) == 0) {
                // A second table with the same tag is refused, so found[k] stands for exactly one
                // table.
                if (found[k].found || table.length < kLeast[k])
                    return false;
                table.found = true;
                found[k] = table;
            }
    }
    for (const STable& table : found)
        if (!table.found)
            return false;
    return NameTableIsSound(bytes, found[0]);
}

bool IsSoundFontFile(const std::wstring& path)
{
    std::string bytes;
    return nsWin::ReadFileBytes(path, kMaxTemplateFontBytes, bytes) == nsWin::EFileBytesRead::Ok &&
           IsSoundFontData(bytes);
}
