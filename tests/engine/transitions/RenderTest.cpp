// The frame engine end to end: the files each kind writes, bad pictures, unknown kinds, failed
// saves, and that nothing of GDI is left behind.
#include "engine/transitions/TransitionRender.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/Handle.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionFrameSink.h"
#include "tests/engine/transitions/TransitionTestSupport.h"
#include "tests/support/TestFiles.h"

namespace {

using transitiontest::CCaptureSink;
using transitiontest::kBlue;
using transitiontest::kRed;

// Renders transitions between two small solid pictures, to files or to sinks in memory, and checks
// what comes out. The files in a folder are compared as a whole set of names, so a missing frame
// and a stray extra file both fail. Bad input is tried at each stage: kinds out of range, empty
// sizes, unreadable pictures and folders that do not exist. The last tests count GDI objects
// around repeated renders, after a separate test has shown that the count reacts to new objects.
std::set<std::wstring> JpegFilesIn(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    // FindFirstFileW already fills the entry with the first hit, so the loop uses it before asking
    // for the next. A folder that cannot be searched gives an empty set.
    nsWin::CFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!find.IsValid())
        return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(entry.cFileName);
    } while (FindNextFileW(find.Get(), &entry));
    return names;
}

// Both ends are included, and numbers are padded to three digits: 7 becomes img007.jpg. The
// sixteen characters of the buffer hold that name of ten with room to spare.
std::set<std::wstring> ExpectedNames(int first, int last)
{
    std::set<std::wstring> names;
    for (int i = first; i <= last; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"img%03d.jpg", i);
        names.insert(name);
    }
    return names;
}

class TransitionFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(transitiontest::WriteSolidPicture(red, 64, 36, kRed));
        ASSERT_TRUE(transitiontest::WriteSolidPicture(blue, 64, 36, kBlue));
    }
    // Each case needs a name of its own, because files left by an earlier case would be counted
    // with the new ones.
    std::wstring NewFolder(const std::wstring& name)
    {
        const std::wstring path = folder.File(name);
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }
    // Must stay above the two paths: members are initialised in the order they are declared, and
    // the paths are built from this folder.
    testsupport::ScratchFolder folder{L"render"};
    std::wstring red = folder.File(L"red.png");
    std::wstring blue = folder.File(L"blue.png");
};

TEST_F(TransitionFiles, EveryKindWritesExactlyItsFramesAtTheOutputSize)
{
    const SIZE frameSize{64, 36};
    for (int kind = 1; kind <= 20; ++kind) {
        SCOPED_TRACE(kind);
        const std::wstring frames = NewFolder(L"kind" + std::to_wstring(kind));
        EXPECT_EQ(RenderTransitionFrames(frameSize, red, blue, frames, kind), 1);
        std::set<std::wstring> expected;
        // Files are numbered from 1 up to kind 12 and from 0 above that. Kind 3 is the exception
        // in length, since its frame count follows from the number of cells and not from a fixed
        // figure.
        if (kind == 3)
            expected = ExpectedNames(1, 8); // 64 x 36 is 4 x 2 cells, one a frame
        else if (kind <= 10)
            expected = ExpectedNames(1, 48);
        else if (kind <= 12)
            expected = ExpectedNames(1, 50);
        else
            expected = ExpectedNames(0, 49);
        EXPECT_EQ(JpegFilesIn(frames), expected);
        // The first and last files are decoded to check their size; the others are checked by
        // name.
        for (const std::wstring& name : {*expected.begin(), *expected.rbegin()}) {
            const auto picture = LoadPictureFile(frames + L"\\" + name);
            ASSERT_NE(picture, nullptr) << name.c_str();
            EXPECT_EQ(picture->GetWidth(), 64u);
            EXPECT_EQ(picture->GetHeight(), 36u);
        }
    }
}

TEST_F(TransitionFiles, TheLastCrossFadeFileIsTheToPicture)
{
    const SIZE frameSize{64, 36};
    const std::wstring frames = NewFolder(L"fade");
    RenderTransitionFrames(frameSize, red, blue, frames, 10);
    const auto last = LoadPictureFile(frames + L"\\img048.jpg");
    ASSERT_NE(last, nullptr);
    Gdiplus::Color colour;
    ASSERT_EQ(last->GetPixel(32, 18, &colour), Gdiplus::Ok);
    // JPEG is lossy, so pure blue may come back a few steps off; 8 of 255 is allowed.
    EXPECT_LE(colour.GetR(), 8);
    EXPECT_GE(colour.GetB(), 247);
}

