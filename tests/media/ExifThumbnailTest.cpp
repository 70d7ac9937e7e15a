/*
 * Checks when a thumbnail is decoded from the small picture embedded in a photo's Exif data and
 * when from the photo itself. The fixture writes a JPEG, splices in an embedded picture of other
 * colours that may be damaged on purpose, and loads the thumbnail through CGdiPlusFile. Pixels
 * sampled from the result then tell the source. The parameterized test covers a fitting picture
 * and the reasons to pass one over; a separate test covers a photo that is stored turned.
 */
#include "PictureFiles.h"

#include "media/DIB.h"
#include "media/GdiPlusFile.h"
#include "common/ExifThumbnail.h"

#include "common/GdiplusSession.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mediatest;
using nsDIBFilter::CDIB;

namespace {

constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlack = 0xFF000000;

// JPEG does not give black back exactly, so each channel may reach 63. Alpha is left out. The
// photo's pure blue fails through its blue channel.
bool IsDark(DWORD argb)
{
    return ((argb >> 16) & 0xFF) < 64 && ((argb >> 8) & 0xFF) < 64 && (argb & 0xFF) < 64;
}

// How the embedded picture is made and put into the photo.
enum class EEmbedded { Fits, None, Broken, TooSmall, OtherShape, OffsetOutside };

struct SEmbeddedCase {
    const char* what;
    EEmbedded embedded;
    int photoWidth;
    int photoHeight;
    // The largest size allowed for the thumbnail; the result is fitted inside it.
    SIZE box;
    bool embeddedUsed;
};

class ExifThumbnailDecode : public testing::TestWithParam<SEmbeddedCase> {
protected:
    // The photo is red and blue (green top row), its embedded picture green and black: the
    // thumbnail's colours tell which one was decoded.
    std::wstring Photo(EEmbedded embedded, int width, int height, unsigned short orientation)
    {
        const std::wstring plain = folder.File(L"plain.jpg");
        EXPECT_TRUE(WritePicture(plain, L"image/jpeg", width, height));
        std::string photo = testsupport::ReadBytes(plain);
        if (embedded != EEmbedded::None) {
            // 40 x 30 for an 800 x 600 photo, less than the thumbnail of about 121 x 91 that the
            // 136 x 91 box asks for.
            const bool small = embedded == EEmbedded::TooSmall;
            const int thumbWidth = small ? 40 : 160;
            // Multiplied before dividing to keep the photo's shape: 160 * 600 / 800 = 120. The
            // other shape is a square of 160 x 160.
            const int thumbHeight = embedded == EEmbedded::OtherShape ? 160 : thumbWidth * height / width;
            const std::wstring thumbPath = folder.File(L"thumb.jpg");
            EXPECT_TRUE(WriteTwoTonePicture(thumbPath, thumbWidth, thumbHeight, kGreen, kBlack));
            std::string thumb = testsupport::ReadBytes(thumbPath);
            // The two bytes of the JPEG start marker stay and the rest is overwritten, so the data
            // begins like a picture but cannot be decoded.
            if (embedded == EEmbedded::Broken)
                thumb = thumb.substr(0, 2) + std::string(thumb.size() - 2, '\x5A');
            // A JPEG segment holds less than 65536 bytes, so an offset moved by 100000 points
            // outside it.
            const int shift = embedded == EEmbedded::OffsetOutside ? 100000 : 0;
            photo = SpliceAfterStart(photo, ExifThumbnailSegment(true, orientation, thumb, shift));
        }
        const std::wstring path = folder.File(L"photo.jpg");
        EXPECT_TRUE(testsupport::WriteBytes(path, photo));
        return path;
    }
    // The box goes in as the limit and comes back as the fitted size; stored receives the photo's
    // own size. The caller owns the result, which is used after the file object here is gone.
    std::unique_ptr<CDIB> Thumbnail(const std::wstring& path, SIZE& box, SIZE& stored)
    {
        CGdiPlusFile file;
        file.MatchName(path.c_str());
        file.SetFileName(path.c_str());
        return std::unique_ptr<CDIB>(file.LoadThumbnailDIB(&box, &stored));
    }

    // Lives as long as the fixture, so GDI+ is running before the test body starts and ends after
    // the body's pictures are destroyed.
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"exifthumb"};
};

} // namespace

