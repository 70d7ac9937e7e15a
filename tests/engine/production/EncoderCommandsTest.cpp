// Encoder command lines and the progress read from an encoder's console lines.
#include "engine/production/EncoderCommands.h"
#include "engine/console/OutputPicture.h"
#include "engine/production/EncoderProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

// Compares the strings built for each encoder step with complete expected command lines, then
// checks the picture size and colour rules, the quality options and the percentages that
// CEncoderProgress derives from console lines. These tests start no process, so a changed option,
// space or quote shows up as a text difference. The last test does start one: it makes a small
// portrait clip, passes the built clip command to the real encoder and measures pixels of the
// result. It therefore needs the encoder and ffprobe beside the test program, and each of its
// steps uses the file written by the step before.
TEST(EncoderCommands, EveryStepTable)
{
    // The commands are built while the table is filled, and each is compared as one whole string,
    // so the order of the options counts too. Lengths given in ms become seconds: 4020 gives -t
    // 4.020. A length of 0 gives -shortest and no tpad, because a picture held without end would
    // leave nothing to stop at. Sound positions are samples at 44100 Hz: 88200 places a clip's
    // sound 2 s into the show.
    struct Case {
        // Input numbers inside the filter depend on what stands before them. In the join the
        // picture list is input 0, so the clips start at 1, or at 2 when music takes 1. The
        // sound-only command has no picture input, so its music is [0:a] and its clip [1:a].
        // Adding an input to a builder moves these numbers.
        std::wstring command;
        // Some expected numbers can be worked out. The -itsoffset values agree with three tenths
        // of a frame: 0.3 / 25 = 0.012, 0.3 / 60 = 0.005, and 0.010 for a rate of 0, which counts
        // as 29.97. For 720 x 576 shown at 16:9, one stored pixel is (16 / 9) / (720 / 576) = 64 /
        // 45 as wide as it is high, hence setsar=64/45. The start of a second part is frames
        // divided by rate: 888 / 30 = 29.6 s.
        const wchar_t* expected;
    } cases[] = {
        // The clip's sound is exactly as long as its picture: padded or cut, or the silence track;
        // a picture that ends early holds its last frame.
        {BuildVideoClipCommand(L"C:\\v a.avi", 640, 360, L"C:\\t\\Video1.mkv", SClipSound{L"", 4020}),
         L"encoder\\ffmpeg -y -i \"C:\\v a.avi\" -map 0:v:0 -map 0:a:0 "
         L"-vf "
         L"\"scale=640:360:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+"
         L"accurate_rnd+full_chroma_int,format=yuvj420p,pad=640:360:(ow-iw)/2:(oh-ih)/2:black,setsar=1,"
         L"tpad=stop=-1:stop_mode=clone\" -r 29.97 -c:v mjpeg -q:v 2 -pix_fmt yuvj420p -color_range pc "
         L"-af apad -t 4.020 -c:a pcm_s16le -ar 44100 -ac 2 \"C:\\t\\Video1.mkv\""},
        {BuildVideoClipCommand(L"C:\\v.avi", 64, 36, L"C:\\V.mkv", SClipSound{L"C:\\s.mp3", 2000}),
         L"encoder\\ffmpeg -y -i \"C:\\v.avi\" -stream_loop -1 -i \"C:\\s.mp3\" -map 0:v:0 -map 1:a:0 "
         L"-vf "
         L"\"scale=64:36:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+"
         L"accurate_rnd+full_chroma_int,format=yuvj420p,pad=64:36:(ow-iw)/2:(oh-ih)/"
         L"2:black,setsar=1,tpad=stop=-1:stop_mode=clone\" -r 29.97 -c:v mjpeg -q:v 2 -pix_fmt yuvj420p -color_range "
         L"pc "
         L"-t 2 -c:a pcm_s16le -ar 44100 -ac 2 \"C:\\V.mkv\""},
        {BuildVideoClipCommand(L"C:\\v.avi", 64, 36, L"C:\\V.mkv", SClipSound{L"", 0}),
         L"encoder\\ffmpeg -y -i \"C:\\v.avi\" -map 0:v:0 -map 0:a:0 -vf "
         L"\"scale=64:36:force_original_aspect_ratio=decrease:out_color_matrix=bt601:out_range=pc:flags=bicubic+"
         L"accurate_rnd+full_chroma_int,format=yuvj420p,pad=64:36:(ow-iw)/2:(oh-ih)/2:black,setsar=1\" -r 29.97 -c:v "
         L"mjpeg -q:v 2 "
         L"-pix_fmt yuvj420p -color_range pc -af apad -shortest -c:a pcm_s16le -ar 44100 -ac 2 \"C:\\V.mkv\""},
        {BuildMusicConvertCommand(L"C:\\m.mp3", L"C:\\Unify.wav"),
         L"encoder\\ffmpeg -y -i \"C:\\m.mp3\" -vn -acodec pcm_s16le -ac 2 -ar 44100 \"C:\\Unify.wav\""},
        {BuildSoxCommand(QuotedPathList({L"C:\\a b.wav", L"C:\\c.wav"}), L"C:\\MultiBGM.wav"),
         L"encoder\\sox \"C:\\a b.wav\" \"C:\\c.wav\" \"C:\\MultiBGM.wav\""},
        // The sound of the whole show at once: silence of its length, each clip's sound at its place.
        {BuildJoinCommand(L"C:\\t\\Show.ffconcat", L"", {{L"C:\\t\\Video1.mkv", 88200}}, 441000, 0.0, L"C:\\t\\M.mkv"),
         L"encoder\\ffmpeg -y -itsoffset 0.010 -f concat -safe 0 -i \"C:\\t\\Show.ffconcat\" -i \"C:\\t\\Video1.mkv\" "
         L"-filter_complex \"anullsrc=r=44100:cl=stereo,atrim=end_sample=441000[s];"
         L"[1:a]adelay=delays=88200S:all=1[c0];[s][c0]amix=inputs=2:duration=first:normalize=0[a]\" "
         L"-map 0:v:0 -map \"[a]\" -c:v copy -c:a pcm_s16le -f matroska \"C:\\t\\M.mkv\""},
        // With music: looped, and half and half with the clips' sound.
        {BuildJoinCommand(L"C:\\S.ffconcat", L"C:\\Unify.wav", {{L"C:\\V1.mkv", 10}, {L"C:\\V4.mkv", 20}}, 100, 25.0,
                          L"C:\\M.mkv"),
         L"encoder\\ffmpeg -y -itsoffset 0.012 -f concat -safe 0 -i \"C:\\S.ffconcat\" -stream_loop -1 -i "
         L"\"C:\\Unify.wav\" "
         L"-i \"C:\\V1.mkv\" -i \"C:\\V4.mkv\" -filter_complex \"anullsrc=r=44100:cl=stereo,atrim=end_sample=100[s];"
         L"[1:a]volume=0.5[m];[2:a]adelay=delays=10S:all=1,volume=0.5[c0];[3:a]adelay=delays=20S:all=1,volume=0.5[c1];"
         L"[s][m][c0][c1]amix=inputs=4:duration=first:normalize=0[a]\" "
         L"-map 0:v:0 -map \"[a]\" -c:v copy -c:a pcm_s16le -f matroska \"C:\\M.mkv\""},
        {BuildJoinCommand(L"C:\\S.ffconcat", L"", {}, 100, 60.0, L"C:\\M.mkv"),
         L"encoder\\ffmpeg -y -itsoffset 0.005 -f concat -safe 0 -i \"C:\\S.ffconcat\" "
         L"-filter_complex \"anullsrc=r=44100:cl=stereo,atrim=end_sample=100[s];[s]anull[a]\" "
         L"-map 0:v:0 -map \"[a]\" -c:v copy -c:a pcm_s16le -f matroska \"C:\\M.mkv\""},
        // The built-in MP4: the picture with the profile's frame rate (or the pictures' when it
        // names none), the sound beside it, both put together.
        {BuildBuiltInVideoCommand(ShowVideoInput(L"C:\\t 100%\\Show.ffconcat", 25.0), L"-qp 22", 1280, 720, 25.0f,
                                  L"C:\\t 100%\\ShowVideo.mp4"),
         L"encoder\\ffmpeg -y -itsoffset 0.012 -f concat -safe 0 -i \"C:\\t 100%\\Show.ffconcat\" -an -vcodec h264 "
         L"-qp 22 -filter_threads 1 -vf "
         L"\"format=yuvj420p|yuvj444p,colorspace=all=bt709:iall=bt601-6-625:irange=pc:range=tv:fast=1:format=yuv420p\" "
         L"-pix_fmt yuv420p -color_range tv -color_primaries bt709 -color_trc bt709 -colorspace bt709 -aspect 16:9 "
         L"-r 25.000 \"C:\\t 100%\\ShowVideo.mp4\""},
        {BuildBuiltInVideoCommand(L"-i \"C:\\i.jpg\"", L"-o", 64, 36, 0.0f, L"C:\\o.mp4"),
         L"encoder\\ffmpeg -y -i \"C:\\i.jpg\" -an -vcodec h264 -o -filter_threads 1 -vf "
         L"\"format=yuvj420p|yuvj444p,colorspace=all=bt601-6-525:iall=bt601-6-625:irange=pc:range=tv:fast=1:format="
         L"yuv420p\" "
         L"-pix_fmt yuv420p -color_range tv -color_primaries smpte170m -color_trc smpte170m -colorspace smpte170m "
         L"-aspect 16:9 -r 29.970 \"C:\\o.mp4\""},
        // A DVD size: drawn in its display shape, squeezed into the stored size.
        {BuildBuiltInVideoCommand(L"-i \"C:\\i.jpg\"", L"-o", 720, 576, 25.0f, L"C:\\o.mp4"),
         L"encoder\\ffmpeg -y -i \"C:\\i.jpg\" -an -vcodec h264 -o -filter_threads 1 -vf \"format=yuvj420p|yuvj444p,"
         L"scale=720:576:flags=lanczos,setsar=64/"
         L"45,colorspace=all=bt601-6-625:iall=bt601-6-625:irange=pc:range=tv:fast=1:format=yuv420p\" "
         L"-pix_fmt yuv420p -color_range tv -color_primaries bt470bg -color_trc smpte170m -colorspace bt470bg "
         L"-aspect 16:9 -r 25.000 \"C:\\o.mp4\""},
        {BuildBuiltInSoundCommand(ShowSoundInput(L"C:\\Unify.wav", {{L"C:\\V2.mkv", 5}}, 50, 0), L"C:\\S.m4a"),
         L"encoder\\ffmpeg -y -stream_loop -1 -i \"C:\\Unify.wav\" -i \"C:\\V2.mkv\" -filter_complex "
         L"\"anullsrc=r=44100:cl=stereo,atrim=end_sample=50[s];[0:a]volume=0.5[m];"
         L"[1:a]adelay=delays=5S:all=1,volume=0.5[c0];[s][m][c0]amix=inputs=3:duration=first:normalize=0[a]\" "
         L"-map \"[a]\" -vn -strict experimental -acodec aac -f mp4 \"C:\\S.m4a\""},
        // The profile's sound: its bit rate, sample rate and channels.
        {BuildBuiltInSoundCommand(ShowSoundInput(L"", {}, 50, 0), L"C:\\S.m4a", {192, 48000, 2}),
         L"encoder\\ffmpeg -y -filter_complex \"anullsrc=r=44100:cl=stereo,atrim=end_sample=50[s];[s]anull[a]\" "
         L"-map \"[a]\" -vn -strict experimental -acodec aac -b:a 192k -ar 48000 -ac 2 -f mp4 \"C:\\S.m4a\""},
        {BuildMuxCommand(L"C:\\v.mp4", L"C:\\s.m4a", L"C:\\out 100%.mp4"),
         L"encoder\\ffmpeg -y -i \"C:\\v.mp4\" -i \"C:\\s.m4a\" -map 0:v:0 -map 1:a:0 -c copy \"C:\\out 100%.mp4\""},
        // The picture in two parts: the first frames, then the frames from where the first part ends.
        {BuildBuiltInVideoCommand(L"-i \"C:\\i.jpg\"", L"-o", 64, 36, 0.0f, L"C:\\o1.mp4", FirstOutputFrames(888)),
         L"encoder\\ffmpeg -y -i \"C:\\i.jpg\" -an -vcodec h264 -o -filter_threads 1 -vf "
         L"\"format=yuvj420p|yuvj444p,colorspace=all=bt601-6-525:iall=bt601-6-625:irange=pc:range=tv:fast=1:format="
         L"yuv420p\" "
         L"-pix_fmt yuv420p -color_range tv -color_primaries smpte170m -color_trc smpte170m -colorspace smpte170m "
         L"-aspect 16:9 -r 29.970 -frames:v 888 \"C:\\o1.mp4\""},
        {OutputFramesFrom(888, 30.0f), L"-ss 29.600000"},
        {OutputFramesFrom(100, 0.0f), L"-ss 3.336670"}, // 100 frames at 29.970
        {OutputFramesFrom(75, 25.0f), L"-ss 3.000000"},
        {BuildPartsMuxCommand(L"C:\\t\\ShowParts.ffconcat", L"C:\\s.m4a", L"C:\\out.mp4"),
         L"encoder\\ffmpeg -y -f concat -safe 0 -i \"C:\\t\\ShowParts.ffconcat\" -i \"C:\\s.m4a\" -map 0:v:0 -map "
         L"1:a:0 "
         L"-c copy \"C:\\out.mp4\""},
    };
    // EXPECT instead of ASSERT lets the remaining rows run after a mismatch, so one run shows
    // every command that a change has touched.
    for (const Case& c : cases)
        EXPECT_EQ(c.command, c.expected);
}