TEST_F(TransitionFiles, KindsOutsideOneToTwentyWriteNothing)
{
    const SIZE frameSize{64, 36};
    for (int kind : {0, -1, 21, 9999}) {
        SCOPED_TRACE(kind);
        // Adding 10 keeps the minus sign out of the folder name: kind -1 uses unknown9.
        const std::wstring frames = NewFolder(L"unknown" + std::to_wstring(kind + 10));
        // The result is 1 here just as for a kind that was rendered, so it does not tell the two
        // apart; the empty folder does. RenderTransition below returns false instead.
        EXPECT_EQ(RenderTransitionFrames(frameSize, red, blue, frames, kind), 1);
        EXPECT_TRUE(JpegFilesIn(frames).empty());
        CCaptureSink sink;
        EXPECT_FALSE(RenderTransition(64, 36, red, blue, kind, 1, sink));
        EXPECT_TRUE(sink.frames.empty());
    }
}

TEST_F(TransitionFiles, AnEmptyOutputSizeWritesNothing)
{
    for (const auto& [width, height] : {std::pair{0, 36}, std::pair{64, 0}, std::pair{-5, -5}}) {
        const SIZE frameSize{width, height};
        const std::wstring frames =
            NewFolder(L"empty" + std::to_wstring(width + 10) + L"x" + std::to_wstring(height + 10));
        EXPECT_EQ(RenderTransitionFrames(frameSize, red, blue, frames, 13), 1);
        EXPECT_TRUE(JpegFilesIn(frames).empty());
    }
}

TEST_F(TransitionFiles, MissingPicturesGiveBlackFrames)
{
    for (int kind = 1; kind <= 20; ++kind) {
        SCOPED_TRACE(kind);
        CCaptureSink sink;
        // Neither picture can be loaded, yet the render succeeds and delivers its frames, black
        // throughout.
        ASSERT_TRUE(RenderTransition(64, 36, folder.File(L"none.jpg"), L"", kind, 3, sink));
        ASSERT_FALSE(sink.frames.empty());
        for (const auto& frame : sink.frames)
            ASSERT_EQ(frame.pixels, std::vector<DWORD>(64 * 36, 0u)) << frame.fileIndex;
    }
}

