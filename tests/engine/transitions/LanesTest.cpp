// Transition frames drawn on several threads: every kind gives the frames, pixel for pixel, and
// the frame files that one thread gives; a stop ends every lane.
#include "engine/transitions/TransitionRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/canvas/FrameLanes.h"
#include "engine/canvas/JpegOutput.h"
#include "tests/engine/transitions/TransitionTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using transitiontest::CCaptureSink;

constexpr int kWidth = 64;
constexpr int kHeight = 36;
constexpr int kLanes = 4;
constexpr unsigned kSeed = 7;

// Pictures with something in every pixel, so a frame drawn from the wrong state shows.
std::vector<DWORD> Gradient(bool flipped)
{
    std::vector<DWORD> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const DWORD r = static_cast<DWORD>(flipped ? 255 - x * 4 : x * 4);
            const DWORD g = static_cast<DWORD>(y * 7);
            const DWORD b = static_cast<DWORD>((x * y) & 0xFF);
            pixels.push_back(0xFF000000 | (r << 16) | (g << 8) | b);
        }
    }
    return pixels;
}

std::string FileBytes(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Holds each lane at its first frame until every lane has one, so that every lane draws frames,
// not only the first one started (a tiny frame is drawn faster than a thread starts).
class CMeetingCaptureSink : public CCaptureSink {
public:
    void Join(std::atomic<int>* arrived) { m_arrived = arrived; }
    void OnFrame(int fileIndex, const CFrameCanvas& frame) override
    {
        if (m_arrived && frames.empty()) {
            m_arrived->fetch_add(1);
            testsupport::WaitUntil([&] { return m_arrived->load() >= kLanes; }, testsupport::kPatientWaitMs, 1);
        }
        CCaptureSink::OnFrame(fileIndex, frame);
    }

private:
    std::atomic<int>* m_arrived = nullptr;
};

// The frames of all lanes by file index; a file index seen twice is counted in `repeated`.
std::map<int, const CCaptureSink::SFrame*> ByFileIndex(const std::vector<CMeetingCaptureSink>& sinks, int& repeated)
{
    std::map<int, const CCaptureSink::SFrame*> frames;
    repeated = 0;
    for (const CCaptureSink& sink : sinks) {
        for (const CCaptureSink::SFrame& frame : sink.frames) {
            if (!frames.emplace(frame.fileIndex, &frame).second)
                ++repeated;
        }
    }
    return frames;
}

class TransitionLanes : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(transitiontest::WritePicture(from, kWidth, kHeight, Gradient(false)));
        ASSERT_TRUE(transitiontest::WritePicture(to, kWidth, kHeight, Gradient(true)));
    }
    testsupport::ScratchFolder folder{L"lanes"};
    std::wstring from = folder.File(L"from.png");
    std::wstring to = folder.File(L"to.png");
};

TEST_F(TransitionLanes, EveryKindDrawsTheFramesOfOneThreadPixelForPixel)
{
    for (int kind = 1; kind <= 20; ++kind) {
        SCOPED_TRACE(kind);
        CCaptureSink single;
        ASSERT_TRUE(RenderTransition(kWidth, kHeight, from, to, kind, kSeed, single));
        std::vector<CMeetingCaptureSink> sinks(kLanes);
        std::atomic<int> arrived{0};
        for (CMeetingCaptureSink& sink : sinks)
            sink.Join(&arrived);
        ASSERT_TRUE(RenderTransitionInLanes(kWidth, kHeight, from, to, kind, kSeed, kLanes,
                                            [&sinks](int lane) -> ITransitionFrameSink& { return sinks[lane]; }));
        int repeated = 0;
        const auto laned = ByFileIndex(sinks, repeated);
        EXPECT_EQ(repeated, 0);
        for (const CMeetingCaptureSink& sink : sinks)
            EXPECT_FALSE(sink.frames.empty()); // every lane drew frames
        ASSERT_EQ(laned.size(), single.frames.size());
        for (const CCaptureSink::SFrame& expected : single.frames) {
            const auto found = laned.find(expected.fileIndex);
            ASSERT_NE(found, laned.end()) << "file " << expected.fileIndex;
            EXPECT_TRUE(found->second->pixels == expected.pixels) << "file " << expected.fileIndex;
        }
    }
}

TEST_F(TransitionLanes, FrameFilesAreTheFilesOfOneThread)
{
    // Kind 3 is left out: its order comes from the clock's seed, which two runs need not share.
    for (int kind : {1, 6, 10, 12, 14, 20}) {
        SCOPED_TRACE(kind);
        const std::wstring one = folder.File(L"one" + std::to_wstring(kind));
        const std::wstring many = folder.File(L"many" + std::to_wstring(kind));
        CreateDirectoryW(one.c_str(), nullptr);
        CreateDirectoryW(many.c_str(), nullptr);
        int savedOne = 0;
        int savedMany = 0;
        RenderTransitionFrames(SIZE{kWidth, kHeight}, from, to, one, kind, {}, &savedOne, 1);
        RenderTransitionFrames(SIZE{kWidth, kHeight}, from, to, many, kind, {}, &savedMany, kLanes);
        EXPECT_GT(savedOne, 0);
        EXPECT_EQ(savedMany, savedOne);
        const int first = kind <= 12 ? 1 : 0;
        for (int index = first; index < first + savedOne; ++index) {
            const std::string expected = FileBytes(TransitionFrameFileName(one, index));
            ASSERT_FALSE(expected.empty()) << index;
            EXPECT_TRUE(FileBytes(TransitionFrameFileName(many, index)) == expected) << index;
        }
    }
}

TEST_F(TransitionLanes, AStopEndsEveryLane)
{
    const std::wstring frames = folder.File(L"stopped");
    CreateDirectoryW(frames.c_str(), nullptr);
    std::atomic<int> asked{0};
    // The stop is asked once before the pictures and once before each frame of each lane.
    auto stop = [&asked] { return asked.fetch_add(1) >= 6; };
    int saved = 0;
    RenderTransitionFrames(SIZE{kWidth, kHeight}, from, to, frames, 10, stop, &saved, kLanes);
    EXPECT_LT(saved, 6);
    EXPECT_LT(asked.load(), 6 + 2 * kLanes);
}

TEST(FrameNumbers, EveryNumberIsTakenOnceAcrossLanes)
{
    constexpr int kFrames = 1000;
    CFrameNumbers numbers(kFrames);
    std::vector<std::vector<int>> taken(kLanes);
    RunFrameLanes(kLanes, [&](int lane) {
        int frame = 0;
        while (numbers.Take(frame))
            taken[lane].push_back(frame);
    });
    std::vector<int> count(kFrames, 0);
    for (const auto& lane : taken) {
        for (int frame : lane)
            ++count[frame];
    }
    for (int frame = 0; frame < kFrames; ++frame)
        EXPECT_EQ(count[frame], 1) << frame;
    EXPECT_GE(FrameLaneCount(), 1);
    EXPECT_LE(FrameLaneCount(), 8);
}

} // namespace
