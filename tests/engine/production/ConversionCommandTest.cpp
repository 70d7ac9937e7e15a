// The conversion command built from codec settings, and the module's interface around it.
#include "modules/Mediamorph/CommandLineBuilder.h"
#include "modules/Mediamorph/ConversionCommand.h"

#include <gtest/gtest.h>

#include "interfaces/CodecInfo.h"

namespace {

// The picture options of a 640x360 output (SD: BT.601 of 525 lines, square pixels).
#define SD_PICTURE                                                                                                     \
    L"-filter_threads 1 -vf "                                                                                          \
    L"\"format=yuvj420p|yuvj444p,colorspace=all=bt601-6-525:iall=bt601-6-625:irange=pc:range=tv:fast=1:format="        \
    L"yuv420p\" -pix_fmt yuv420p "                                                                                     \
    L"-color_range tv -color_primaries smpte170m -color_trc smpte170m -colorspace smpte170m -aspect 16:9 "

SCodecInfo Settings(const wchar_t* video, const wchar_t* audio, const wchar_t* extension)
{
    SCodecInfo codec;
    lstrcpynW(codec.videoCodec, video, 16);
    lstrcpynW(codec.audioCodec, audio, 16);
    lstrcpynW(codec.extension, extension, 8);
    codec.videoBitrate = 1200;
    codec.frameRate = 25.0f;
    codec.width = 641; // odd sizes are made even: most encoders refuse them
    codec.height = 360;
    codec.audioBitrate = 96.0f;
    codec.sampleRate = 48000;
    codec.channels = 2;
    return codec;
}

TEST(ConversionCommand, Table)
{
    struct Case {
        const wchar_t* video;
        const wchar_t* audio;
        const wchar_t* extension;
        const wchar_t* expected;
    } cases[] = {
        {L"mpeg4", L"mp3", L"avi",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f avi -c:v mpeg4 -b:v 1200k -minrate 1200k -maxrate 1200k "
         L"-bufsize 1200k -r 25.000 -vsync "
         L"cfr " SD_PICTURE L"-s 640x360 -sws_flags bicubic+accurate_rnd+full_chroma_int -c:a libmp3lame "
         L"-b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"VP9", L"opus", L"webm",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f webm -c:v libvpx-vp9 -row-mt 1 -deadline realtime -cpu-used 8 "
         L"-crf 40 -b:v 0 -r 25.000 -vsync cfr " SD_PICTURE L"-s 640x360 -sws_flags "
                                                            L"bicubic+accurate_rnd+full_chroma_int -c:a libopus -b:a "
                                                            L"96k -vbr off -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"h264", L"aac", L"mkv",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f matroska -c:v libx264 -preset veryfast "
         L"-b:v 1200k -minrate 1200k -maxrate 1200k -bufsize 1200k -x264-params nal-hrd=cbr -r 25.000 -vsync "
         L"cfr " SD_PICTURE L"-s 640x360 -sws_flags bicubic+accurate_rnd+full_chroma_int "
         L"-c:a aac -b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"mpeg2video", L"mp2", L"mpg",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f dvd -c:v mpeg2video -b:v 1200k -minrate 1200k -maxrate 1200k "
         L"-bufsize 1200k -r 25.000 -vsync cfr " SD_PICTURE L"-s 640x360 -sws_flags "
                                                            L"bicubic+accurate_rnd+full_chroma_int -c:a mp2 -b:a 96k "
                                                            L"-ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"flv", L"mp3", L"flv",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f flv -c:v flv -q:v 8 -r 25.000 -vsync "
         L"cfr " SD_PICTURE L"-s 640x360 -sws_flags bicubic+accurate_rnd+full_chroma_int -c:a libmp3lame "
         L"-b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"", L"mp3", L"mp3",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f mp3 -vn -c:a libmp3lame -b:a 96k -ar 48000 -ac 2 "
         L"\"C:\\out 100%.avi\""},
        {L"newcodec", L"", L"mp4",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f mp4 -c:v newcodec -b:v 1200k -r 25.000 -vsync "
         L"cfr " SD_PICTURE L"-s 640x360 -sws_flags bicubic+accurate_rnd+full_chroma_int -an "
         L"\"C:\\out 100%.avi\""},
        // Names that could smuggle arguments onto the command line are refused.
        {L"h264\" -i x", L"aac", L"mp4", L""},
        {L"-filter", L"aac", L"mp4", L""},
        {L"h264", L"aac;rm", L"mp4", L""},
        {L"h264", L"aac", L"exe", L""},
    };
    for (const Case& c : cases) {
        const SCodecInfo codec = Settings(c.video, c.audio, c.extension);
        EXPECT_EQ(BuildConversionCommand(L"C:\\in put.mp4", codec, L"C:\\out 100%.avi"), c.expected)
            << testing::PrintToString(std::wstring(c.video));
    }
}

// An encoder that can pad holds the chosen rate; one that cannot gets the quality list's constant
// quality and no rate; one of neither kind keeps the rate as its aim.
TEST(ConversionCommand, VideoRateByEncoder)
{
    struct Case {
        const wchar_t* video;
        const wchar_t* extension;
        int kbps;
        int quality;
        const wchar_t* expected;
    } cases[] = {
        {L"divx", L"avi", 1500, 0, L" -b:v 1500k -minrate 1500k -maxrate 1500k -bufsize 1500k "},
        {L"mpeg2video", L"mpg", 6000, 2, L" -b:v 6000k -minrate 6000k -maxrate 6000k -bufsize 1835k "},
        {L"x264", L"ts", 4000, 1,
         L" -b:v 4000k -minrate 4000k -maxrate 4000k -bufsize 4000k -x264-params nal-hrd=cbr "},
        {L"x264", L"mov", 0, 1, L" -preset medium -r "},
        {L"wmv2", L"wmv", 2000, 2, L" -c:v wmv2 -q:v 3 -r "},
        {L"h263", L"3gp", 256, 1, L" -c:v h263 -q:v 5 -r "},
        {L"vp9", L"webm", 1000, 2, L" -cpu-used 8 -crf 28 -b:v 0 -r "},
        {L"theora", L"ogv", 800, 0, L" -c:v libtheora -b:v 800k -r "},
    };
    for (const Case& c : cases) {
        SCodecInfo codec = Settings(c.video, L"aac", c.extension);
        codec.videoBitrate = c.kbps;
        codec.quality = c.quality;
        const std::wstring command = BuildConversionCommand(L"C:\\a.mp4", codec, L"C:\\b.out");
        EXPECT_NE(command.find(c.expected), std::wstring::npos) << testing::PrintToString(command);
    }
}

TEST(CommandLineBuilder, WritesIntoTheCallersBuffer)
{
    CCommandLineBuilder builder;
    ICommandLineBuilder* asInterface = nullptr;
    ASSERT_EQ(builder.QueryInterface(IID_ICommandLineBuilder, reinterpret_cast<void**>(&asInterface)), S_OK);
    const SCodecInfo codec = Settings(L"mpeg4", L"mp3", L"avi");
    wchar_t buffer[kCommandLineCapacity];
    EXPECT_EQ(asInterface->BuildCommandLine(buffer, kCommandLineCapacity, L"C:\\a.mp4", &codec, L"C:\\b.avi", 2), S_OK);
    EXPECT_EQ(std::wstring(buffer).rfind(L"encoder\\ffmpeg -y -i \"C:\\a.mp4\" -f avi", 0), 0u);
    wchar_t small[16];
    EXPECT_EQ(asInterface->BuildCommandLine(small, 16, L"C:\\a.mp4", &codec, L"C:\\b.avi", 2),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_STREQ(small, L"");
    const SCodecInfo bad = Settings(L"mpeg4", L"mp3", L"zzz");
    EXPECT_EQ(asInterface->BuildCommandLine(buffer, kCommandLineCapacity, L"C:\\a.mp4", &bad, L"C:\\b.zzz", 2),
              E_INVALIDARG);
    EXPECT_EQ(asInterface->BuildCommandLine(nullptr, 0, L"C:\\a.mp4", &codec, L"C:\\b.avi", 2), E_POINTER);
}

} // namespace