TEST_F(TransitionFiles, CorruptPicturesGiveABlackCanvas)
{
    const std::wstring garbage = folder.File(L"garbage.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(garbage, std::string(5000, 'x')));
    const std::wstring truncated = folder.File(L"truncated.png");
    // The first 60 bytes of a good picture: the file begins properly and then breaks off, unlike
    // the garbage above, which is no picture from its first byte.
    ASSERT_TRUE(testsupport::WriteBytes(truncated, testsupport::ReadBytes(red).substr(0, 60)));
    const std::wstring empty = folder.File(L"empty.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(empty, ""));
    for (const std::wstring& path : {garbage, truncated, empty, folder.Path()}) {
        SCOPED_TRACE(testing::Message() << path.size());
        CFrameCanvas canvas;
        // False reports the failed load, but the canvas is still created at the asked size and
        // black. This is what lets a transition go on with a picture that cannot be read.
        EXPECT_FALSE(BuildPictureCanvas(path, 64, 36, canvas));
        ASSERT_TRUE(canvas.IsValid());
        EXPECT_EQ(transitiontest::CanvasPixels(canvas), std::vector<DWORD>(64 * 36, 0u));
    }
    // The transition is still rendered: split close starts on the (black) from picture.
    CCaptureSink sink;
    ASSERT_TRUE(RenderTransition(64, 36, garbage, blue, 13, 1, sink));
    ASSERT_EQ(sink.frames.size(), 50u);
    EXPECT_EQ(sink.frames.front().At(10, 18), 0u);
    EXPECT_EQ(sink.frames.back().At(10, 18), kBlue);
}

TEST_F(TransitionFiles, AFolderThatCannotBeWrittenOnlyLosesTheFiles)
{
    // Neither the folder nor its parent exists, so each save fails. The render itself still
    // succeeds, and the sink counts all 48 frames of kind 4 as failed.
    CJpegFolderSink sink(folder.File(L"not-there\\deeper"));
    EXPECT_TRUE(RenderTransition(64, 36, red, blue, 4, 1, sink));
    EXPECT_EQ(sink.SavedCount(), 0);
    EXPECT_EQ(sink.FailedCount(), 48);
}

TEST_F(TransitionFiles, TheBitmapListKeepsOpaqueFramesInFileOrder)
{
    CFrameBitmapListSink list;
    CCaptureSink capture;
    // The same arguments, seed included, are rendered into both sinks, so the captured pixels
    // serve as the reference for the bitmaps.
    ASSERT_TRUE(RenderTransition(64, 36, red, blue, 14, 1, list));
    ASSERT_TRUE(RenderTransition(64, 36, red, blue, 14, 1, capture));
    ASSERT_EQ(list.Frames().size(), 50u);
    EXPECT_EQ(list.FileIndices().front(), 0);
    EXPECT_EQ(list.FileIndices().back(), 49);
    for (size_t n : {size_t{0}, size_t{25}, size_t{49}}) {
        Gdiplus::Color colour;
        ASSERT_EQ(list.Frames()[n]->GetPixel(20, 10, &colour), Gdiplus::Ok);
        EXPECT_EQ(colour.GetA(), 255);
        // The alpha byte is masked off because the captured pixels are compared as plain colours;
        // the line above checks the alpha by itself.
        EXPECT_EQ(colour.GetValue() & 0x00FFFFFF, capture.frames[n].At(20, 10));
    }
}

TEST_F(TransitionFiles, TheJpegEncoderIsFound)
{
    CLSID jpeg{};
    EXPECT_TRUE(GetJpegEncoderClsid(&jpeg));
    CLSID none{};
    EXPECT_FALSE(GetImageEncoderClsid(L"image/JPEG", &none)); // exact comparison
    EXPECT_FALSE(GetImageEncoderClsid(L"image/x-none", &none));
    EXPECT_FALSE(GetJpegEncoderClsid(nullptr));
    EXPECT_EQ(TransitionFrameFileName(L"C:\\t\\EffectImage_3", 7), L"C:\\t\\EffectImage_3\\img007.jpg");
}

TEST(GdiObjects, TheCountSeesNewObjects)
{
    // The leak test below relies on this count. If it did not react to new brushes, that test
    // would pass whatever was left behind.
    const DWORD before = transitiontest::CountGdiObjects();
    {
        nsWin::CBrushHandle brushes[10];
        for (auto& brush : brushes)
            brush.Attach(CreateSolidBrush(RGB(1, 2, 3)));
        EXPECT_EQ(transitiontest::CountGdiObjects(), before + 10);
    }
    EXPECT_EQ(transitiontest::CountGdiObjects(), before);
}

TEST_F(TransitionFiles, RepeatedRendersLeaveNoGdiObjects)
{
    const std::wstring garbage = folder.File(L"garbage.jpg");
    ASSERT_TRUE(testsupport::WriteBytes(garbage, std::string(300, 'x')));
    const SIZE frameSize{64, 36};
    const std::wstring frames = NewFolder(L"leak");
    // Covers the ways through the engine where a handle could stay open: kinds just outside the
    // range at both ends, good and unreadable pictures, frames written to files, and saves that
    // fail for want of a folder.
    const auto renderAll = [&] {
        for (int kind = -1; kind <= 21; ++kind) {
            CCaptureSink good;
            RenderTransition(64, 36, red, blue, kind, 1, good);
            CCaptureSink bad;
            RenderTransition(64, 36, garbage, folder.File(L"missing.png"), kind, 1, bad);
        }
        for (int kind : {0, 1, 3, 10, 12, 13, 19, 21})
            RenderTransitionFrames(frameSize, red, garbage, frames, kind);
        CJpegFolderSink lost(folder.File(L"not-there"));
        RenderTransition(64, 36, red, blue, 12, 1, lost);
    };
    renderAll(); // GDI+ and the encoders keep what they load on first use
    const DWORD before = transitiontest::CountGdiObjects();
    ASSERT_GT(before, 0u);
    // Anything left behind by a round adds to the count, and the comparison allows no difference
    // at all.
    for (int round = 0; round < 2; ++round)
        renderAll();
    EXPECT_EQ(transitiontest::CountGdiObjects(), before);
}

} // namespace
