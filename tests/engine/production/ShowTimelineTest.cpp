// The show's concat list: every piece for as long as it shows, in the encoder's list syntax.
#include "engine/production/ShowTimeline.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

namespace {

TEST(ShowTimeline, FrameLengths)
{
    EXPECT_EQ(VideoFramesIn(3), 90);  // 89.91 frames begin before 3 s
    EXPECT_EQ(VideoFramesIn(4), 120); // 119.88
    EXPECT_EQ(VideoFramesIn(100), 2997);
    EXPECT_EQ(VideoFramesIn(0), 1);   // a slide under a second still shows
    EXPECT_EQ(VideoFramesUs(90), 3003003);
    EXPECT_EQ(VideoFramesUs(1), 33367);
    EXPECT_EQ(SamplesAt44100(1000000), 44100);
    EXPECT_EQ(SamplesAt44100(3003003), 132432);
}

TEST(ShowTimeline, TheListNamesEveryFileForItsTime)
{
    const std::vector<SShowEntry> entries = {
        {L"TitleImage/img0001.jpg", 40000, true},
        {L"Video2.mkv", 4004004, false},
        {L"Image3.jpg", 3003003, true},
    };
    EXPECT_EQ(ShowConcatList(entries), "ffconcat version 1.0\n"
                                       "file 'TitleImage/img0001.jpg'\noption framerate 1000\nduration 0.040000\n"
                                       "file 'Video2.mkv'\nduration 4.004004\noutpoint 4.004004\n"
                                       // the last picture is named again for its last frame
                                       "file 'Image3.jpg'\noption framerate 1000\nduration 2.969636\n"
                                       "file 'Image3.jpg'\noption framerate 1000\nduration 0.033367\n");
    // A clip at the end holds its own last frame.
    EXPECT_EQ(ShowConcatList({{L"Video0.mkv", 1000000, false}}),
              "ffconcat version 1.0\nfile 'Video0.mkv'\nduration 1.000000\noutpoint 1.000000\n");
}

TEST(ShowTimeline, NumberedFramesAsThePictureSequenceTakesThem)
{
    testsupport::ScratchFolder folder(L"numbered frames");
    const std::wstring base = folder.Path().substr(0, folder.Path().size() - 1); // as the run names its folder
    const std::wstring frames = folder.File(L"EffectImage_2");
    CreateDirectoryW(frames.c_str(), nullptr);
    for (int n : {1, 2, 3, 5})
        ASSERT_TRUE(testsupport::WriteBytes(frames + L"\\img00" + std::to_wstring(n) + L".jpg", "x"));
    // From the first number that exists (0 to 4), while the next one does, at most the count.
    const std::vector<std::wstring> all = NumberedFrameFiles(base, frames, L"img%03d.jpg", 50);
    EXPECT_EQ(all, (std::vector<std::wstring>{L"EffectImage_2/img001.jpg", L"EffectImage_2/img002.jpg",
                                              L"EffectImage_2/img003.jpg"}));
    EXPECT_EQ(NumberedFrameFiles(base, frames, L"img%03d.jpg", 2).size(), 2u);
    EXPECT_TRUE(NumberedFrameFiles(base, folder.File(L"none"), L"img%03d.jpg", 50).empty());
}

} // namespace
