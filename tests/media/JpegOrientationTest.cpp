#include "PictureFiles.h"

#include "common/JpegOrientation.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

using namespace mediatest;

namespace {

// The smallest marker walk that reaches an APP1: start of image, the segment, end of image.
std::string Jpeg(const std::string& segments)
{
    return std::string("\xFF\xD8", 2) + segments + std::string("\xFF\xD9", 2);
}

int OrientationOf(const std::string& bytes)
{
    testsupport::ScratchFolder folder(L"orientation");
    const std::wstring path = folder.File(L"p.jpg");
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    return ReadJpegOrientation(path.c_str());
}

} // namespace

struct SOrientationCase {
    bool littleEndian;
    unsigned short value;
    int turn;
};

class JpegOrientation : public testing::TestWithParam<SOrientationCase> {};

TEST_P(JpegOrientation, ReadsTheTagInEitherByteOrder)
{
    const SOrientationCase& c = GetParam();
    EXPECT_EQ(OrientationOf(Jpeg(ExifSegment(c.littleEndian, c.value))), c.turn);
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegOrientation,
                         testing::Values(SOrientationCase{true, 6, 90}, SOrientationCase{false, 6, 90},
                                         SOrientationCase{true, 3, 180}, SOrientationCase{false, 8, 270},
                                         SOrientationCase{true, 1, 0}, SOrientationCase{true, 2, 0},
                                         SOrientationCase{false, 9, 0}));

TEST(JpegOrientationWalk, App1AfterApp0IsStillRead)
{
    EXPECT_EQ(OrientationOf(Jpeg(App0Segment() + ExifSegment(true, 6))), 90);
}

TEST(JpegOrientationWalk, BrokenOrMissingInputGivesNoTurn)
{
    EXPECT_EQ(OrientationOf("GIF89a" + ExifSegment(true, 6)), 0);                           // not 0xFF first
    EXPECT_EQ(OrientationOf(std::string("\xFF\xD8\x00\x00", 4) + ExifSegment(true, 6)), 0); // stray byte
    EXPECT_EQ(OrientationOf(Jpeg(App0Segment())), 0);                                       // no APP1
    EXPECT_EQ(OrientationOf(""), 0);
    EXPECT_EQ(OrientationOf(ExifSegment(true, 6).substr(0, 20)), 0); // cut inside the directory
    EXPECT_EQ(ReadJpegOrientation(L""), 0);
    EXPECT_EQ(ReadJpegOrientation(nullptr), 0);
    EXPECT_EQ(ReadJpegOrientation(L"C:\\no\\such\\file.jpg"), 0);
}

TEST(JpegOrientationWalk, AnOffsetPastTheFileEndsTheSearch)
{
    std::string segment = ExifSegment(true, 6);
    // The maker entry's offset (bytes 26..29 of the segment's directory) points far away.
    const size_t offsetAt = 4 + 6 + 8 + 2 + 8;
    segment[offsetAt + 3] = '\x7F';
    EXPECT_EQ(OrientationOf(Jpeg(segment)), 0);
}

namespace {

std::string App1(const std::string& body)
{
    std::string segment("\xFF\xE1", 2);
    Put16(segment, static_cast<unsigned>(body.size() + 2), false);
    return segment + body;
}

// An EXIF segment whose first directory stands `gap` bytes after the TIFF header.
std::string ExifWithDirectoryGap(unsigned gap, unsigned short orientation)
{
    std::string body("Exif\0\0", 6);
    body += "II";
    Put16(body, 42, true);
    Put32(body, 8 + gap, true);
    body += std::string(gap, '\x55');
    Put16(body, 1, true);
    Put16(body, 0x0112, true);
    Put16(body, 3, true);
    Put32(body, 1, true);
    Put16(body, orientation, true);
    Put16(body, 0, true);
    Put32(body, 0, true);
    return App1(body);
}

} // namespace

TEST(JpegOrientationWalk, OnlyAnExifSegmentCounts)
{
    // An XMP packet is an APP1 segment too; its bytes must not be read as a directory.
    std::string xmp = "http://ns.adobe.com/xap/1.0/";
    xmp += '\0';
    xmp += "II";
    xmp += std::string("\x2A\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00", 18);
    EXPECT_EQ(OrientationOf(Jpeg(App1(xmp))), 0);
    EXPECT_EQ(OrientationOf(Jpeg(App1(xmp) + ExifSegment(true, 8))), 270); // the EXIF segment after it is read
    std::string notExif = ExifSegment(true, 6);
    notExif[4 + 4] = 'X'; // "ExiX"
    EXPECT_EQ(OrientationOf(Jpeg(notExif)), 0);
}

TEST(JpegOrientationWalk, TheDirectoryIsWhereTheHeaderSaysItIs)
{
    EXPECT_EQ(OrientationOf(Jpeg(ExifWithDirectoryGap(0, 6))), 90);
    EXPECT_EQ(OrientationOf(Jpeg(ExifWithDirectoryGap(24, 6))), 90); // offset 32
    EXPECT_EQ(OrientationOf(Jpeg(ExifWithDirectoryGap(24, 3))), 180);
}

TEST(JpegOrientationWalk, NothingIsReadPastTheSegment)
{
    // The segment's length ends it before its directory: what follows is no segment at all.
    std::string cut = ExifWithDirectoryGap(0, 6);
    cut[2] = 0;
    cut[3] = static_cast<char>(6 + 8 + 2);
    EXPECT_EQ(OrientationOf(Jpeg(cut)), 0);
    // A directory offset that points outside the segment.
    std::string outside = ExifWithDirectoryGap(0, 6);
    outside[4 + 6 + 4] = '\x40';
    EXPECT_EQ(OrientationOf(Jpeg(outside)), 0);
}
