// Picture sizes read from file headers, and the EXIF orientation value of a photo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_FALSE(IsPictureRefused(path.c_str()));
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
    // What gives no size is not handed to a decoder either.
    EXPECT_TRUE(IsPictureRefused(text.c_str()));
    EXPECT_TRUE(IsPictureRefused(cut.c_str()));
    EXPECT_TRUE(IsPictureRefused(folder.File(L"missing.png").c_str()));
}

// Generated headers: big-endian and little-endian numbers, and the pieces of each format.
std::string Big16(uint32_t v)
{
    return {char(v >> 8), char(v)};
}
std::string Little16(uint32_t v)
{
    return {char(v), char(v >> 8)};
}
std::string Little32(uint32_t v)
{
    return Little16(v & 0xFFFF) + Little16(v >> 16);
}

std::string JpegFrame(int width, int height)
{
    return "\xFF\xC0" + Big16(17) + "\x08" + Big16(height) + Big16(width) + std::string(12, '\x01');
}

std::string PngHead(int width, int height)
{
    std::string head("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (int v : {width, height})
        head += Big16(uint32_t(v) >> 16) + Big16(uint32_t(v) & 0xFFFF);
    return head + std::string(5, '\0') + "CRC!";
}

struct STiffEntry {
    uint16_t tag;
    uint16_t type;
    uint32_t value; // or the offset of the values
    uint32_t count = 1;
};

// One directory at offset 8; `tail` follows it (values that lie outside their entries).
std::string Tiff(const std::vector<STiffEntry>& entries, const std::string& tail = std::string(), uint32_t next = 0)
{
    std::string tiff = std::string("II*\0", 4) + Little32(8) + Little16(static_cast<uint32_t>(entries.size()));
    for (const STiffEntry& e : entries)
        tiff += Little16(e.tag) + Little16(e.type) + Little32(e.count) + Little32(e.value);
    return tiff + Little32(next) + tail;
}

// Where the tail of a Tiff of `entries` directory entries starts.
uint32_t TiffTail(uint32_t entries)
{
    return 8 + 2 + 12 * entries + 4;
}

// An icon whose pictures are the given bytes, each given as 0 x 0 (256) in its entry.
std::string Icon(const std::vector<std::string>& pictures)
{
    std::string icon = std::string("\0\0\1\0", 4) + Little16(static_cast<uint32_t>(pictures.size()));
    uint32_t at = 6 + 16 * static_cast<uint32_t>(pictures.size());
    for (const std::string& picture : pictures) {
        icon += std::string(8, '\0') + Little32(static_cast<uint32_t>(picture.size())) + Little32(at);
        at += static_cast<uint32_t>(picture.size());
    }
    for (const std::string& picture : pictures)
        icon += picture;
    return icon;
}

std::string IconBitmap(int width, int doubledHeight)
{
    return Little32(40) + Little32(uint32_t(width)) + Little32(uint32_t(doubledHeight)) + std::string(28, '\0');
}

struct SClaimCase {
    const char* what;
    std::string bytes;
    bool readable;
    int width;
    int height;
};

TEST(PictureHeaderClaims, EveryFormatGivesItsSizeOrIsRefused)
{
    const std::string start("\xFF\xD8", 2);
    std::string segments;
    for (int i = 0; i < 1100; ++i)
        segments += "\xFF\xE2" + Big16(4) + "ab";
    const SClaimCase cases[] = {
        {"JPEG", start + JpegFrame(640, 480), true, 640, 480},
        {"JPEG after 1021 fill bytes", start + std::string(1021, '\xFF') + JpegFrame(20000, 20000), true, 20000, 20000},
        {"JPEG after 1100 segments", start + segments + JpegFrame(20000, 20000), true, 20000, 20000},
        {"JPEG with fill bytes between segments",
         start + "\xFF\xE0" + Big16(4) + "ab" + std::string(3000, '\xFF') + JpegFrame(30, 20), true, 30, 20},
        {"JPEG of fill bytes only", start + std::string(5000, '\xFF'), false, 0, 0},
        {"JPEG whose scan comes first", start + "\xFF\xDA" + Big16(4) + "ab" + JpegFrame(30, 20), false, 0, 0},
        {"PNG", PngHead(20000, 20000), true, 20000, 20000},
        {"PNG without its header chunk", PngHead(20, 20).replace(12, 4, "IDAT"), false, 0, 0},
        {"TIFF of shorts", Tiff({{256, 3, 20}, {257, 3, 10}}), true, 20, 10},
        {"TIFF of signed shorts", Tiff({{256, 8, 20000}, {257, 8, 20000}}), true, 20000, 20000},
        {"TIFF of signed longs", Tiff({{256, 9, 20000}, {257, 9, 15000}}), true, 20000, 15000},
        {"TIFF of negative sides", Tiff({{256, 9, 0xFFFFFFF0u}, {257, 9, 10}}), false, 0, 0},
        {"TIFF with its width given twice", Tiff({{256, 3, 10}, {257, 3, 10}, {256, 4, 20000}}), false, 0, 0},
        {"TIFF with sides of an unread type", Tiff({{256, 5, 10}, {257, 3, 10}}), false, 0, 0},
        {"TIFF without a height", Tiff({{256, 3, 10}}), false, 0, 0},
        {"TIFF whose text lies in the file", Tiff({{256, 3, 20}, {257, 3, 10}, {305, 2, TiffTail(3), 8}}, "software"),
         true, 20, 10},
        {"TIFF whose text claims 1,560,281,151 characters",
         Tiff({{256, 3, 20}, {257, 3, 10}, {305, 2, TiffTail(3), 1560281151u}}, "software"), false, 0, 0},
        {"TIFF whose strip offsets claim more than the file",
         Tiff({{256, 3, 20}, {257, 3, 10}, {273, 4, TiffTail(3), 4096}}), false, 0, 0},
        {"TIFF whose rationals lie past the end",
         Tiff({{256, 3, 20}, {257, 3, 10}, {282, 5, TiffTail(3), 1}}, "1234567"), false, 0, 0},
        {"TIFF of a field type no decoder reads", Tiff({{256, 3, 20}, {257, 3, 10}, {305, 99, 0, 0xFFFFFFFFu}}), true,
         20, 10},
        {"TIFF whose directory claims more entries than the file",
         Tiff({{256, 3, 20}, {257, 3, 10}}).replace(8, 2, Little16(900)), false, 0, 0},
        {"TIFF whose second page claims more than the file",
         Tiff({{256, 3, 20}, {257, 3, 10}},
              Little16(1) + Little16(305) + Little16(2) + Little32(5000) + Little32(0) + Little32(0), TiffTail(2)),
         false, 0, 0},
        {"TIFF whose pages loop", Tiff({{256, 3, 20}, {257, 3, 10}}, "", 8), false, 0, 0},
        {"TIFF whose Exif directory claims more than the file",
         Tiff({{256, 3, 20}, {257, 3, 10}, {34665, 4, TiffTail(3)}},
              Little16(1) + Little16(37500) + Little16(7) + Little32(1 << 30) + Little32(0) + Little32(0)),
         false, 0, 0},
        {"PNG whose text chunk claims more than the file", PngHead(20, 20) + Big16(0x7FFF) + Big16(0xFFFF) + "tEXtabc",
         false, 0, 0},
        {"PNG whose picture data is cut short", PngHead(20, 20) + Big16(0) + Big16(1000) + "IDATabc", true, 20, 20},
        {"PNG with data past its end chunk",
         PngHead(20, 20) + Big16(0) + Big16(0) + "IEND" + "CRC!" + Big16(0x7FFF) + Big16(0xFFFF), true, 20, 20},
        {"ICO whose entry claims more bytes than the file",
         Icon({IconBitmap(16, 32)}).replace(14, 4, Little32(1 << 30)), false, 0, 0},
        {"BMP whose colour table claims more than the file",
         "BM" + std::string(12, '\0') + IconBitmap(300, -200).replace(32, 4, Little32(1 << 28)), false, 0, 0},
        {"ICO around a large PNG", Icon({PngHead(20000, 20000)}), true, 20000, 20000},
        {"ICO of bitmaps, the largest taken", Icon({IconBitmap(16, 32), IconBitmap(48, 96)}), true, 48, 48},
        {"ICO with a picture outside it", Icon({IconBitmap(16, 32)}).substr(0, 30), false, 0, 0},
        {"ICO without pictures", Icon({}), false, 0, 0},
        {"BMP", "BM" + std::string(12, '\0') + IconBitmap(300, -200), true, 300, 200},
        {"GIF", "GIF89a" + Little16(70) + Little16(50) + std::string(4, '\0'), true, 70, 50},
        {"words", "just some words, not a picture", false, 0, 0},
    };
    for (const SClaimCase& c : cases) {
        SIZE size{};
        size_t reads = 0;
        EXPECT_EQ(ReadPictureHeaderSize(c.bytes.data(), c.bytes.size(), &size, &reads), c.readable) << c.what;
        EXPECT_LE(reads, 1200u) << c.what; // one read per segment, fill bytes in blocks
        if (c.readable) {
            EXPECT_EQ(size.cx, c.width) << c.what;
            EXPECT_EQ(size.cy, c.height) << c.what;
        }
        const bool refused = !c.readable || static_cast<long long>(c.width) * c.height > kMaxPicturePixels;
        EXPECT_EQ(IsPictureRefused(c.bytes.data(), c.bytes.size()), refused) << c.what;
    }
}

TEST(PictureHeaderClaims, AMegabyteOfFillBytesTakesFewReads)
{
    const std::string jpeg = std::string("\xFF\xD8", 2) + std::string(1 << 20, '\xFF') + JpegFrame(30, 20);
    SIZE size{};
    size_t reads = 0;
    ASSERT_TRUE(ReadPictureHeaderSize(jpeg.data(), jpeg.size(), &size, &reads));
    EXPECT_EQ(size.cx, 30);
    EXPECT_LE(reads, (1u << 20) / 256);
}

TEST_F(PictureHeader, AMetafileGivesItsBounds)
{
    const std::wstring path = folder.File(L"drawing.emf");
    HDC recorder = CreateEnhMetaFileW(nullptr, path.c_str(), nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    Rectangle(recorder, 10, 10, 110, 60);
    DeleteEnhMetaFile(CloseEnhMetaFile(recorder));
    SIZE size{};
    ASSERT_TRUE(ReadPictureHeaderSize(path.c_str(), &size));
    EXPECT_GT(size.cx, 90);
    EXPECT_GT(size.cy, 40);
    EXPECT_FALSE(IsPictureRefused(path.c_str()));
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