TEST_P(ExifThumbnailDecode, EmbeddedPictureOnlyWhenItServes)
{
    const SEmbeddedCase& c = GetParam();
    const std::wstring path = Photo(c.embedded, c.photoWidth, c.photoHeight, 1);
    std::vector<uint8_t> bytes;
    // Reading only fetches the embedded bytes. Broken, too small or differently shaped pictures
    // are still found here and passed over later, when the thumbnail is made.
    EXPECT_EQ(ReadExifThumbnail(path.c_str(), bytes),
              c.embedded != EEmbedded::None && c.embedded != EEmbedded::OffsetOutside);
    // A copy, because loading overwrites it and the limit in the case is still needed for the
    // comparison.
    SIZE box = c.box;
    SIZE stored{};
    const auto dib = Thumbnail(path, box, stored);
    ASSERT_NE(dib, nullptr);
    // Either way the record tells the photo's own size and is fitted into the box.
    EXPECT_EQ(stored.cx, c.photoWidth);
    EXPECT_EQ(stored.cy, c.photoHeight);
    EXPECT_EQ(dib->Width(), box.cx);
    EXPECT_EQ(dib->Height(), box.cy);
    EXPECT_LE(box.cx, c.box.cx);
    EXPECT_LE(box.cy, c.box.cy);
    // Bottom row first: the middle row, a quarter in from each side.
    const int y = dib->Height() / 2;
    // A quarter in is the middle of one colour half, away from the blurred edge between them. The
    // middle row also avoids the photo's green top row, which would look like the embedded
    // picture.
    const DWORD left = PixelAt(dib->Pixels(), dib->Width(), dib->Width() / 4, y);
    const DWORD right = PixelAt(dib->Pixels(), dib->Width(), dib->Width() * 3 / 4, y);
    if (c.embeddedUsed) {
        EXPECT_TRUE(IsGreen(left)) << std::hex << left;
        EXPECT_TRUE(IsDark(right)) << std::hex << right;
    } else {
        EXPECT_TRUE(IsRed(left)) << std::hex << left;
        EXPECT_TRUE(IsBlue(right)) << std::hex << right;
    }
}

// The large box asks for about 960 x 720, far more than the embedded 160 x 120, so the photo
// itself has to be decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExifThumbnailDecode,
    testing::Values(SEmbeddedCase{"fits", EEmbedded::Fits, 800, 600, {136, 91}, true},
                    SEmbeddedCase{"none", EEmbedded::None, 800, 600, {136, 91}, false},
                    SEmbeddedCase{"broken", EEmbedded::Broken, 800, 600, {136, 91}, false},
                    SEmbeddedCase{"too small for the box", EEmbedded::TooSmall, 800, 600, {136, 91}, false},
                    SEmbeddedCase{"large box", EEmbedded::Fits, 1600, 1200, {960, 960}, false},
                    SEmbeddedCase{"letterboxed", EEmbedded::OtherShape, 800, 600, {136, 91}, false},
                    SEmbeddedCase{"offset outside", EEmbedded::OffsetOutside, 800, 600, {136, 91}, false}),
    [](const testing::TestParamInfo<SEmbeddedCase>& info) {
        // Test names may hold only letters, digits and underscores: "large box" becomes
        // "large_box".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A plain test on the parameterized fixture, so there is no parameter here and GetParam must not
// be called.
TEST_F(ExifThumbnailDecode, TurnedPhotoGivesAnUprightEmbeddedPicture)
{
    // Orientation 6: the stored rows are shown turned a quarter clockwise, so the embedded
    // picture's left (green) half ends on top and the thumbnail stands upright.
    const std::wstring path = Photo(EEmbedded::Fits, 800, 600, 6);
    SIZE box{136, 91};
    SIZE stored{};
    const auto dib = Thumbnail(path, box, stored);
    ASSERT_NE(dib, nullptr);
    EXPECT_LT(dib->Width(), dib->Height());
    // The stored size is the one before turning: 800 wide, although the picture shown is 600 wide.
    EXPECT_EQ(stored.cx, 800);
    const int x = dib->Width() / 2;
    const int rows = dib->Height();
    // Bottom row first: the last rows are the top of the picture.
    EXPECT_TRUE(IsGreen(PixelAt(dib->Pixels(), dib->Width(), x, rows - 1 - rows / 4)));
    // With 91 rows, row 22 lies in the lower half of the picture and row 68, checked above, in the
    // upper.
    EXPECT_TRUE(IsDark(PixelAt(dib->Pixels(), dib->Width(), x, rows / 4)));
}
