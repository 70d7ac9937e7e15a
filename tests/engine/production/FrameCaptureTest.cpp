// Frame capture through the encoder: a frame at a time, the last frame, and failures.
#include "modules/Framegrab/FrameCapture.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "common/Helpers.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

class FrameCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
        ASSERT_TRUE(production_test::MakeMedia(
            L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -preset ultrafast", m_video));
    }

    nsWin::CGdiplusSession m_gdiplus;
    testsupport::ScratchFolder m_folder{L"capture \u00e4 100%"};
    std::wstring m_video = m_folder.File(L"clip \u00e9.mp4");
    CFrameCapture m_capture{GetModuleFolder() + L"encoder\\ffmpeg"};
};

TEST_F(FrameCaptureTest, FramesAtTheAskedSizeAndTimes)
{
    struct Case {
        float timeMs;
        int width, height; // asked; 0 = the video's own
        int expectedWidth, expectedHeight;
    } cases[] = {
        {0.0f, 160, 90, 160, 90},
        {1000.0f, 0, 0, 320, 240},
        {1990.0f, 64, 36, 64, 36}, // duration - 10 ms: past the last frame, the fallback finds one
        {5000.0f, 64, 36, 64, 36}, // beyond the end: the last frame
    };
    for (const Case& c : cases) {
        const std::wstring jpeg = m_folder.File(L"frame.jpg");
        SThumbnailInfo info{};
        info.words[0] = c.width;
        info.words[1] = c.height;
        EXPECT_EQ(m_capture.CaptureFrame(m_video.c_str(), jpeg.c_str(), c.timeMs, &info), S_OK) << c.timeMs;
        EXPECT_EQ(info.words[0], c.expectedWidth);
        EXPECT_EQ(info.words[1], c.expectedHeight);
        Gdiplus::Bitmap picture(jpeg.c_str());
        EXPECT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(static_cast<int>(picture.GetWidth()), c.expectedWidth);
    }
}

// An asked size is a frame to fit into: a portrait clip, upright by its stream or by its rotation,
// comes back pillarboxed as the production's clip shows it, never stretched.
TEST_F(FrameCaptureTest, AFrameOfAnotherShapeIsFittedIntoTheAskedSize)
{
    const std::wstring wide = m_folder.File(L"wide.mp4");
    ASSERT_TRUE(
        production_test::MakeMedia(L"-f lavfi -i color=c=lime:s=160x90:r=25:d=1 -c:v libx264 -preset ultrafast", wide));
    struct Case {
        const wchar_t* name;
        std::wstring arguments;
    } cases[] = {
        {L"portrait.mp4", L"-f lavfi -i color=c=lime:s=90x160:r=25:d=1 -c:v libx264 -preset ultrafast"},
        // Stored wide, shown upright by its rotation (the encoder writes the rotation only on a copy).
        {L"turned.mp4", L"-i \"" + wide + L"\" -c copy -metadata:s:v:0 rotate=90"},
    };
    for (const Case& c : cases) {
        const std::wstring clip = m_folder.File(c.name);
        ASSERT_TRUE(production_test::MakeMedia(c.arguments, clip));
        for (float timeMs : {0.0f, 990.0f}) {
            const std::wstring jpeg = m_folder.File(L"fitted.jpg");
            SThumbnailInfo info{};
            info.words[0] = 128;
            info.words[1] = 72;
            ASSERT_EQ(m_capture.CaptureFrame(clip.c_str(), jpeg.c_str(), timeMs, &info), S_OK);
            Gdiplus::Bitmap picture(jpeg.c_str());
            ASSERT_EQ(picture.GetLastStatus(), Gdiplus::Ok);
            ASSERT_EQ(picture.GetWidth(), 128u);
            ASSERT_EQ(picture.GetHeight(), 72u);
            // The 40 x 72 picture stands in the middle, black bars of 44 pixels beside it.
            for (int x : {20, 107}) {
                Gdiplus::Color bar;
                picture.GetPixel(x, 36, &bar);
                EXPECT_LT(std::max({bar.GetR(), bar.GetG(), bar.GetB()}), 24) << "bar at x " << x << " of " << c.name;
            }
            for (int x : {52, 64, 75}) {
                Gdiplus::Color inside;
                picture.GetPixel(x, 36, &inside);
                EXPECT_GT(inside.GetG(), 200) << "picture at x " << x << " of " << c.name;
                EXPECT_LT(inside.GetR(), 60) << "picture at x " << x << " of " << c.name;
            }
        }
    }
}

TEST_F(FrameCaptureTest, FailuresAreNegative)
{
    const std::wstring jpeg = m_folder.File(L"none.jpg");
    SThumbnailInfo info{};
    EXPECT_LT(m_capture.CaptureFrame(m_folder.File(L"missing.mp4").c_str(), jpeg.c_str(), 0.0f, &info), 0);
    ASSERT_TRUE(testsupport::WriteBytes(m_folder.File(L"broken.mp4"), std::string(2048, 'z')));
    EXPECT_LT(m_capture.CaptureFrame(m_folder.File(L"broken.mp4").c_str(), jpeg.c_str(), 0.0f, &info), 0);
    EXPECT_FALSE(testsupport::FileExists(jpeg));
    EXPECT_EQ(m_capture.CaptureFrame(nullptr, jpeg.c_str(), 0.0f, &info), E_INVALIDARG);
    CFrameCapture noEncoder(m_folder.File(L"no-encoder"));
    EXPECT_LT(noEncoder.CaptureFrame(m_video.c_str(), jpeg.c_str(), 0.0f, &info), 0);
}

} // namespace
