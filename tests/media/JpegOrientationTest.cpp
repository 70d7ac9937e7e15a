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
    testing::Values(SOrientationCase{true, 6, 90}, SOrientationCase{false, 6, 90}, SOrientationCase{true, 3, 180},
                    SOrientationCase{false, 8, 270}, SOrientationCase{true, 1, 0}, SOrientationCase{true, 2, 0},
                    SOrientationCase{false, 9, 0}));

TEST(JpegOrientationWalk, App1AfterApp0IsStillRead)
{
    EXPECT_EQ(OrientationOf(Jpeg(App0Segment() + ExifSegment(true, 6))), 90);
}

TEST(JpegOrientationWalk, BrokenOrMissingInputGivesNoTurn)
{
    EXPECT_EQ(OrientationOf("GIF89a" + ExifSegment(true, 6)), 0);                      // not 0xFF first
    EXPECT_EQ(OrientationOf(std::string("\xFF\xD8\x00\x00", 4) + ExifSegment(true, 6)), 0); // stray byte
    EXPECT_EQ(OrientationOf(Jpeg(App0Segment())), 0);                                  // no APP1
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
