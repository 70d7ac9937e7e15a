// Media information read safely: good clips are read, damaged ones are refused with their reason
// before MediaInfo trusts their tables.
#include "engine/console/MediaFileInfo.h"

#include "engine/production/InputCheck.h"

#include "tests/engine/console/ConsoleTestHelpers.h"
#include "tests/support/DamagedMedia.h"
#include "tests/support/HostTools.h"

#include <gtest/gtest.h>

namespace {

class MediaFileInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        consoletest::RequireProgramFile(L"MediaInfo.dll");
        consoletest::RequireProgramFile(L"encoder\\ffmpeg.exe");
    }

    testsupport::ScratchFolder m_folder{L"media file info"};
};

TEST_F(MediaFileInfoTest, AGoodClipIsReadWithItsStreamsAndLengths)
{
    const std::wstring clip = m_folder.File(L"clip \u00fc.mp4");
    ASSERT_TRUE(testsupport::MakeMedia(L"-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i "
                                       L"sine=duration=2 -c:v libx264 -c:a aac -shortest",
                                       clip));
    const SMediaFileInfo info = ReadMediaFileInfo(clip);
    EXPECT_EQ(L"", info.problem);
    EXPECT_TRUE(info.read);
    EXPECT_NEAR(info.durationMs, 2000, 100);
    EXPECT_NEAR(info.videoDurationMs, 2000, 100);
    EXPECT_EQ(1, info.videoStreams);
    EXPECT_EQ(1, info.audioStreams);
}

// The damaged clips of a few kilobytes that took gigabytes or half a minute to be read.

class MediaFileInfoDamaged : public MediaFileInfoTest, public testing::WithParamInterface<testsupport::SDamagedClip> {};

TEST_P(MediaFileInfoDamaged, IsRefusedBeforeTheLibraryTrustsItsTables)
{
    const std::wstring clip = m_folder.File(GetParam().file);
    ASSERT_TRUE(testsupport::MakeClipWithEntryCount(clip, GetParam().box, GetParam().count));
    const SMediaFileInfo info = ReadMediaFileInfo(clip);
    EXPECT_EQ(L"it is damaged: its index claims more than the file holds", info.problem);
    EXPECT_EQ(0, info.durationMs);
    EXPECT_EQ(0, info.videoStreams);
}

INSTANTIATE_TEST_SUITE_P(Clips, MediaFileInfoDamaged, testing::ValuesIn(testsupport::kDamagedClips),
                         [](const testing::TestParamInfo<testsupport::SDamagedClip>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MediaFileInfoTest, ALengthBeyondAnIntIsRefusedNotClipped)
{
    const std::wstring clip = m_folder.File(L"ages.mp4");
    ASSERT_TRUE(testsupport::MakeClipClaimingAges(clip));
    const SMediaFileInfo info = ReadMediaFileInfo(clip);
    EXPECT_EQ(L"its length is beyond what the program can count", info.problem);
    EXPECT_EQ(0, info.durationMs);
}

// A live stream's header gives no length: what the encoder decodes of its picture decides.
TEST_F(MediaFileInfoTest, AClipWithoutAVideoLengthIsJudgedByWhatTheEncoderDecodes)
{
    const std::wstring live = m_folder.File(L"live.mkv");
    const std::wstring empty = m_folder.File(L"live without frames.mkv");
    ASSERT_TRUE(testsupport::MakeClipWithoutLength(live, true));
    ASSERT_TRUE(testsupport::MakeClipWithoutLength(empty, false));
    for (const std::wstring& clip : {live, empty}) {
        const SMediaFileInfo info = ReadMediaFileInfo(clip);
        ASSERT_EQ(L"", info.problem);
        ASSERT_EQ(1, info.videoStreams);
        ASSERT_EQ(0, info.videoDurationMs) << "the fixture must give no video length";
    }
    EXPECT_EQ(L"", MediaFileProblem(live, false));
    EXPECT_EQ(L"it has no length", MediaFileProblem(empty, false));
}

TEST_F(MediaFileInfoTest, MissingEmptyAndUnreadableFilesSayWhy)
{
    ASSERT_TRUE(testsupport::WriteBytes(m_folder.File(L"empty.mp4"), ""));
    ASSERT_TRUE(testsupport::WriteBytes(m_folder.File(L"words.mp4"), "just some words, not a clip"));
    EXPECT_EQ(L"it does not exist", ReadMediaFileInfo(m_folder.File(L"missing.mp4")).problem);
    EXPECT_EQ(L"it does not exist", ReadMediaFileInfo(m_folder.Path()).problem);
    EXPECT_EQ(L"it is empty", ReadMediaFileInfo(m_folder.File(L"empty.mp4")).problem);
    const SMediaFileInfo words = ReadMediaFileInfo(m_folder.File(L"words.mp4"));
    EXPECT_TRUE(words.read);
    EXPECT_EQ(0, words.videoStreams);
    EXPECT_EQ(0, words.durationMs);
}

} // namespace
