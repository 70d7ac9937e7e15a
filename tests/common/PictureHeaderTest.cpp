// Picture sizes read from file headers, and the EXIF orientation value of a photo.
#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "common/JpegOrientation.h"
#include "common/PictureHeader.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"

namespace {

class PictureHeader : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"picture header"};
};

struct SHeaderCase {
    const char* name;
    const wchar_t* mime;
    const wchar_t* file;
};

class PictureHeaderFormats : public PictureHeader, public testing::WithParamInterface<SHeaderCase> {};

TEST_P(PictureHeaderFormats, SizeComesFromTheHeader)
{
    const std::wstring path = folder.File(GetParam().file);
    ASSERT_TRUE(testsupport::WriteSamplePicture(path, GetParam().mime, 37, 23));
    SIZE size{};
    ASSERT_TRUE(ReadPictureHeaderSize(path.c_str(), &size));
    EXPECT_EQ(size.cx, 37);
    EXPECT_EQ(size.cy, 23);
    EXPECT_FALSE(IsPictureTooLarge(path.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureHeaderFormats,
                         testing::Values(SHeaderCase{"Jpeg", L"image/jpeg", L"a.jpg"},
                                         SHeaderCase{"Png", L"image/png", L"a.png"},
                                         SHeaderCase{"Gif", L"image/gif", L"a.gif"},
                                         SHeaderCase{"Bmp", L"image/bmp", L"a.bmp"},
                                         SHeaderCase{"Tiff", L"image/tiff", L"a.tif"}),
                         [](const testing::TestParamInfo<SHeaderCase>& info) { return std::string(info.param.name); });

TEST_F(PictureHeader, ClaimsAboveTheBoundAreTooLarge)
{
    const std::wstring jpeg = folder.File(L"huge.jpg");
    const std::wstring png = folder.File(L"huge.png");
    const std::wstring atBound = folder.File(L"bound.png");
    ASSERT_TRUE(testsupport::WriteHugeClaimJpeg(jpeg, 20000, 20000));
    ASSERT_TRUE(testsupport::WriteHugeClaimPng(png, 20000, 20000));
    ASSERT_TRUE(testsupport::WriteHugeClaimPng(atBound, 10000, 10000)); // exactly the bound: allowed
    SIZE size{};
    ASSERT_TRUE(ReadPictureHeaderSize(jpeg.c_str(), &size));
    EXPECT_EQ(size.cx, 20000);
    EXPECT_EQ(size.cy, 20000);
    EXPECT_TRUE(IsPictureTooLarge(jpeg.c_str()));
    EXPECT_TRUE(IsPictureTooLarge(png.c_str()));
    EXPECT_FALSE(IsPictureTooLarge(atBound.c_str()));
}

TEST_F(PictureHeader, UnreadableHeadersGiveNoSize)
{
    const std::wstring text = folder.File(L"notes.jpg");
    const std::wstring cut = folder.File(L"cut.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(text, "just some words, not a picture"));
    ASSERT_TRUE(testsupport::WriteBytes(cut, std::string("\xFF\xD8\xFF\xE0\x00\x10JF", 10)));
    SIZE size{};
    EXPECT_FALSE(ReadPictureHeaderSize(text.c_str(), &size));
    EXPECT_FALSE(ReadPictureHeaderSize(cut.c_str(), &size));
    EXPECT_FALSE(ReadPictureHeaderSize(folder.File(L"missing.png").c_str(), &size));
    EXPECT_FALSE(ReadPictureHeaderSize(nullptr, &size));
    EXPECT_FALSE(IsPictureTooLarge(text.c_str()));
}

TEST_F(PictureHeader, OrientationTagOfEachOfTheEight)
{
    for (int tag = 1; tag <= 8; ++tag) {
        const std::wstring path = folder.File(L"o" + std::to_wstring(tag) + L".jpg");
        ASSERT_TRUE(testsupport::WriteOrientedJpeg(path, 16, 8, tag));
        EXPECT_EQ(ReadJpegOrientationTag(path.c_str()), tag);
    }
    EXPECT_EQ(ReadJpegOrientationTag(folder.File(L"missing.jpg").c_str()), 1);
}

} // namespace
