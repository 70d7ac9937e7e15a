#include "PictureFiles.h"

#include "media/DIB.h"
#include "media/GdiPlusFile.h"
#include "common/JpegOrientation.h"

#include "common/GdiplusSession.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mediatest;
using nsDIBFilter::CDIB;

namespace {

class GdiPlusFileDecode : public testing::Test {
protected:
    std::unique_ptr<CGdiPlusFile> FileAt(const std::wstring& path)
    {
        auto file = std::make_unique<CGdiPlusFile>();
        file->MatchName(path.c_str());
        file->SetFileName(path.c_str());
        return file;
    }
    // A JPEG written by GDI+ with an EXIF orientation segment put in front of its own segments.
    std::wstring TurnedJpeg(const wchar_t* name, int width, int height, unsigned short orientation)
    {
        const std::wstring plain = folder.File(L"plain.jpg");
        EXPECT_TRUE(WritePicture(plain, L"image/jpeg", width, height));
        const std::wstring path = folder.File(name);
        EXPECT_TRUE(testsupport::WriteBytes(
            path, SpliceAfterStart(testsupport::ReadBytes(plain), ExifSegment(true, orientation))));
        return path;
    }

    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"decode"};
};

} // namespace

struct SFormatCase {
    const wchar_t* name;
    const wchar_t* mime;
};

class GdiPlusFileFormats : public GdiPlusFileDecode, public testing::WithParamInterface<SFormatCase> {};

TEST_P(GdiPlusFileFormats, FullDecodeIsTopRowFirstAtStoredSize)
{
    const std::wstring path = folder.File(GetParam().name);
    ASSERT_TRUE(WritePicture(path, GetParam().mime, 40, 24));
    const auto file = FileAt(path);
    SIZE size{};
    std::unique_ptr<CDIB> dib(file->LoadDIB(&size));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 24);
    EXPECT_EQ(dib->Width(), 40);
    EXPECT_EQ(dib->Height(), 24);
    EXPECT_EQ(dib->Header()->biBitCount, 32);
    EXPECT_TRUE(IsGreen(PixelAt(dib->Pixels(), 40, 5, 0)));
    EXPECT_TRUE(IsRed(PixelAt(dib->Pixels(), 40, 5, 20)));
    EXPECT_TRUE(IsBlue(PixelAt(dib->Pixels(), 40, 35, 20)));
}

TEST_P(GdiPlusFileFormats, FittedDecodeIsBottomRowFirstInsideTheBox)
{
    const std::wstring path = folder.File(GetParam().name);
    ASSERT_TRUE(WritePicture(path, GetParam().mime, 400, 300));
    const auto file = FileAt(path);
    SIZE box{136, 91};
    SIZE stored{};
    std::unique_ptr<CDIB> dib(file->LoadThumbnailDIB(&box, &stored));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(stored.cx, 400);
    EXPECT_EQ(stored.cy, 300);
    EXPECT_EQ(box.cx, 121);
    EXPECT_EQ(box.cy, 91);
    ASSERT_EQ(dib->Width(), 121);
    ASSERT_EQ(dib->Height(), 91);
    EXPECT_TRUE(IsGreen(PixelAt(dib->Pixels(), 121, 30, 90))); // last stored row is the top
    EXPECT_TRUE(IsRed(PixelAt(dib->Pixels(), 121, 30, 10)));
    EXPECT_TRUE(IsBlue(PixelAt(dib->Pixels(), 121, 100, 10)));
}

INSTANTIATE_TEST_SUITE_P(Formats, GdiPlusFileFormats,
                         testing::Values(SFormatCase{L"p.bmp", L"image/bmp"}, SFormatCase{L"p.png", L"image/png"},
                                         SFormatCase{L"p.jpg", L"image/jpeg"}));

TEST_F(GdiPlusFileDecode, ShrinkingAveragesInsteadOfPickingPixels)
{
    // One-pixel stripes of black and white shrink to an even grey, not to one of the two.
    const std::wstring path = folder.File(L"stripes.png");
    {
        Gdiplus::Bitmap stripes(64, 64, PixelFormat32bppARGB);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                stripes.SetPixel(x, y, x % 2 ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 0, 0, 0));
        CLSID png{};
        ASSERT_TRUE(FindEncoder(L"image/png", png));
        ASSERT_EQ(stripes.Save(path.c_str(), &png, nullptr), Gdiplus::Ok);
    }
    SIZE box{16, 16};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    const DWORD grey = PixelAt(dib->Pixels(), 16, 8, 8) & 0xFF;
    EXPECT_GT(grey, 100u);
    EXPECT_LT(grey, 155u);
}

