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
    EXPECT_EQ(VideoFramesIn(0), 1); // a slide under a second still shows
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

// A show as the run lays it out: a title, transitions and pictures held for their seconds.
std::vector<SShowEntry> TitleAndThreePictures()
{
    return {
        {L"TitleImage.mkv", 4000000, false}, {L"EffectImage_0.mkv", 1920000, false},
        {L"Image1.jpg", 3003003, true},      {L"EffectImage_1.mkv", 1920000, false},
        {L"Image2.jpg", 3003003, true},      {L"EffectImage_2.mkv", 2000000, false},
        {L"Image3.jpg", 3003003, true},
    };
}

TEST(ShowTimeline, TheShowIsCutAfterAPictureNearItsMiddle)
{
    const std::vector<SShowEntry> show = TitleAndThreePictures();
    struct Case {
        const char* name;
        std::vector<SShowEntry> entries;
        double rate;
        size_t entry;
        long long firstFrame;
    } cases[] = {
        // After Image1 at 8.923 s (of 18.85): its next piece's first frame is 8.933 s into the
        // encode (the list's delay), 267.99 frames at 30, the encoder starts it at frame 267.
        {"middle at 30", show, 30.0, 3, 267},
        {"middle at 25", show, 25.0, 3, 223},   // (8923 + 12) ms at 25: 223.375
        {"middle at 29.97", show, 0.0, 3, 267}, // (8923 + 10) ms at 29.97: 267.72
        {"too slow a rate", show, 12.0, 0, 0},
        {"too short", {show[0], show[2], show[3]}, 30.0, 0, 0}, // the parts would be under 4 s
        {"no picture", {show[0], show[1], show[3], show[5], show[1]}, 30.0, 0, 0},
        // A picture under half a second is not repeated up to the next piece: no cut after it.
        {"short picture", {show[0], {L"Image1.jpg", 400000, true}, show[1], show[3], show[0]}, 30.0, 0, 0},
    };
    for (const Case& c : cases) {
        const SShowCut cut = CutShowInTwo(c.entries, c.rate);
        EXPECT_EQ(cut.entry, c.entry) << c.name;
        EXPECT_EQ(cut.firstFrame, c.firstFrame) << c.name;
    }
    // Where the frame is too near a tie to say which the encoder takes (8952 + 12 ms at 25 fps is
    // 224.1 frames, less 0.6 is 223.5), the next picture is taken instead.
    std::vector<SShowEntry> tie = show;
    tie[1].durationUs = 1949000; // Image1 ends at 8.952003 s
    EXPECT_EQ(CutShowInTwo(tie, 25.0).entry, 5u);
}

TEST(ShowTimeline, ThePartsListsNameTheShowAroundTheCut)
{
    const std::vector<SShowEntry> show = TitleAndThreePictures();
    const SShowCut cut = CutShowInTwo(show, 30.0);
    ASSERT_EQ(cut.entry, 3u);
    // The picture before the cut is named once more where the second part starts.
    EXPECT_EQ(FirstPartConcatList(show, cut), "ffconcat version 1.0\n"
                                              "file 'TitleImage.mkv'\nduration 4.000000\noutpoint 4.000000\n"
                                              "file 'EffectImage_0.mkv'\nduration 1.920000\noutpoint 1.920000\n"
                                              "file 'Image1.jpg'\noption framerate 1000\nduration 3.003003\n"
                                              "file 'Image1.jpg'\noption framerate 1000\nduration 0.033367\n");
    // The show's first file stands for all before the cut (one frame of it is read), then the rest
    // as the whole list has it.
    EXPECT_EQ(SecondPartConcatList(show, cut), "ffconcat version 1.0\n"
                                               "file 'TitleImage.mkv'\nduration 8.923003\noutpoint 0.040000\n"
                                               "file 'EffectImage_1.mkv'\nduration 1.920000\noutpoint 1.920000\n"
                                               "file 'Image2.jpg'\noption framerate 1000\nduration 3.003003\n"
                                               "file 'EffectImage_2.mkv'\nduration 2.000000\noutpoint 2.000000\n"
                                               "file 'Image3.jpg'\noption framerate 1000\nduration 2.969636\n"
                                               "file 'Image3.jpg'\noption framerate 1000\nduration 0.033367\n");
}

} // namespace
