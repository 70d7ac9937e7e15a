// The conversion command built from codec settings, and the module's interface around it.
#include "modules/Mediamorph/CommandLineBuilder.h"
#include "modules/Mediamorph/ConversionCommand.h"

#include <gtest/gtest.h>

#include "interfaces/CodecInfo.h"

namespace {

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
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f avi -c:v mpeg4 -b:v 1200k -r 25.000 -s 640x360 -c:a libmp3lame "
         L"-b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"VP9", L"opus", L"webm",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f webm -c:v libvpx-vp9 -row-mt 1 -deadline realtime -cpu-used 8 "
         L"-b:v 1200k -r 25.000 -s 640x360 -c:a libopus -b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"h264", L"aac", L"mkv",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f matroska -c:v libx264 -pix_fmt yuv420p -preset veryfast "
         L"-b:v 1200k -r 25.000 -s 640x360 -c:a aac -b:a 96k -ar 48000 -ac 2 \"C:\\out 100%.avi\""},
        {L"", L"mp3", L"mp3",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f mp3 -vn -c:a libmp3lame -b:a 96k -ar 48000 -ac 2 "
         L"\"C:\\out 100%.avi\""},
        {L"newcodec", L"", L"mp4",
         L"encoder\\ffmpeg -y -i \"C:\\in put.mp4\" -f mp4 -c:v newcodec -b:v 1200k -r 25.000 -s 640x360 -an "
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
