// A frame sequence as one clip: the encoder reads the frames back as they were written, each at
// its time, as a title's or a transition's piece of the show.
#include "engine/production/JpegFrameClip.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::QuoteArgument;

// One JPEG frame of a plain colour made by the encoder.
void MakeFrame(const std::wstring& colour, const std::wstring& path)
{
    const testsupport::ProgramRun made =
        testsupport::RunProgram(L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f lavfi -i color=c=" + colour +
                                                            L":size=160x90 -frames:v 1 -q:v 3 " + QuoteArgument(path));
    ASSERT_TRUE(made.started && made.exitCode == 0) << made.output;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST(JpegFrameClip, TheEncoderReadsEveryFrameAsItWasAtItsTime)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    testsupport::ScratchFolder folder(L"frame clip");
    std::vector<std::wstring> frames;
    for (const wchar_t* colour : {L"red", L"green", L"blue", L"white"}) {
        frames.push_back(folder.File(std::wstring(L"img_") + colour + L".jpg"));
        MakeFrame(colour, frames.back());
    }
    frames.push_back(frames[0]); // a frame repeated stays a frame of its own
    const std::wstring clip = folder.File(L"EffectImage_3.mkv");
    ASSERT_TRUE(WriteJpegFrameClip(frames, 160, 90, 40000, clip));

    const testsupport::ProgramRun stream = testsupport::RunFfprobe(
        L"-v error -select_streams v:0 -show_entries stream=codec_name,width,height,time_base -of "
        L"default=noprint_wrappers=1 " +
        QuoteArgument(clip));
    ASSERT_EQ(stream.exitCode, 0u) << stream.output;
    const auto values = testsupport::ReadProbeValues(stream.output);
    EXPECT_EQ(values.at("codec_name"), "mjpeg");
    EXPECT_EQ(values.at("width"), "160");
    EXPECT_EQ(values.at("height"), "90");
    EXPECT_EQ(values.at("time_base"), "1/1000"); // as the clips of the video slides: one time base in the list

    const testsupport::ProgramRun packets = testsupport::RunFfprobe(
        L"-v error -select_streams v:0 -show_entries packet=pts_time,duration_time,size -of csv=p=0 " +
        QuoteArgument(clip));
    ASSERT_EQ(packets.exitCode, 0u) << packets.output;
    std::vector<std::string> expected;
    const char* times[] = {"0.000000", "0.040000", "0.080000", "0.120000", "0.160000"};
    for (size_t n = 0; n < frames.size(); ++n)
        expected.push_back(std::string(times[n]) + ",0.040000," +
                           std::to_string(testsupport::ReadBytes(frames[n]).size()));
    EXPECT_EQ(Lines(packets.output), expected);

    // The frames come out byte for byte: nothing was encoded again.
    const testsupport::ProgramRun copied = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -i " + QuoteArgument(clip) + L" -c copy -f image2 " +
                                    QuoteArgument(folder.File(L"out%d.jpg")));
    ASSERT_TRUE(copied.started && copied.exitCode == 0) << copied.output;
    for (size_t n = 0; n < frames.size(); ++n)
        EXPECT_EQ(testsupport::ReadBytes(folder.File(L"out" + std::to_wstring(n + 1) + L".jpg")),
                  testsupport::ReadBytes(frames[n]))
            << "frame " << n;
}

TEST(JpegFrameClip, AMissingFrameWritesNoClip)
{
    testsupport::ScratchFolder folder(L"frame clip missing");
    const std::wstring clip = folder.File(L"TitleImage.mkv");
    EXPECT_FALSE(WriteJpegFrameClip({folder.File(L"none.jpg")}, 160, 90, 40000, clip));
    EXPECT_FALSE(WriteJpegFrameClip({}, 160, 90, 40000, clip));
    EXPECT_FALSE(testsupport::FileExists(clip));
}

} // namespace
