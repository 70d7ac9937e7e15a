// The real host programs through their bridges, checked the way a user would: the files on
// disk and what ffprobe reads from them.
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ProgramRun;
using testsupport::QuoteArgument;

class HostProgramsTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const wchar_t* file :
             {L"encoder\\ffmpeg.exe", L"encoder\\sox.exe", L"player\\slaveplay.exe", L"testtools\\ffprobe.exe"})
            ASSERT_TRUE(testsupport::ProgramFilePresent(file));
        ASSERT_TRUE(CreateDirectoryW(m_frames.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(m_clips.c_str(), nullptr));
    }

    static ProgramRun Ffmpeg(const std::wstring& arguments)
    {
        return testsupport::RunProgram(L"encoder\\ffmpeg.exe", L"-hide_banner -v error -nostdin " + arguments);
    }

    testsupport::ScratchFolder m_scratch{L"programs"};
    std::wstring m_frames = m_scratch.File(L"bilder \u00e4 b\\"); // a pattern's folder cannot hold a percent sign
    std::wstring m_clips = m_scratch.File(L"clips \u00e4 b 100%\\");
};

TEST_F(HostProgramsTest, FramesBecomeClipsThatJoin)
{
    ProgramRun run =
        Ffmpeg(L"-f lavfi -i testsrc=size=160x120:rate=10:duration=1 -y " + QuoteArgument(m_frames + L"img%03d.jpg"));
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(testsupport::FileExists(m_frames + L"img001.jpg"));
    EXPECT_TRUE(testsupport::FileExists(m_frames + L"img010.jpg"));

    const std::wstring part = m_clips + L"part one.ts";
    run = Ffmpeg(L"-framerate 10 -i " + QuoteArgument(m_frames + L"img%03d.jpg") + L" -c:v mpeg2video -y " +
                 QuoteArgument(part));
    ASSERT_EQ(run.exitCode, 0u) << run.output;

    const std::wstring joined = m_clips + L"joined \u00fc.ts";
    run = Ffmpeg(L"-i " + QuoteArgument(L"concat:" + part + L"|" + part) + L" -c copy -y " + QuoteArgument(joined));
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(part), 1.0, 0.15);
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(joined), 2.0, 0.25);
}

TEST_F(HostProgramsTest, EncoderFailureGivesAFailureCode)
{
    const ProgramRun run =
        Ffmpeg(L"-i " + QuoteArgument(m_clips + L"missing.mp4") + L" -y " + QuoteArgument(m_clips + L"x.ts"));
    EXPECT_TRUE(run.started);
    EXPECT_NE(run.exitCode, 0u);
    EXPECT_NE(run.output.find("missing.mp4"), std::string::npos) << run.output;
    EXPECT_FALSE(testsupport::FileExists(m_clips + L"x.ts"));
}

TEST_F(HostProgramsTest, SoxWritesATone)
{
    const std::wstring tone = m_clips + L"tone \u00fc.wav";
    const ProgramRun run =
        testsupport::RunProgram(L"encoder\\sox.exe", L"-n " + QuoteArgument(tone) + L" synth 0.5 sine 440");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(tone), 0.5, 0.01);
}

TEST_F(HostProgramsTest, PlayerIdentifiesAClip)
{
    const std::wstring clip = m_clips + L"clip.avi";
    ProgramRun run = Ffmpeg(L"-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -y " + QuoteArgument(clip));
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    run = testsupport::RunProgram(L"player\\slaveplay.exe",
                                  L"-vo null -ao null -identify -frames 0 " + QuoteArgument(clip));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("ID_VIDEO_WIDTH=160"), std::string::npos) << run.output;
}

TEST_F(HostProgramsTest, ProbeOfAMissingFileIsNegative)
{
    EXPECT_LT(testsupport::ProbeDurationSeconds(m_clips + L"missing.ts"), 0.0);
}

} // namespace
