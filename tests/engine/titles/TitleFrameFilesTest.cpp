// The title's frame files drawn on several threads: the same files, pixel for pixel, as one thread
// draws, the last frame in time named, and a stop that ends every lane.
#include "engine/titles/TitleFrameFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "common/Format.h"
#include "common/GdiplusSession.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "tests/support/TestFiles.h"
#include "tests/engine/titles/TemplateFixture.h"

namespace {

// The 160 x 90 title scales to 64 x 36 by 0.4 on both axes.
constexpr int kOutputWidth = 64;
constexpr int kOutputHeight = 36;

class TitleFrameFiles : public testing::Test {
protected:
    // The fixture's members are built before this runs, so GDI+ is started and the scratch
    // folder's path is known when the picture is written.
    void SetUp() override { ASSERT_TRUE(templatetest::WriteSolidPng(green, 40, 30, 0xFF00FF00)); }

    // Moving, fading and zooming texts over a picture that comes and goes: most frames differ.
    SC_Title_Profile Title() const
    {
        SC_Title_Profile title;
        title.width = 160;
        title.height = 90;
        // A frame stands every 40 ms from 0 to 480 inclusive, hence 480 / 40 + 1.
        title.totalTimeMs = 480; // 13 frames
        const int styles[] = {1, 2, 5, 9};
        for (int k = 0; k < 4; ++k) {
            SC_Title_Text text;
            text.content = L"Lanes " + std::to_wstring(k);
            text.font = L"DejaVu Sans,14,0";
            text.color = RGB(255, 40 * k, 0);
            text.style = styles[k];
            // Each text sits 20 right of and 15 below the one before; the last has the rectangle
            // (70, 55) to (120, 75), still inside the title.
            text.location = RECT{10 + 20 * k, 10 + 15 * k, 60 + 20 * k, 30 + 15 * k};
            // The animations are staggered: each runs 200 ms and starts one frame after the one
            // before. The last runs from 120 to 320 ms, so something is in motion up to frame 9.
            text.start = 40 * k;
            text.stop = 200 + 40 * k;
            text.end = 480;
            title.texts.push_back(text);
        }
        SC_Title_Image image;
        image.path = green;
        image.location = RECT{100, 40, 150, 80};
        image.start = 120;
        image.end = 360;
        title.images.push_back(image);
        return title;
    }

    std::wstring Folder(const wchar_t* name) const
    {
        const std::wstring path = folder.File(name);
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }

    // Numbers count from one and are padded to four digits: 13 gives img0013.jpg. The folder comes
    // without a trailing backslash.
    static std::wstring FrameFile(const std::wstring& folder, int number)
    {
        return folder + nsWin::Format(L"\\img%04d.jpg", number);
    }

    // Declared first, so GDI+ starts before the other members and stops after them.
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder folder{L"title-frame-files"};
    // Initialised from folder, so it has to stay declared after it.
    std::wstring green = folder.File(L"green.png");
};

// Sizes are compared first, so both bitmaps can be walked with the same coordinates. A pixel that
// cannot be read counts as a difference.
bool SamePixels(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (UINT y = 0; y < a.GetHeight(); ++y) {
        for (UINT x = 0; x < a.GetWidth(); ++x) {
            Gdiplus::Color p;
            Gdiplus::Color q;
            if (a.GetPixel(x, y, &p) != Gdiplus::Ok || b.GetPixel(x, y, &q) != Gdiplus::Ok ||
                p.GetValue() != q.GetValue())
                return false;
        }
    }
    return true;
}

TEST_F(TitleFrameFiles, FourLanesWriteTheFramesOfOneLanePixelForPixel)
{
    const SC_Title_Profile title = Title();
    const std::wstring one = Folder(L"one");
    const std::wstring four = Folder(L"four");
    // The single lane is the reference. The returned path has to be frame 13, the last in time,
    // whichever lane finishes last.
    EXPECT_EQ(WriteTitleFrameFiles(title, kOutputWidth, kOutputHeight, one, 1), FrameFile(one, 13));
    EXPECT_EQ(WriteTitleFrameFiles(title, kOutputWidth, kOutputHeight, four, 4), FrameFile(four, 13));
    int differentFromPrevious = 0;
    std::unique_ptr<Gdiplus::Bitmap> previous;
    for (int number = 1; number <= 13; ++number) {
        SCOPED_TRACE(number);
        auto expected = LoadPictureFile(FrameFile(one, number));
        auto laned = LoadPictureFile(FrameFile(four, number));
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(laned, nullptr);
        EXPECT_EQ(expected->GetWidth(), static_cast<UINT>(kOutputWidth));
        EXPECT_TRUE(SamePixels(*expected, *laned));
        // The first frame has no predecessor, so 13 frames give at most 12 differences.
        if (previous && !SamePixels(*previous, *expected))
            ++differentFromPrevious;
        // The move empties expected, so it comes after the last use of it.
        previous = std::move(expected);
    }
    // The frames must tell their times apart, or equal files would prove nothing.
    EXPECT_GE(differentFromPrevious, 8);
    // Frame 14 would stand at 520 ms, past the end of the title.
    EXPECT_EQ(GetFileAttributesW(FrameFile(four, 14).c_str()), INVALID_FILE_ATTRIBUTES);
}

// The files as the one-off drawing makes them: the title drawn anew from its files, fitted, encoded.
std::string OneOffFrameBytes(const SC_Title_Profile& title, int timeMs, int width, int height)
{
    const auto picture = RenderTitleFrameAt(title, timeMs);
    CFrameCanvas frame(width, height);
    // An empty string stands for a failure. The title's frame is checked before it is dereferenced
    // below.
    if (!picture || !frame.IsValid())
        return {};
    DrawPictureIntoRect(*picture, frame,
                        FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, title.width, title.height}));
    std::vector<uint8_t> jpeg;
    if (!EncodeCanvasAsJpeg(frame, jpeg))
        return {};
    return std::string(jpeg.begin(), jpeg.end());
}

