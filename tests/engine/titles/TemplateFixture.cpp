// Scratch template folders, a font of a family of its own, and solid test pictures.
#include "tests/engine/titles/TemplateFixture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cstdint>
#include <cstring>

#include "common/GdiplusEncoders.h"

namespace templatetest {

namespace {

// Builds test material on disk: folders and text files below a scratch folder, a renamed copy of
// DejaVu Sans, and one-colour PNG pictures. The font is edited in memory as a byte string: its
// table directory leads to the name table, whose strings are overwritten in place before the
// checksums are computed anew. The two read helpers take big-endian numbers and give 0 when these
// would reach past the end of the data. Saving a picture needs a GDI+ session that the caller
// keeps running.
uint32_t ReadU32(const std::string& bytes, size_t at)
{
    if (at + 4 > bytes.size())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

uint16_t ReadU16(const std::string& bytes, size_t at)
{
    if (at + 2 > bytes.size())
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return uint16_t(b[0] << 8 | b[1]);
}

void WriteU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Adds the range up as big-endian 32-bit words, wrapping at 2^32. A last word that is cut short is
// filled with zero bytes on the right, so a remainder of 12 34 counts as 0x12340000.
uint32_t Checksum(const std::string& bytes, size_t at, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < length ? static_cast<unsigned char>(bytes[at + i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Replaces `from` by `to` (same length) inside [at, at + length), as single bytes or as UTF-16BE.
void ReplaceInName(std::string& bytes, size_t at, size_t length, const char* from, const char* to, bool wide)
{
    const size_t count = std::strlen(from);
    const size_t step = wide ? 2 : 1;
    for (size_t i = at; i + count * step <= at + length; i += step) {
        bool match = true;
        // In UTF-16BE a letter sits in the second byte of its pair and the first must be 0, hence
        // the offset step - 1, which is 0 for single bytes.
        for (size_t k = 0; k < count && match; ++k)
            match = bytes[i + k * step + step - 1] == from[k] && (!wide || bytes[i + k * step] == 0);
        if (match)
            for (size_t k = 0; k < count; ++k)
                bytes[i + k * step + step - 1] = to[k];
    }
}

std::wstring FindDejaVuSans()
{
    const std::wstring candidates[] = {testsupport::ProgramFolder() + L"template\\Font\\DejaVuSans.ttf",
                                       L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf"};
    for (const std::wstring& path : candidates)
        if (testsupport::FileExists(path))
            return path;
    return {};
}

} // namespace

void MakeFolder(const testsupport::ScratchFolder& root, const std::wstring& relativePath)
{
    std::wstring path = root.Path();
    size_t start = 0;
    while (start <= relativePath.size()) {
        const size_t slash = relativePath.find(L'\\', start);
        const size_t end = slash == std::wstring::npos ? relativePath.size() : slash;
        path += relativePath.substr(start, end - start) + L"\\";
        // Creating a folder that exists already fails harmlessly, so the result is not looked at.
        // For Title\Beach the loop makes Title first, then Beach inside it.
        CreateDirectoryW(path.c_str(), nullptr);
        if (slash == std::wstring::npos)
            break;
        start = slash + 1;
    }
}

void WriteFile(const testsupport::ScratchFolder& root, const std::wstring& relativePath, const std::string& text)
{
    const size_t slash = relativePath.find_last_of(L'\\');
    if (slash != std::wstring::npos)
        MakeFolder(root, relativePath.substr(0, slash));
    testsupport::WriteBytes(root.File(relativePath), text);
}

// The array type takes six letters and their terminator, so the new word is as long as the old one
// and no offset or length in the font moves. The result is empty when DejaVu Sans is not found or
// has no name table.
std::string RenamedDejaVuSans(const char (&sixLetters)[7])
{
    const std::wstring source = FindDejaVuSans();
    std::string bytes = source.empty() ? std::string() : testsupport::ReadBytes(source);
    if (bytes.size() < 12)
        return {};
    const uint16_t tables = ReadU16(bytes, 4);
    size_t nameRecord = 0;
    size_t headOffset = 0;
    for (uint16_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        if (bytes.compare(record, 4, "name") == 0)
            nameRecord = record;
        if (bytes.compare(record, 4, "head") == 0)
            headOffset = ReadU32(bytes, record + 8);
    }
    // Records start behind the 12-byte header, so 0 can stand for a table that was not found.
    if (!nameRecord)
        return {};
    const size_t nameOffset = ReadU32(bytes, nameRecord + 8);
    const size_t nameLength = ReadU32(bytes, nameRecord + 12);
    const uint16_t count = ReadU16(bytes, nameOffset + 2);
    const size_t strings = nameOffset + ReadU16(bytes, nameOffset + 4);
    for (uint16_t i = 0; i < count; ++i) {
        const size_t record = nameOffset + 6 + 12 * size_t(i);
        const uint16_t platform = ReadU16(bytes, record);
        const size_t length = ReadU16(bytes, record + 8);
        const size_t at = strings + ReadU16(bytes, record + 10);
        // Platform 1 keeps its names as single bytes, the others as UTF-16BE. Records may share
        // string bytes: a later pass then finds nothing left to replace.
        if (at + length <= bytes.size())
            ReplaceInName(bytes, at, length, "DejaVu", sixLetters, platform != 1);
    }
    // Table and whole-file checksums, as a careful font loader expects them.
    WriteU32(bytes, nameRecord + 4, Checksum(bytes, nameOffset, nameLength));
    if (headOffset) {
        // The field is part of the data being summed, so it is zeroed first. If the rest then sums
        // to 0xB1B0AFB0, 0x0A is stored; a larger sum simply wraps in the unsigned subtraction.
        WriteU32(bytes, headOffset + 8, 0);
        WriteU32(bytes, headOffset + 8, 0xB1B0AFBAu - Checksum(bytes, 0, bytes.size()));
    }
    return bytes;
}

bool WriteSolidPng(const std::wstring& path, int width, int height, DWORD argb)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat32bppARGB);
    {
        // The inner block ends the Graphics object before the picture is saved.
        Gdiplus::Graphics graphics(&picture);
        graphics.Clear(Gdiplus::Color(argb));
    }
    return SaveImageWithEncoder(picture, path, L"image/png");
}

} // namespace templatetest