// DVD sizes are drawn in their display shape and squeezed; every other size has square pixels.
TEST(OutputPicture, DvdSizesAndMatrices)
{
    // The drawn width follows from the stored height and the display shape: 576 * 16 / 9 = 1024
    // and 576 * 4 / 3 = 768. For 720 x 480 the exact width is 853.33, and the table expects the
    // even number 854.
    struct Case {
        int width, height;
        SIZE drawn;
        bool dvd;
        // Left empty in the rows that are no DVD size, because the loop reads it only where dvd is
        // true.
        SIZE aspect;
        // Set for 1280 x 720 and 1920 x 1080 but not for 1024 x 576, so a wide shape alone does
        // not make a size HD.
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
        // Starts at zero for every row, so a shape left over from the row before cannot make a DVD
        // check pass.
        SIZE aspect{};
        EXPECT_EQ(c.dvd, DvdDisplayAspect(c.width, c.height, &aspect)) << c.width << "x" << c.height;
        // The shape is compared for DVD sizes only; what the function leaves in it for other sizes
        // is not laid down here.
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
    // With false as the third argument the size no longer decides: 1280 x 720 gets smpte170m here
    // and bt709 in the next line, where the argument is left out. Comparing with npos checks only
    // that the option occurs somewhere in the string.
    EXPECT_NE(FinalPictureOptions(1280, 720, false).find(L"-colorspace smpte170m"), std::wstring::npos);
    EXPECT_NE(FinalPictureOptions(1280, 720).find(L"-colorspace bt709"), std::wstring::npos);
}

TEST(EncoderCommands, PresetsByQuality)
{
    EXPECT_EQ(EncoderOptionsForQuality(0), L"-preset ultrafast -qp 30");
    EXPECT_EQ(EncoderOptionsForQuality(1), L"-preset ultrafast -qp 23");
    EXPECT_EQ(EncoderOptionsForQuality(2), L"-preset veryslow -qp 22");
    // A number above the highest level gets the same options as level 2, so an out-of-range
    // setting still yields a usable command line.
    EXPECT_EQ(EncoderOptionsForQuality(7), L"-preset veryslow -qp 22");
}

// A bit rate of 0 means none was chosen, and the options are those of the quality level. Any other
// rate tested here replaces -qp but keeps the preset of the level, since a fixed quantizer and a
// fixed bit rate exclude each other.
TEST(EncoderCommands, TheFinalEncodeHoldsTheChosenBitRate)
{
    EXPECT_EQ(FinalEncoderOptions(0, 0), L"-preset ultrafast -qp 30");
    EXPECT_EQ(FinalEncoderOptions(2, 0), L"-preset veryslow -qp 22");
    // Minimum, maximum and target are the same number because x264 signals a constant rate with
    // nal-hrd=cbr only when the maximum equals the target. The buffer of 4000k holds one second of
    // the stream.
    EXPECT_EQ(FinalEncoderOptions(1, 4000),
              L"-preset ultrafast -b:v 4000k -minrate 4000k -maxrate 4000k -bufsize 4000k -x264-params nal-hrd=cbr");
    EXPECT_EQ(FinalEncoderOptions(2, 800),
              L"-preset veryslow -b:v 800k -minrate 800k -maxrate 800k -bufsize 800k -x264-params nal-hrd=cbr");
}

// The arguments are the weight of this step and the percentage where it begins, so 40 and 20 cover
// the range from 20 to 60. Feed keeps state between lines: the length from the Duration line is
// what later times are divided by, so the order of the calls matters.
TEST(EncoderProgress, DurationThenTimeThenEnd)
{
    CEncoderProgress progress(40.0f, 20);
    EXPECT_EQ(progress.Feed("ffmpeg version 5.1"), 20);
    EXPECT_EQ(progress.Feed("Input #0, mov,mp4, from 'a.mp4':"), 20);
    // The "Input #0" line alone does not count as seen input; the Duration line below does.
    EXPECT_FALSE(progress.SawInput());
    EXPECT_EQ(progress.Feed("  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s"), 22);
    EXPECT_TRUE(progress.SawInput());
    // 5 s of 10 s is half of the weight: 20 + 40 * 0.5 = 40.
    EXPECT_EQ(progress.Feed("frame=  100 fps=0.0 q=-1.0 size=  1kB time=00:00:05.00 bitrate=1kbits/s"), 40);
    EXPECT_EQ(progress.Feed("frame=  101 fps=0.0 q=-1.0 size=  1kB bitrate=1kbits/s"), 40); // no time: unchanged
    // One hour against a length of 10 s would go far beyond this step's share, so the result stops
    // at 20 + 40 = 60 and leaves the following step its own range.
    EXPECT_EQ(progress.Feed("size=     300kB time=01:00:00.00 bitrate= 1kbits/s"), 60);     // at most the weight
    EXPECT_EQ(progress.Finished(), 60);
}

// A Duration line without a readable length leaves the percentage at its start, and neither a
// readable time nor "N/A" moves it afterwards.
TEST(EncoderProgress, UnusableDurationShowsNothing)
{
    CEncoderProgress progress(10.0f, 75);
    EXPECT_EQ(progress.Feed("  Duration: N/A, start: 0.0"), 75);
    EXPECT_EQ(progress.Feed("frame=  1 time=00:00:01.00"), 75);
    EXPECT_EQ(progress.Feed("frame=  1 time=N/A"), 75);
}

// Converting a double that no int can hold is undefined in C++, so the share has to be limited
// before it becomes a percentage. In the first row 5 s / 0.00000001 s * 40 is 20,000,000,000, far
// above the largest int of 2,147,483,647, and the expected result is the full 60.
TEST(EncoderProgress, ValuesNoIntHoldsAreClampedFirst)
{
    struct Case {
        const char* duration;
        const char* time;
        // 1e309 is larger than a double can hold and becomes infinity. Infinite time over 10 s
        // ends at the full 60, while infinity over infinity is not a number and stays at 20, as do
        // a negative time and a negative length. A plain minimum and maximum may let the
        // not-a-number case through, depending on the order of the comparison.
        int expected;
    } cases[] = {
        {"  Duration: 00:00:00.00000001, start: 0.0", "frame=  1 time=00:00:05.00", 60},
        {"  Duration: 00:00:10.00, start: 0.0", "frame=  1 time=1e309:00:00.00", 60},
        {"  Duration: 00:00:10.00, start: 0.0", "frame=  1 time=-01:00:00.00", 20},
        {"  Duration: 1e309:00:00.00, start: 0.0", "frame=  1 time=1e309:00:00.00", 20},
        {"  Duration: -01:00:00.00, start: 0.0", "frame=  1 time=00:00:05.00", 20},
    };
    for (const Case& c : cases) {
        // A new object for each row, because the length read from one Duration line would
        // otherwise be used for the next row's time.
        CEncoderProgress progress(40.0f, 20);
        progress.Feed(c.duration);
        EXPECT_EQ(progress.Feed(c.time), c.expected) << c.duration << " / " << c.time;
    }
}

TEST(EncoderProgress, WithoutDurationUsesTwoHours)
{
    CEncoderProgress progress(100.0f, 0);
    // 36 minutes are 2160 s, and 2160 / 7200 of the weight 100 is 30. A line with size and time
    // also counts as seen input, even though no Duration came first.
    EXPECT_EQ(progress.Feed("size=  1kB time=00:36:00.00 bitrate=1"), 30);
    EXPECT_TRUE(progress.SawInput());
    EXPECT_EQ(progress.Feed("Duration: 00:00:10.00"), 30); // not indented by two blanks: not the duration line
}

// A portrait phone clip with its sound in a landscape frame: the real encoder fits it and pads it
// with black.
TEST(EncoderCommands, AVideoClipKeepsItsShapeInTheFrame)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    // The blank in the folder name makes the real command line prove its quoting of paths.
    testsupport::ScratchFolder folder(L"clip shape");
    const std::wstring portrait = folder.File(L"portrait.mp4");
    // The sine tone is needed as well as the picture: the clip command takes the sound from the
    // source's own audio stream when no sound file is given, and the encoder fails on a mapped
    // stream that does not exist.
    const testsupport::ProgramRun made = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f lavfi -i color=c=red:size=180x320:rate=25 "
                                L"-f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 "
                                L"-c:v libx264 -pix_fmt yuv420p -c:a aac " +
                                    testsupport::QuoteArgument(portrait));
    ASSERT_TRUE(made.started && made.exitCode == 0) << made.output;

    const std::wstring clip = folder.File(L"Video1.mkv");
    const std::wstring command = BuildVideoClipCommand(portrait, 320, 180, clip);
    const std::wstring program = L"encoder\\ffmpeg ";
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with". The substr below relies on it to cut off exactly the program name and leave the
    // arguments.
    ASSERT_EQ(command.rfind(program, 0), 0u);
    // The -nostdin is put in front because the built command has none, and without it ffmpeg may
    // read keys from the console of the test run.
    const testsupport::ProgramRun encoded =
        testsupport::RunProgram(L"encoder\\ffmpeg.exe", L"-nostdin " + command.substr(program.size()));
    ASSERT_TRUE(encoded.started && encoded.exitCode == 0) << encoded.output;
    const auto probe = testsupport::ReadProbeValues(
        testsupport::RunFfprobe(L"-v error -select_streams v:0 -show_entries stream=width,height " +
                                testsupport::QuoteArgument(clip))
            .output);
    EXPECT_EQ(probe.at("width"), "320");
    EXPECT_EQ(probe.at("height"), "180");

    // Raw rgb24 has no header and no padding, so the file is just three bytes for each pixel, row
    // after row.
    const std::wstring frame = folder.File(L"frame.rgb");
    const testsupport::ProgramRun grabbed = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -i " + testsupport::QuoteArgument(clip) +
                                    L" -frames:v 1 -f rawvideo -pix_fmt rgb24 " + testsupport::QuoteArgument(frame));
    ASSERT_TRUE(grabbed.started && grabbed.exitCode == 0) << grabbed.output;
    const std::string bytes = testsupport::ReadBytes(frame);
    // Copied to unsigned char because plain char may be signed: a red of 254 would then read as -2
    // and fail the brightness check.
    const std::vector<unsigned char> rgb(bytes.begin(), bytes.end());
    // An ASSERT, since pixel() below indexes without a range check and needs all 172,800 bytes.
    ASSERT_EQ(rgb.size(), 320u * 180u * 3u);
    // Rows of 320 pixels, top row first: pixel(160, 90) points to byte (90 * 320 + 160) * 3 =
    // 86,880, the red value, with green and blue after it.
    auto pixel = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * 320 + x) * 3]; };
    // 180 x 320 fitted into 320 x 180: about 101 wide from x = 110.
    for (int x : {10, 90, 230, 310}) {
        // The four places lie about 20 pixels or more outside the picture, clear of colour that
        // JPEG coding smears over the edge. The sum of the three channels may reach 59, as coded
        // black is not exactly 0. A stretched clip would be red here.
        const unsigned char* bar = pixel(x, 90);
        EXPECT_LT(bar[0] + bar[1] + bar[2], 60) << "black bar at x " << x;
    }
    for (int y : {5, 90, 175}) {
        // Rows 5 and 175 are close to the top and bottom edges, so they show that the clip fills
        // the whole height; the limits leave room for coding losses in pure red.
        const unsigned char* middle = pixel(160, y);
        EXPECT_GT(middle[0], 180) << "the clip at y " << y;
        EXPECT_LT(middle[1], 80);
    }
}

} // namespace