TEST_F(TitleFrameFiles, TheFilesOfEveryShippedTitleAreTheOneOffFrames)
{
    // The encoder is deterministic: the same bytes are the same pixels. Frames with texts arriving,
    // standing and leaving are compared, written on three lanes (each lane keeps its own layer).
    SC_Profile_Templates store{testsupport::ProgramFolder() + L"template"};
    ASSERT_FALSE(store.titles.titles.empty());
    for (const SC_Title_Profile& title : store.titles.titles) {
        for (int lanes : {3}) {
            const std::wstring frames =
                Folder((L"shipped-" + std::to_wstring(title.id) + L"-" + std::to_wstring(lanes)).c_str());
            // The returned path is empty when nothing was written, so this stops before any
            // missing file is read.
            ASSERT_FALSE(WriteTitleFrameFiles(title, 320, 180, frames, lanes).empty());
            const int count = TitleFrameCount(title.totalTimeMs);
            // The sample is frames 3, 12, 21 and so on, at 80, 440 and 800 ms.
            for (int number = lanes; number <= count; number += 9) {
                EXPECT_EQ(testsupport::ReadBytes(FrameFile(frames, number)),
                          OneOffFrameBytes(title, TitleFrameTime(number), 320, 180))
                    << "title " << title.id << " frame " << number << " on " << lanes << " lanes";
            }
        }
    }
}

TEST_F(TitleFrameFiles, AStopEndsEveryLane)
{
    const std::wstring frames = Folder(L"stopped");
    // Atomic because the lanes may ask from several threads at once.
    std::atomic<int> asked{0};
    // fetch_add returns the count before the call, so the first three asks see 0, 1 and 2 and go
    // on; the fourth and later ones say stop.
    auto stop = [&asked] { return asked.fetch_add(1) >= 3; };
    const std::wstring last = WriteTitleFrameFiles(Title(), kOutputWidth, kOutputHeight, frames, 4, stop);
    int written = 0;
    for (int number = 1; number <= 13; ++number)
        written += GetFileAttributesW(FrameFile(frames, number).c_str()) != INVALID_FILE_ATTRIBUTES;
    // Only three asks allowed a frame, so no more than three files may exist, whichever lanes got
    // them.
    EXPECT_LE(written, 3);
    // The bound is 11, so at most 10 asks: the three that went on and seven that were told to
    // stop. A lane that kept asking after its stop would go past it.
    EXPECT_LT(asked.load(), 3 + 2 * 4);
    // A path comes back exactly when at least one file was written.
    EXPECT_EQ(last.empty(), written == 0);
}

TEST_F(TitleFrameFiles, ATitleWithoutSizeWritesNothing)
{
    SC_Title_Profile title = Title();
    // The height stays 90: one missing dimension is enough to refuse the title.
    title.width = 0;
    EXPECT_EQ(WriteTitleFrameFiles(title, kOutputWidth, kOutputHeight, Folder(L"empty"), 4), L"");
}

} // namespace
