// The image class reads every format GDI+ reads into a top-down 32-bit bitmap.
#include "classlib/Image.h"

#include "common/GdiplusSession.h"
#include "common/GdiplusEncoders.h"
#include "common/StringConv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

bool EncoderFor(const wchar_t* mime, CLSID* clsid)
{
    return GetImageEncoderClsid(mime, clsid);
}

// 16 x 12: the top 8 rows red (one JPEG block), the rest blue, so a picture upside down is caught.
bool WritePicture(const std::wstring& path, const wchar_t* mime)
{
    Gdiplus::Bitmap picture(16, 12, PixelFormat32bppARGB);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetPixel(x, y, y < 8 ? Gdiplus::Color(255, 255, 0, 0) : Gdiplus::Color(255, 0, 0, 255));
    CLSID encoder;
    return EncoderFor(mime, &encoder) && picture.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}

// The pixel as 0x00RRGGBB, read through a DC so that the row order of the bitmap does not matter.
DWORD PixelOf(const CImage& image, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image.GetHandle());
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

bool Near(DWORD actual, DWORD expected)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

class Image : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"image"};
};

TEST_F(Image, ReadsEachFormatTopRowFirst)
{
    const struct {
        const wchar_t* mime;
        const wchar_t* name;
        bool exact;
    } formats[] = {
        {L"image/bmp", L"p.bmp", true},
        {L"image/png", L"p.png", true},
        {L"image/tiff", L"p.tif", true},
        {L"image/jpeg", L"p.jpg", false},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(nsWin::WideToUtf8(format.name));
        const std::wstring path = folder.File(format.name);
        ASSERT_TRUE(WritePicture(path, format.mime));
        CImage image;
        ASSERT_TRUE(image.Load(path));
        EXPECT_EQ(image.GetWidth(), 16);
        EXPECT_EQ(image.GetHeight(), 12);
        BITMAP info{};
        GetObjectW(image.GetHandle(), sizeof(info), &info);
        EXPECT_EQ(info.bmBitsPixel, 32);
        const DWORD top = PixelOf(image, 3, 0);
        const DWORD bottom = PixelOf(image, 3, 11);
        if (format.exact) {
            EXPECT_EQ(top, 0xFF0000u);
            EXPECT_EQ(bottom, 0x0000FFu);
        } else {
            EXPECT_TRUE(Near(top, 0xFF0000u)) << std::hex << top;
            EXPECT_TRUE(Near(bottom, 0x0000FFu)) << std::hex << bottom;
        }
    }
}

TEST_F(Image, ABrokenOrMissingFileChangesNothing)
{
    const std::wstring broken = folder.File(L"broken.png");
    ASSERT_TRUE(testsupport::WriteBytes(broken, "\x89PNG\r\n\x1a\nnot really"));
    const std::wstring good = folder.File(L"good.bmp");
    ASSERT_TRUE(WritePicture(good, L"image/bmp"));

    CImage image;
    ASSERT_TRUE(image.Load(good));
    const HBITMAP kept = image.GetHandle();
    EXPECT_FALSE(image.Load(broken));
    EXPECT_FALSE(image.Load(folder.File(L"missing.png")));
    EXPECT_FALSE(image.Load(L""));
    EXPECT_EQ(image.GetHandle(), kept);

    CBitmap target;
    SIZE size{};
    EXPECT_FALSE(CImage::LoadInto(broken, target, &size));
    EXPECT_FALSE(target.IsValid());
    EXPECT_TRUE(CImage::LoadInto(good, target, &size));
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(target.GetSize().cy, 12);
}

} // namespace
