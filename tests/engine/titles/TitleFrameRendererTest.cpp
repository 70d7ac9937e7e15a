// The title renderer that keeps pictures and fonts from frame to frame: every shipped title's frames,
// drawn in order, backwards and again by one renderer, are the pixels the one-off drawing gives.
#include "engine/titles/TitleFrameRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GdiplusSession.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "tests/engine/titles/TemplateFixture.h"
#include "tests/support/TestFiles.h"

namespace {

std::vector<DWORD> BitmapPixels(Gdiplus::Bitmap& bitmap)
{
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    Gdiplus::BitmapData data{};
    data.Width = width;
    data.Height = height;
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels.data();
    Gdiplus::Rect all(0, 0, width, height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                        &data) != Gdiplus::Ok)
        return {};
    bitmap.UnlockBits(&data);
    return pixels;
}

// Where two frames first differ, or -1 when they are the same.
long long FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return static_cast<long long>(i);
    return -1;
}

class ShippedTitleFrames : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    SC_Profile_Templates store{testsupport::ProgramFolder() + L"template"};
};

TEST_F(ShippedTitleFrames, KeptPicturesAndFontsDrawTheOneOffPixels)
{
    ASSERT_FALSE(store.titles.titles.empty());
    for (const SC_Title_Profile& title : store.titles.titles) {
        // Every tenth frame, forwards, then backwards, then the first again: a renderer that kept
        // anything of one frame in the next (a canvas not cleared, a zoomed font, a text measured at
        // the wrong size) differs somewhere.
        std::vector<int> times;
        const int frames = TitleFrameCount(title.totalTimeMs);
        for (int number = 1; number <= frames; number += 10)
            times.push_back(TitleFrameTime(number));
        times.push_back(title.totalTimeMs);
        for (int i = static_cast<int>(times.size()) - 1; i >= 0; i -= 3)
            times.push_back(times[i]);
        times.push_back(0);
        CTitleFrameRenderer renderer;
        for (int timeMs : times) {
            const auto oneOff = RenderTitleFrameAt(title, timeMs);
            ASSERT_NE(oneOff, nullptr) << title.id;
            Gdiplus::Bitmap* kept = renderer.DrawFrame(title, timeMs);
            ASSERT_NE(kept, nullptr) << title.id;
            EXPECT_EQ(FirstDifference(BitmapPixels(*oneOff), BitmapPixels(*kept)), -1)
                << "title " << title.id << " at " << timeMs << " ms";
        }
    }
}

TEST_F(ShippedTitleFrames, AFrameOnANewBitmapBetweenTwoOnTheCanvasLeavesNoOldPixels)
{
    // The canvas is left as it is for a frame that repeats the last one drawn: a frame drawn on a new
    // bitmap in between is the last one then, and the canvas does not hold it.
    ASSERT_FALSE(store.titles.titles.empty());
    const SC_Title_Profile& title = store.titles.titles.front();
    CTitleFrameRenderer renderer;
    ASSERT_NE(renderer.DrawFrame(title, 0), nullptr);
    const auto between = renderer.NewFrame(title, title.totalTimeMs);
    ASSERT_NE(between, nullptr);
    Gdiplus::Bitmap* again = renderer.DrawFrame(title, title.totalTimeMs);
    ASSERT_NE(again, nullptr);
    const auto oneOff = RenderTitleFrameAt(title, title.totalTimeMs);
    ASSERT_NE(FirstDifference(BitmapPixels(*RenderTitleFrameAt(title, 0)), BitmapPixels(*oneOff)), -1)
        << "the two times must differ";
    EXPECT_EQ(FirstDifference(BitmapPixels(*oneOff), BitmapPixels(*again)), -1);
    EXPECT_TRUE(renderer.LastFrameRepeats());
}

class TitleFrameRendererPictures : public testing::Test {
protected:
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"title-frame-renderer"};
};

TEST_F(TitleFrameRendererPictures, APictureIsReadOnceForTheWholeRun)
{
    const std::wstring green = folder.File(L"green.png");
    ASSERT_TRUE(templatetest::WriteSolidPng(green, 40, 30, 0xFF00FF00));
    SC_Title_Profile title;
    title.width = 160;
    title.height = 90;
    SC_Title_Image image;
    image.path = green;
    image.location = RECT{10, 10, 90, 70};
    image.start = 0;
    image.end = 1000;
    title.images.push_back(image);
    CTitleFrameRenderer renderer;
    const auto first = BitmapPixels(*renderer.DrawFrame(title, 0));
    // Gone from disk after the first frame (the file is not held open): the later frames still show it.
    ASSERT_TRUE(DeleteFileW(green.c_str()));
    const auto later = BitmapPixels(*renderer.DrawFrame(title, 520));
    EXPECT_EQ(FirstDifference(first, later), -1);
    EXPECT_EQ(later[static_cast<size_t>(40) * 160 + 50], 0xFF00FF00u);
}

TEST_F(TitleFrameRendererPictures, NoCanvasForATitleWithoutSize)
{
    SC_Title_Profile title;
    CTitleFrameRenderer renderer;
    EXPECT_EQ(renderer.DrawFrame(title, 0), nullptr);
    EXPECT_EQ(renderer.NewFrame(title, 0), nullptr);
}

} // namespace
