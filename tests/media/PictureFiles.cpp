#include "PictureFiles.h"

#include "common/GdiplusEncoders.h"

#include <vector>

namespace mediatest {

bool FindEncoder(const wchar_t* mime, CLSID& encoder)
{
    return GetImageEncoderClsid(mime, &encoder);
}

bool WritePicture(const std::wstring& path, const wchar_t* mime, int width, int height)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&picture);
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
    Gdiplus::SolidBrush green(Gdiplus::Color(255, 0, 255, 0));
    graphics.FillRectangle(&red, 0, 0, width / 2, height);
    graphics.FillRectangle(&blue, width / 2, 0, width - width / 2, height);
    graphics.FillRectangle(&green, 0, 0, width, std::max(1, height / 8));
    CLSID encoder{};
    return FindEncoder(mime, encoder) && picture.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

void Put16(std::string& out, unsigned value, bool littleEndian)
{
    if (littleEndian) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    } else {
        out += static_cast<char>((value >> 8) & 0xFF);
        out += static_cast<char>(value & 0xFF);
    }
}

void Put32(std::string& out, unsigned value, bool littleEndian)
{
    if (littleEndian) {
        Put16(out, value & 0xFFFF, true);
        Put16(out, value >> 16, true);
    } else {
        Put16(out, value >> 16, false);
        Put16(out, value & 0xFFFF, false);
    }
}

std::string ExifSegment(bool littleEndian, unsigned short orientation)
{
    std::string body("Exif\0\0", 6);
    body += littleEndian ? "II" : "MM";
    Put16(body, 42, littleEndian);
    Put32(body, 8, littleEndian);
    Put16(body, 2, littleEndian);      // two entries: a long one first, then the orientation
    Put16(body, 0x010F, littleEndian); // maker text, 6 characters at an offset
    Put16(body, 2, littleEndian);
    Put32(body, 6, littleEndian);
    Put32(body, 38, littleEndian);
    Put16(body, 0x0112, littleEndian);
    Put16(body, 3, littleEndian);
    Put32(body, 1, littleEndian);
    Put16(body, orientation, littleEndian);
    Put16(body, 0, littleEndian);
    Put32(body, 0, littleEndian); // no next directory
    body += std::string("Maker\0", 6);
    std::string segment("\xFF\xE1", 2);
    Put16(segment, static_cast<unsigned>(body.size() + 2), false);
    return segment + body;
}

std::string ExifThumbnailSegment(bool littleEndian, unsigned short orientation, const std::string& thumbnail,
                                 int shiftOffset)
{
    std::string body("Exif\0\0", 6);
    body += littleEndian ? "II" : "MM";
    Put16(body, 42, littleEndian);
    Put32(body, 8, littleEndian);
    // First directory at 8: one entry, then the link to the second at 8 + 2 + 12 + 4 = 26.
    Put16(body, 1, littleEndian);
    Put16(body, 0x0112, littleEndian);
    Put16(body, 3, littleEndian);
    Put32(body, 1, littleEndian);
    Put16(body, orientation, littleEndian);
    Put16(body, 0, littleEndian);
    Put32(body, 26, littleEndian);
    // Second directory at 26: compression, offset, length; no next one. The picture follows at 68.
    Put16(body, 3, littleEndian);
    Put16(body, 0x0103, littleEndian);
    Put16(body, 3, littleEndian);
    Put32(body, 1, littleEndian);
    Put16(body, 6, littleEndian);
    Put16(body, 0, littleEndian);
    Put16(body, 0x0201, littleEndian);
    Put16(body, 4, littleEndian);
    Put32(body, 1, littleEndian);
    Put32(body, static_cast<unsigned>(68 + shiftOffset), littleEndian);
    Put16(body, 0x0202, littleEndian);
    Put16(body, 4, littleEndian);
    Put32(body, 1, littleEndian);
    Put32(body, static_cast<unsigned>(thumbnail.size()), littleEndian);
    Put32(body, 0, littleEndian);
    body += thumbnail;
    std::string segment("\xFF\xE1", 2);
    Put16(segment, static_cast<unsigned>(body.size() + 2), false);
    return segment + body;
}

bool WriteTwoTonePicture(const std::wstring& path, int width, int height, DWORD left, DWORD right)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&picture);
    Gdiplus::SolidBrush leftBrush{Gdiplus::Color(left)};
    Gdiplus::SolidBrush rightBrush{Gdiplus::Color(right)};
    graphics.FillRectangle(&leftBrush, 0, 0, width / 2, height);
    graphics.FillRectangle(&rightBrush, width / 2, 0, width - width / 2, height);
    CLSID encoder{};
    return FindEncoder(L"image/jpeg", encoder) && picture.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

std::string App0Segment()
{
    std::string body("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    std::string segment("\xFF\xE0", 2);
    Put16(segment, static_cast<unsigned>(body.size() + 2), false);
    return segment + body;
}

std::string SpliceAfterStart(const std::string& jpeg, const std::string& segment)
{
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

} // namespace mediatest
