// Picture samples for the loading tests.
#include "tests/support/PictureSamples.h"

#include <objidl.h>

#include <gdiplus.h>

#include <vector>

#include "tests/support/TestFiles.h"

namespace testsupport {

namespace {

bool FindEncoder(const wchar_t* mime, CLSID& encoder)
{
    UINT count = 0;
    UINT size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (!size)
        return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == mime) {
            encoder = codecs[i].Clsid;
            return true;
        }
    return false;
}

void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// An APP1 segment with a little-endian TIFF header and one directory holding the orientation.
std::string OrientationSegment(int tag)
{
    std::string body("Exif\0\0", 6);
    body += "II";
    Put16(body, 42);
    Put32(body, 8);
    Put16(body, 1);
    Put16(body, 0x0112);
    Put16(body, 3);
    Put32(body, 1);
    Put16(body, static_cast<unsigned>(tag));
    Put16(body, 0);
    Put32(body, 0);
    const unsigned length = static_cast<unsigned>(body.size() + 2);
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
}

// Where stored pixel (sx, sy) lies in the upright scene, as the EXIF tag defines it (which side
// row 0 and column 0 of the stored picture are shown on).
POINT UprightPointOf(int tag, int sx, int sy, int width, int height)
{
    switch (tag) {
    case 2:
        return {width - 1 - sx, sy};
    case 3:
        return {width - 1 - sx, height - 1 - sy};
    case 4:
        return {sx, height - 1 - sy};
    case 5:
        return {sy, sx};
    case 6:
        return {width - 1 - sy, sx};
    case 7:
        return {width - 1 - sy, height - 1 - sx};
    case 8:
        return {sy, height - 1 - sx};
    default:
        return {sx, sy};
    }
}

Gdiplus::Color SceneColour(ESceneColour colour)
{
    switch (colour) {
    case ESceneColour::Green:
        return Gdiplus::Color(255, 0, 200, 0);
    case ESceneColour::Red:
        return Gdiplus::Color(255, 230, 0, 0);
    default:
        return Gdiplus::Color(255, 0, 0, 230);
    }
}

// The zlib CRC-32 that PNG chunks carry, so the changed header still reads as intact.
unsigned Crc32(const char* data, size_t size)
{
    unsigned crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

} // namespace

ESceneColour SceneColourAt(int x, int y, int width, int height)
{
    if (y < height / 4)
        return ESceneColour::Green;
    return x < width / 2 ? ESceneColour::Red : ESceneColour::Blue;
}

ESceneColour ClassifyColour(DWORD colour)
{
    const int r = (colour >> 16) & 0xFF;
    const int g = (colour >> 8) & 0xFF;
    const int b = colour & 0xFF;
    if (g > 140 && r < 90 && b < 90)
        return ESceneColour::Green;
    if (r > 160 && g < 90 && b < 90)
        return ESceneColour::Red;
    if (b > 160 && r < 90 && g < 90)
        return ESceneColour::Blue;
    return ESceneColour::Other;
}

bool WriteOrientedJpeg(const std::wstring& path, int uprightWidth, int uprightHeight, int tag)
{
    const bool swapped = tag >= 5 && tag <= 8;
    const int storedWidth = swapped ? uprightHeight : uprightWidth;
    const int storedHeight = swapped ? uprightWidth : uprightHeight;
    Gdiplus::Bitmap stored(storedWidth, storedHeight, PixelFormat32bppARGB);
    for (int sy = 0; sy < storedHeight; ++sy)
        for (int sx = 0; sx < storedWidth; ++sx) {
            const POINT at = UprightPointOf(tag, sx, sy, uprightWidth, uprightHeight);
            stored.SetPixel(sx, sy, SceneColour(SceneColourAt(at.x, at.y, uprightWidth, uprightHeight)));
        }
    CLSID jpeg{};
    const std::wstring plain = path + L".plain";
    if (!FindEncoder(L"image/jpeg", jpeg) || stored.Save(plain.c_str(), &jpeg, nullptr) != Gdiplus::Ok)
        return false;
    const std::string bytes = ReadBytes(plain);
    DeleteFileW(plain.c_str());
    if (bytes.size() < 4)
        return false;
    // Wine's JPEG encoder drops property items: the segment is put in right after the start marker.
    return WriteBytes(path, bytes.substr(0, 2) + OrientationSegment(tag) + bytes.substr(2));
}

bool WriteSamplePicture(const std::wstring& path, const wchar_t* mime, int width, int height)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&picture);
        graphics.Clear(Gdiplus::Color(255, 40, 120, 200));
    }
    CLSID encoder{};
    return FindEncoder(mime, encoder) && picture.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

bool WriteHugeClaimJpeg(const std::wstring& path, int width, int height)
{
    const std::wstring real = path + L".real";
    if (!WriteSamplePicture(real, L"image/jpeg", 16, 16))
        return false;
    std::string bytes = ReadBytes(real);
    DeleteFileW(real.c_str());
    // The start-of-frame segment: marker, length, precision, then height and width (big-endian).
    for (size_t i = 2; i + 8 < bytes.size(); ++i) {
        const unsigned char kind = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (kind == 0xC0 || kind == 0xC1 || kind == 0xC2)) {
            bytes[i + 5] = static_cast<char>(height >> 8);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>(width >> 8);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            return WriteBytes(path, bytes);
        }
    }
    return false;
}

bool WriteHugeClaimPng(const std::wstring& path, int width, int height)
{
    const std::wstring real = path + L".real";
    if (!WriteSamplePicture(real, L"image/png", 16, 16))
        return false;
    std::string bytes = ReadBytes(real);
    DeleteFileW(real.c_str());
    if (bytes.size() < 33)
        return false;
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<char>((static_cast<unsigned>(width) >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = static_cast<char>((static_cast<unsigned>(height) >> (24 - 8 * i)) & 0xFF);
    }
    // The header chunk's CRC covers its type and 13 data bytes (offsets 12 to 28).
    const unsigned crc = Crc32(bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    return WriteBytes(path, bytes);
}

} // namespace testsupport
