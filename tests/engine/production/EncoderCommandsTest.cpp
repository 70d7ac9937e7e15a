// Encoder command lines and the progress read from an encoder's console lines.
#include "engine/production/EncoderCommands.h"
#include "engine/console/OutputPicture.h"
#include "engine/production/EncoderProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(EncoderCommands, EveryStepTable)
{
    struct Case {
        std::wstring command;
        const wchar_t* expected;
    } cases[] = {
        // The clip's sound is exactly as long as its picture: padded or cut, or the silence track.
        {BuildVideoClipCommand(L"C:\\v a.avi", L"-preset ultrafast -qp 30", 640, 360, L"C:\\t\\Video1.mp4",
                               SClipSound{L"", 4020}),
         L"encoder\\ffmpeg -y -i \"C:\\v a.avi\" -map 0:v:0 -map 0:a:0 -vcodec libx264 -preset ultrafast -qp 30 "
         L"-vf \"scale=640:360:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+accurate_rnd+full_chroma_int,format=yuvj420p,pad=640:360:(ow-iw)/2:(oh-ih)/2:black,setsar=1\" "
         L"-pix_fmt yuvj420p -color_range pc -r 29.97 "
         L"-strict experimental -af apad -t 4.020 -acodec aac -ab 128k -ac 2 -ar 44100 \"C:\\t\\Video1.mp4\""},
        {BuildVideoClipCommand(L"C:\\v.avi", L"-o", 64, 36, L"C:\\V.mp4", SClipSound{L"C:\\s.mp3", 2000}),
         L"encoder\\ffmpeg -y -i \"C:\\v.avi\" -stream_loop -1 -i \"C:\\s.mp3\" -map 0:v:0 -map 1:a:0 -vcodec libx264 "
         L"-o -vf \"scale=64:36:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+accurate_rnd+full_chroma_int,format=yuvj420p,pad=64:36:(ow-iw)/2:(oh-ih)/2:black,setsar=1\" "
         L"-pix_fmt yuvj420p -color_range pc -r 29.97 -strict experimental -t 2 -acodec aac -ab 128k -ac 2 -ar 44100 \"C:\\V.mp4\""},
        {BuildVideoClipCommand(L"C:\\v.avi", L"-o", 64, 36, L"C:\\V.mp4", SClipSound{L"", 0}),
         L"encoder\\ffmpeg -y -i \"C:\\v.avi\" -map 0:v:0 -map 0:a:0 -vcodec libx264 -o "
         L"-vf \"scale=64:36:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+accurate_rnd+full_chroma_int,format=yuvj420p,pad=64:36:(ow-iw)/2:(oh-ih)/2:black,setsar=1\" "
         L"-pix_fmt yuvj420p -color_range pc -r 29.97 -strict experimental -af apad "
         L"-shortest -acodec aac -ab 128k -ac 2 -ar 44100 \"C:\\V.mp4\""},
        {BuildPictureClipCommand(L"C:\\t\\Image0.jpg", L"C:\\p\\silence.mp3", 640, 360, L"-qp 23", 2500,
                                 L"C:\\t\\ImageVideo0.mp4"),
         L"encoder\\ffmpeg -y -loop 1  -f image2 -i \"C:\\t\\Image0.jpg\" -i \"C:\\p\\silence.mp3\"  -c:v libx264 "
         L"-r 29.97 -s 640x360 -qp 23 -pix_fmt yuvj420p -color_range pc -t 2 \"C:\\t\\ImageVideo0.mp4\""},
        {BuildTransitionClipCommand(L"C:\\t\\EffectImage_3", L"C:\\s.mp3", 64, 36, L"-o", 2000,
                                    L"C:\\t\\EffectVideo3.mp4"),
         L"encoder\\ffmpeg -y -f image2 -i \"C:\\t\\EffectImage_3\\img%03d.jpg\" -i \"C:\\s.mp3\" -c:v libx264 "
         L"-s 64x36 -o -pix_fmt yuvj420p -color_range pc -t 2 \"C:\\t\\EffectVideo3.mp4\""},
        {BuildTransitionClipCommand(L"C:\\E", L"C:\\s.mp3", 64, 36, L"-o", 1920, L"C:\\E.mp4"),
         L"encoder\\ffmpeg -y -f image2 -i \"C:\\E\\img%03d.jpg\" -i \"C:\\s.mp3\" -c:v libx264 -s 64x36 -o "
         L"-pix_fmt yuvj420p -color_range pc -t 1.920 "
         L"\"C:\\E.mp4\""},
        {BuildTitleClipCommand(L"C:\\t\\TitleImage", L"C:\\s.mp3", 64, 36, L"-o", 4000, L"C:\\t\\Title_0.mp4"),
         L"encoder\\ffmpeg -y -f image2 -i \"C:\\t\\TitleImage\\img%04d.jpg\" -i \"C:\\s.mp3\" -c:v libx264 "
         L"-s 64x36 -o -pix_fmt yuvj420p -color_range pc -t 4 \"C:\\t\\Title_0.mp4\""},
        {BuildTsRemuxCommand(L"C:\\a.mp4", L"C:\\a.ts"),
         L"encoder\\ffmpeg -y -i \"C:\\a.mp4\" -c copy -bsf:v h264_mp4toannexb -f mpegts \"C:\\a.ts\""},
        {BuildMp3ConvertCommand(L"C:\\m.wav", L"C:\\Unify.mp3"),
         L"encoder\\ffmpeg -y -i \"C:\\m.wav\" -acodec libmp3lame -ab 128k -ac 2 -ar 44100 \"C:\\Unify.mp3\""},
        {BuildSoxCommand(QuotedPathList({L"C:\\a b.mp3", L"C:\\c.mp3"}), L"C:\\BGM.mp3"),
         L"encoder\\sox \"C:\\a b.mp3\" \"C:\\c.mp3\" \"C:\\BGM.mp3\""},
        {BuildJoinClipsCommand({L"C:\\my clips\\a.ts", L"C:\\b.ts"}, L"C:\\Merge_mpeg.mp4"),
         L"encoder\\ffmpeg -y -i \"concat:C:\\my clips\\a.ts|C:\\b.ts\" -c:v copy "
         L"-af aresample=async=1:min_hard_comp=0.005:first_pts=0 -acodec aac -ab 128k -ac 2 -ar 44100 "
         L"\"C:\\Merge_mpeg.mp4\""},
        {BuildSplitPictureCommand(L"C:\\m.mp4", L"C:\\DetachVideo.mp4"),
         L"encoder\\ffmpeg -y -i \"C:\\m.mp4\" -vcodec copy -an \"C:\\DetachVideo.mp4\""},
        {BuildSplitSoundCommand(L"C:\\m.mp4", L"C:\\DetachAudio.wav"),
         L"encoder\\ffmpeg -y -i \"C:\\m.mp4\" -acodec pcm_s16le -vn \"C:\\DetachAudio.wav\""},
        {BuildMixSoundCommand(L"C:\\BGM.mp3", L"C:\\DetachAudio.mp3", L"C:\\Mix.mp3", 12999),
         L"encoder\\sox -m \"C:\\BGM.mp3\" \"C:\\DetachAudio.mp3\" \"C:\\Mix.mp3\" trim 0 12.999"},
        {BuildMixSoundCommand(L"C:\\B.mp3", L"C:\\D.mp3", L"C:\\M.mp3", 24000),
         L"encoder\\sox -m \"C:\\B.mp3\" \"C:\\D.mp3\" \"C:\\M.mp3\" trim 0 24"},
        {BuildCombineCommand(L"C:\\v.mp4", L"C:\\a.wav", L"C:\\o.mp4"),
         L"encoder\\ffmpeg -y -copyts -i \"C:\\v.mp4\" -i \"C:\\a.wav\" -map 0:0 -map 1:0 -vcodec copy -acodec aac "
         L"-ab 128k -shortest \"C:\\o.mp4\""},
        // The profile's frame rate (or the pictures' when it names none), its sound, and the
        // picture in limited range with the size's matrix.
        {BuildBuiltInFinalCommand(L"C:\\in 100%.mp4", L"-qp 22", 1280, 720, 25.0f, L"C:\\out.mp4", {192, 48000, 2}),
         L"encoder\\ffmpeg -y -i \"C:\\in 100%.mp4\" -vcodec h264 -qp 22 -filter_threads 1 -vf "
         L"\"format=yuvj420p|yuvj444p,colorspace=all=bt709:iall=bt601-6-625:irange=pc:range=tv:fast=1:format=yuv420p\" -pix_fmt yuv420p "
         L"-color_range tv -color_primaries bt709 -color_trc bt709 -colorspace bt709 -aspect 16:9 -r 25.000 "
         L"-strict experimental -acodec aac -b:a 192k -ar 48000 -ac 2 \"C:\\out.mp4\""},
        {BuildBuiltInFinalCommand(L"C:\\i.mp4", L"-o", 720, 576, 0.0f, L"C:\\o.mp4"),
         L"encoder\\ffmpeg -y -i \"C:\\i.mp4\" -vcodec h264 -o -filter_threads 1 -vf \"format=yuvj420p|yuvj444p,scale=720:576:flags=lanczos,setsar=64/45,"
         L"colorspace=all=bt601-6-625:iall=bt601-6-625:irange=pc:range=tv:fast=1:format=yuv420p\" -pix_fmt yuv420p "
         L"-color_range tv -color_primaries bt470bg -color_trc smpte170m -colorspace bt470bg -aspect 16:9 -r 29.970 "
         L"-strict experimental -acodec aac \"C:\\o.mp4\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, c.expected);
}

// DVD sizes are drawn in their display shape and squeezed; every other size has square pixels.
TEST(OutputPicture, DvdSizesAndMatrices)
{
    struct Case {
        int width, height;
        SIZE drawn;
        bool dvd;
        SIZE aspect;
        bool hd;
    } cases[] = {
        {720, 576, {1024, 576}, true, {16, 9}, false}, {720, 480, {854, 480}, true, {16, 9}, false},
        {352, 576, {768, 576}, true, {4, 3}, false},   {352, 480, {640, 480}, true, {4, 3}, false},
        {1920, 1080, {1920, 1080}, false, {}, true},   {1280, 720, {1280, 720}, false, {}, true},
        {1024, 576, {1024, 576}, false, {}, false},    {640, 480, {640, 480}, false, {}, false},
        {176, 144, {176, 144}, false, {}, false},      {352, 288, {352, 288}, false, {}, false},
    };
    for (const Case& c : cases) {
        const SIZE drawn = DrawnFrameSize(c.width, c.height);
        EXPECT_EQ(c.drawn.cx, drawn.cx) << c.width << "x" << c.height;
        EXPECT_EQ(c.drawn.cy, drawn.cy) << c.width << "x" << c.height;
        SIZE aspect{};
        EXPECT_EQ(c.dvd, DvdDisplayAspect(c.width, c.height, &aspect)) << c.width << "x" << c.height;
        if (c.dvd) {
            EXPECT_EQ(c.aspect.cx, aspect.cx);
            EXPECT_EQ(c.aspect.cy, aspect.cy);
        }
        EXPECT_EQ(c.hd, IsHdFrameSize(c.width, c.height)) << c.width << "x" << c.height;
    }
    // A codec that cannot say its matrix is decoded as BT.601, whatever its size.
    EXPECT_TRUE(CodecSaysMatrix(L"X264"));
    EXPECT_TRUE(CodecSaysMatrix(L"mpeg2video"));
    EXPECT_FALSE(CodecSaysMatrix(L"wmv2"));
    EXPECT_NE(FinalPictureOptions(1280, 720, false).find(L"-colorspace smpte170m"), std::wstring::npos);
    EXPECT_NE(FinalPictureOptions(1280, 720).find(L"-colorspace bt709"), std::wstring::npos);
}

TEST(EncoderCommands, PresetsByQuality)
{
    EXPECT_EQ(EncoderOptionsForQuality(0), L"-preset ultrafast -qp 30");
    EXPECT_EQ(EncoderOptionsForQuality(1), L"-preset ultrafast -qp 23");
    EXPECT_EQ(EncoderOptionsForQuality(2), L"-preset veryslow -qp 22");
    EXPECT_EQ(EncoderOptionsForQuality(7), L"-preset veryslow -qp 22");
}

TEST(EncoderCommands, TheFinalEncodeHoldsTheChosenBitRate)
{
    EXPECT_EQ(FinalEncoderOptions(0, 0), L"-preset ultrafast -qp 30");
    EXPECT_EQ(FinalEncoderOptions(2, 0), L"-preset veryslow -qp 22");
    EXPECT_EQ(FinalEncoderOptions(1, 4000),
              L"-preset ultrafast -b:v 4000k -minrate 4000k -maxrate 4000k -bufsize 4000k -x264-params nal-hrd=cbr");
    EXPECT_EQ(FinalEncoderOptions(2, 800),
              L"-preset veryslow -b:v 800k -minrate 800k -maxrate 800k -bufsize 800k -x264-params nal-hrd=cbr");
}

TEST(EncoderProgress, DurationThenTimeThenEnd)
{
    CEncoderProgress progress(40.0f, 20);
    EXPECT_EQ(progress.Feed("ffmpeg version 5.1"), 20);
    EXPECT_EQ(progress.Feed("Input #0, mov,mp4, from 'a.mp4':"), 20);
    EXPECT_FALSE(progress.SawInput());
    EXPECT_EQ(progress.Feed("  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s"), 22);
    EXPECT_TRUE(progress.SawInput());
    EXPECT_EQ(progress.Feed("frame=  100 fps=0.0 q=-1.0 size=  1kB time=00:00:05.00 bitrate=1kbits/s"), 40);
    EXPECT_EQ(progress.Feed("frame=  101 fps=0.0 q=-1.0 size=  1kB bitrate=1kbits/s"), 40); // no time: unchanged
    EXPECT_EQ(progress.Feed("size=     300kB time=01:00:00.00 bitrate= 1kbits/s"), 60);    // at most the weight
    EXPECT_EQ(progress.Finished(), 60);
}

TEST(EncoderProgress, UnusableDurationShowsNothing)
{
    CEncoderProgress progress(10.0f, 75);
    EXPECT_EQ(progress.Feed("  Duration: N/A, start: 0.0"), 75);
    EXPECT_EQ(progress.Feed("frame=  1 time=00:00:01.00"), 75);
    EXPECT_EQ(progress.Feed("frame=  1 time=N/A"), 75);
}

TEST(EncoderProgress, ValuesNoIntHoldsAreClampedFirst)
{
    struct Case {
        const char* duration;
        const char* time;
        int expected;
    } cases[] = {
        {"  Duration: 00:00:00.00000001, start: 0.0", "frame=  1 time=00:00:05.00", 60},
        {"  Duration: 00:00:10.00, start: 0.0", "frame=  1 time=1e309:00:00.00", 60},
        {"  Duration: 00:00:10.00, start: 0.0", "frame=  1 time=-01:00:00.00", 20},
        {"  Duration: 1e309:00:00.00, start: 0.0", "frame=  1 time=1e309:00:00.00", 20},
        {"  Duration: -01:00:00.00, start: 0.0", "frame=  1 time=00:00:05.00", 20},
    };
    for (const Case& c : cases) {
        CEncoderProgress progress(40.0f, 20);
        progress.Feed(c.duration);
        EXPECT_EQ(progress.Feed(c.time), c.expected) << c.duration << " / " << c.time;
    }
}

TEST(EncoderProgress, WithoutDurationUsesTwoHours)
{
    CEncoderProgress progress(100.0f, 0);
    EXPECT_EQ(progress.Feed("size=  1kB time=00:36:00.00 bitrate=1"), 30);
    EXPECT_TRUE(progress.SawInput());
    EXPECT_EQ(progress.Feed("Duration: 00:00:10.00"), 30); // not indented by two blanks: not the duration line
}

// A portrait phone clip with its sound in a landscape frame: the real encoder fits it and pads it
// with black.
TEST(EncoderCommands, AVideoClipKeepsItsShapeInTheFrame)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    testsupport::ScratchFolder folder(L"clip shape");
    const std::wstring portrait = folder.File(L"portrait.mp4");
    const testsupport::ProgramRun made = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f lavfi -i color=c=red:size=180x320:rate=25 "
                                 L"-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 "
                                 L"-c:v libx264 -pix_fmt yuv420p -c:a aac " + testsupport::QuoteArgument(portrait));
    ASSERT_TRUE(made.started && made.exitCode == 0) << made.output;

    const std::wstring clip = folder.File(L"Video1.mp4");
    const std::wstring command = BuildVideoClipCommand(portrait, L"-preset ultrafast -pix_fmt yuv420p", 320, 180, clip);
    const std::wstring program = L"encoder\\ffmpeg ";
    ASSERT_EQ(command.rfind(program, 0), 0u);
    const testsupport::ProgramRun encoded =
        testsupport::RunProgram(L"encoder\\ffmpeg.exe", L"-nostdin " + command.substr(program.size()));
    ASSERT_TRUE(encoded.started && encoded.exitCode == 0) << encoded.output;
    const auto probe = testsupport::ReadProbeValues(
        testsupport::RunFfprobe(L"-v error -select_streams v:0 -show_entries stream=width,height " +
                                testsupport::QuoteArgument(clip))
            .output);
    EXPECT_EQ(probe.at("width"), "320");
    EXPECT_EQ(probe.at("height"), "180");

    const std::wstring frame = folder.File(L"frame.rgb");
    const testsupport::ProgramRun grabbed = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -i " + testsupport::QuoteArgument(clip) +
                                     L" -frames:v 1 -f rawvideo -pix_fmt rgb24 " + testsupport::QuoteArgument(frame));
    ASSERT_TRUE(grabbed.started && grabbed.exitCode == 0) << grabbed.output;
    const std::string bytes = testsupport::ReadBytes(frame);
    const std::vector<unsigned char> rgb(bytes.begin(), bytes.end());
    ASSERT_EQ(rgb.size(), 320u * 180u * 3u);
    auto pixel = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * 320 + x) * 3]; };
    // 180 x 320 fitted into 320 x 180: about 101 wide from x = 110.
    for (int x : {10, 90, 230, 310}) {
        const unsigned char* bar = pixel(x, 90);
        EXPECT_LT(bar[0] + bar[1] + bar[2], 60) << "black bar at x " << x;
    }
    for (int y : {5, 90, 175}) {
        const unsigned char* middle = pixel(160, y);
        EXPECT_GT(middle[0], 180) << "the clip at y " << y;
        EXPECT_LT(middle[1], 80);
    }
}

} // namespace
