// A picture whose header claims more pixels than any camera makes is refused by the media file
// without being decoded: no full picture, no thumbnail.
#include "media/DIB.h"
#include "media/GdiPlusFile.h"

#include "common/GdiplusSession.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SHugeCase {
    const char* name;
    bool png;
};

class MediaHugePicture : public testing::TestWithParam<SHugeCase> {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"huge"};
};

TEST_P(MediaHugePicture, GivesNoBitmapAndNoThumbnail)
{
    const std::wstring path = folder.File(GetParam().png ? L"huge.png" : L"huge.jpg");
    ASSERT_TRUE(GetParam().png ? testsupport::WriteHugeClaimPng(path, 20000, 20000)
                               : testsupport::WriteHugeClaimJpeg(path, 20000, 20000));
    CGdiPlusFile file;
    file.MatchName(path.c_str());
    file.SetFileName(path.c_str());
    SIZE size{};
    std::unique_ptr<nsDIBFilter::CDIB> full(file.LoadDIB(&size));
    EXPECT_EQ(full, nullptr);
    SIZE box{96, 96};
    SIZE stored{};
    std::unique_ptr<nsDIBFilter::CDIB> thumbnail(file.LoadThumbnailDIB(&box, &stored));
    EXPECT_EQ(thumbnail, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Formats, MediaHugePicture, testing::Values(SHugeCase{"Jpeg", false}, SHugeCase{"Png", true}),
                         [](const testing::TestParamInfo<SHugeCase>& info) { return std::string(info.param.name); });

// The thumbnail of a photo stored mirrored and turned (orientation 7) shows it upright.
TEST(MediaOrientation, MirroredPhotoThumbnailIsUpright)
{
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"mirrored"};
    const std::wstring path = folder.File(L"mirrored.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(path, 160, 80, 7));
    CGdiPlusFile file;
    file.MatchName(path.c_str());
    file.SetFileName(path.c_str());
    SIZE box{160, 160};
    std::unique_ptr<nsDIBFilter::CDIB> dib(file.LoadThumbnailDIB(&box, nullptr));
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(box.cx, 160);
    ASSERT_EQ(box.cy, 80);
    // Stored bottom row first.
    auto at = [&](int x, int y) {
        return reinterpret_cast<const DWORD*>(dib->Pixels())[static_cast<size_t>(box.cy - 1 - y) * box.cx + x];
    };
    EXPECT_EQ(testsupport::ClassifyColour(at(80, 8)), testsupport::ESceneColour::Green);
    EXPECT_EQ(testsupport::ClassifyColour(at(40, 60)), testsupport::ESceneColour::Red);
    EXPECT_EQ(testsupport::ClassifyColour(at(120, 60)), testsupport::ESceneColour::Blue);
}

} // namespace