TEST_F(GdiPlusFileDecode, SmallPictureIsNeverEnlarged)
{
    const std::wstring path = folder.File(L"small.png");
    ASSERT_TRUE(WritePicture(path, L"image/png", 100, 50));
    SIZE box{136, 91};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(box.cx, 100);
    EXPECT_EQ(box.cy, 50);
}

TEST_F(GdiPlusFileDecode, TallPictureIsFittedByHeight)
{
    const std::wstring path = folder.File(L"tall.png");
    ASSERT_TRUE(WritePicture(path, L"image/png", 300, 400));
    SIZE box{136, 91};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(box.cy, 91);
    EXPECT_EQ(box.cx, 68);
}

TEST_F(GdiPlusFileDecode, OrientationSixTurnsClockwiseAndExchangesTheSize)
{
    const std::wstring path = TurnedJpeg(L"turned.jpg", 400, 300, 6);
    SIZE box{136, 91};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(box.cx, 91);
    EXPECT_EQ(box.cy, 121);
    ASSERT_EQ(dib->Width(), 91);
    // Turned clockwise: the green top row is now the right column, the red left half the top.
    EXPECT_TRUE(IsGreen(PixelAt(dib->Pixels(), 91, 89, 60)));
    EXPECT_TRUE(IsRed(PixelAt(dib->Pixels(), 91, 30, 110))); // stored bottom row first: y 110 is near the top
    EXPECT_TRUE(IsBlue(PixelAt(dib->Pixels(), 91, 30, 10)));
}

TEST_F(GdiPlusFileDecode, OrientationThreeTurnsUpsideDown)
{
    const std::wstring path = TurnedJpeg(L"upside.jpg", 400, 300, 3);
    SIZE box{136, 91};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(box.cx, 121);
    EXPECT_TRUE(IsGreen(PixelAt(dib->Pixels(), 121, 60, 0))); // the top row is now the bottom
    EXPECT_TRUE(IsBlue(PixelAt(dib->Pixels(), 121, 20, 50)));
}

TEST_F(GdiPlusFileDecode, OrientationWrittenAsGdiplusPropertyIsHonoured)
{
    // A JPEG saved with an orientation property; where the encoder drops properties the file has
    // no EXIF segment and must then decode unturned.
    const std::wstring path = folder.File(L"property.jpg");
    Gdiplus::Bitmap picture(400, 300, PixelFormat24bppRGB);
    {
        Gdiplus::Graphics graphics(&picture);
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
        graphics.FillRectangle(&red, 0, 0, 400, 300);
    }
    SHORT six = 6;
    Gdiplus::PropertyItem item{};
    item.id = PropertyTagOrientation;
    item.length = sizeof(six);
    item.type = PropertyTagTypeShort;
    item.value = &six;
    picture.SetPropertyItem(&item);
    CLSID jpeg{};
    ASSERT_TRUE(FindEncoder(L"image/jpeg", jpeg));
    ASSERT_EQ(picture.Save(path.c_str(), &jpeg, nullptr), Gdiplus::Ok);
    const int turn = ReadJpegOrientation(path.c_str());
    SIZE box{136, 91};
    std::unique_ptr<CDIB> dib(FileAt(path)->LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    if (turn == 90)
        EXPECT_EQ(box.cx, 91);
    else
        EXPECT_EQ(box.cx, 121);
}

TEST_F(GdiPlusFileDecode, BrokenMissingAndEmptyFilesGiveNull)
{
    const std::wstring broken = folder.File(L"broken.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(broken, std::string("\xFF\xD8\xFF\xE0 this is no picture", 24)));
    const std::wstring empty = folder.File(L"empty.png");
    ASSERT_TRUE(testsupport::WriteBytes(empty, ""));
    for (const std::wstring& path : {broken, empty, folder.File(L"missing.png"), std::wstring()}) {
        const auto file = FileAt(path);
        SIZE size{-5, -5};
        EXPECT_EQ(file->LoadDIB(&size), nullptr) << path;
        EXPECT_EQ(size.cx, -5);
        SIZE box{136, 91};
        EXPECT_EQ(file->LoadThumbnailDIB(&box, nullptr), nullptr) << path;
        EXPECT_EQ(box.cx, 136);
    }
}

TEST_F(GdiPlusFileDecode, ChangeFolderOnlyIntoAnExistingFolder)
{
    CGdiPlusFile file;
    file.SetFileName(L"C:\\old\\place\\pic.jpg");
    file.ChangeFolder(L"C:\\no\\such\\folder");
    EXPECT_STREQ(file.GetFileName(), L"C:\\old\\place\\pic.jpg");
    std::wstring target = folder.Path();
    target.pop_back();
    file.ChangeFolder(target.c_str());
    EXPECT_EQ(std::wstring(file.GetFileName()), target + L"\\pic.jpg");
}
