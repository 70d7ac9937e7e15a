// Pictures as the production draws them: upright by their EXIF orientation, in picture slides,
// transitions and the picture elements of titles, and refused when their header claims a size no
// camera makes.
#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleRender.h"
#include "engine/transitions/TransitionFrameSink.h"
#include "engine/transitions/TransitionRender.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"

using testsupport::ClassifyColour;
using testsupport::ESceneColour;

namespace {

// The scene is twice as wide as high, so an orientation that swaps the axes also changes its shape
// if it is not applied.
constexpr int kSceneWidth = 160;
constexpr int kSceneHeight = 80;

// The session has to outlive the pictures and GDI+ surfaces that the tests make as locals, and a
// fixture member does.
class PictureLoading : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"picture loading"};
};

// The scene's three parts, read where the fitted scene lies in a frame of twice its size.
template <typename PixelAt>
void ExpectUprightScene(PixelAt pixel, int w, int h, int tag)
{
    // In a 320x160 frame the points are (160,16), (80,120) and (240,120). A mirrored picture swaps
    // red and blue and one upside down moves green to the bottom, so three points are enough to
    // notice it.
    EXPECT_EQ(ClassifyColour(pixel(w / 2, h / 10)), ESceneColour::Green) << "orientation " << tag;
    EXPECT_EQ(ClassifyColour(pixel(w / 4, h * 3 / 4)), ESceneColour::Red) << "orientation " << tag;
    EXPECT_EQ(ClassifyColour(pixel(w * 3 / 4, h * 3 / 4)), ESceneColour::Blue) << "orientation " << tag;
}

void ExpectUprightScene(const CFrameCanvas& canvas, int tag)
{
    // The check takes a function for reading pixels, so frame canvases and GDI+ bitmaps go through
    // the same three points.
    ExpectUprightScene([&](int x, int y) { return canvas.Pixel(x, y); }, canvas.Width(), canvas.Height(), tag);
}

class PictureOrientation : public PictureLoading, public testing::WithParamInterface<int> {};

TEST_P(PictureOrientation, PictureSlideIsDrawnUpright)
{
    const std::wstring path = folder.File(L"photo.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(path, kSceneWidth, kSceneHeight, GetParam()));
    CFrameCanvas canvas;
    // Twice the scene's size keeps its two to one shape, so the upright picture fills the frame
    // without bars and the points can be plain fractions of it.
    ASSERT_TRUE(BuildPictureCanvas(path, kSceneWidth * 2, kSceneHeight * 2, canvas));
    ExpectUprightScene(canvas, GetParam());
}

TEST_P(PictureOrientation, TransitionStartsFromTheUprightPicture)
{
    const std::wstring path = folder.File(L"photo.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(path, kSceneWidth, kSceneHeight, GetParam()));
    // Cross-fade from the photo to nothing: its first frame is almost all photo.
    CFrameBitmapListSink sink;
    ASSERT_TRUE(RenderTransition(kSceneWidth * 2, kSceneHeight * 2, path, L"", 10, 1, sink));
    ASSERT_FALSE(sink.Frames().empty());
    // The frame belongs to the sink's list, so the sink must stay alive while the pixels are read.
    Gdiplus::Bitmap& first = *sink.Frames().front();
    auto pixel = [&](int x, int y) {
        Gdiplus::Color colour;
        first.GetPixel(x, y, &colour);
        return static_cast<DWORD>(colour.GetValue());
    };
    // Colours are sorted into classes rather than compared exactly, which leaves room for the JPEG
    // loss and the little of the fade already in this frame.
    ExpectUprightScene(pixel, kSceneWidth * 2, kSceneHeight * 2, GetParam());
}

TEST_P(PictureOrientation, TitlePictureElementIsDrawnUpright)
{
    const std::wstring path = folder.File(L"element.jpg");
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(path, kSceneWidth, kSceneHeight, GetParam()));
    SC_Title_Image element;
    element.path = path;
    element.style = 0;
    // The element covers the whole canvas, so the scene lies where it does in the other two tests.
    element.location = RECT{0, 0, kSceneWidth * 2, kSceneHeight * 2};
    CFrameCanvas canvas(kSceneWidth * 2, kSceneHeight * 2);
    {
        // The inner block ends the drawing before the pixels are read: the graphics object is
        // destroyed first and then the surface it draws on.
        auto surface = canvas.WrapForGdiplus(PixelFormat32bppARGB);
        Gdiplus::Graphics graphics(surface.get());
        DrawTitleImageItem(graphics, element);
    }
    GdiFlush();
    ExpectUprightScene(canvas, GetParam());
}

// The end of Range is left out, so this runs the EXIF orientations 1 to 8, named Tag1 to Tag8.
INSTANTIATE_TEST_SUITE_P(AllEight, PictureOrientation, testing::Range(1, 9),
                         [](const testing::TestParamInfo<int>& info) { return "Tag" + std::to_string(info.param); });

struct SHugeCase {
    const char* name;
    bool png;
};

class HugePicture : public PictureLoading, public testing::WithParamInterface<SHugeCase> {};

TEST_P(HugePicture, IsRefusedWithoutDecoding)
{
    const std::wstring path = folder.File(GetParam().png ? L"huge.png" : L"huge.jpg");
    // Decoded at four bytes a pixel, 20000x20000 would need 1.6 GB. The refusal has to come from
    // the size in the header, before such a buffer is asked for.
    ASSERT_TRUE(GetParam().png ? testsupport::WriteHugeClaimPng(path, 20000, 20000)
                               : testsupport::WriteHugeClaimJpeg(path, 20000, 20000));
    EXPECT_EQ(LoadPictureFile(path), nullptr);
    CFrameCanvas canvas;
    // The canvas build is checked apart from the loader because it has a reduced-size way of
    // decoding JPEGs. The small 64x36 frame must not make the claimed size acceptable.
    EXPECT_FALSE(BuildPictureCanvas(path, 64, 36, canvas));
}

INSTANTIATE_TEST_SUITE_P(Formats, HugePicture, testing::Values(SHugeCase{"Jpeg", false}, SHugeCase{"Png", true}),
                         [](const testing::TestParamInfo<SHugeCase>& info) { return std::string(info.param.name); });

} // namespace
