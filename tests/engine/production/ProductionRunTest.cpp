// Whole production runs through the real encoders, checked with ffprobe as a user would check them.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Path.h"
#include "common/StringConv.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "common/Helpers.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace production_test;

namespace {

// Renders storyboards to finished files with Produce and judges each run by its outcome, by
// ffprobe's values and by decoded pixels. The fixture makes the source media once for a suite and
// keeps the result in s_ready, which SetUp checks before a test body runs. Tests then build slides
// on paths from Media, run them with a RecordingSink and compare what the sink and the output file
// show. Outputs go into the same scratch folder as the sources, so a new test needs a file name of
// its own.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Holds the folder and its media in statics, so the encoder makes them once and not for each test.
// A suite derived from this one runs the same set-up again, after the earlier suite's tear-down
// has released the folder.
class ProductionRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The accented letter, the spaces and the percent sign end up in the paths given to the
        // encoders, so a quoting, encoding or pattern mistake in a command makes these runs fail.
        s_folder = std::make_unique<testsupport::ScratchFolder>(L"M\u00e9dia 100% clips");
        const std::wstring& f = s_folder->Path();
        // Kept rather than asserted here, so that SetUp can report it for each test.
        s_ready = testsupport::FirstFailure({
            [] { return testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"); },
            [] { return testsupport::ProgramFilePresent(L"encoder\\sox.exe"); },
            [&] { return MakeMedia(L"-f lavfi -i color=c=red:s=800x450 -frames:v 1", f + L"wide picture.jpg"); },
            [&] { return MakeMedia(L"-f lavfi -i color=c=yellow:s=400x400 -frames:v 1", f + L"square.jpg"); },
            [&] { return MakeMedia(L"-f lavfi -i color=c=green:s=300x500 -frames:v 1", f + L"portrait.jpg"); },
            [&] {
                return MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                                 L"sine=frequency=440:duration=2 -c:v libx264 -preset ultrafast -c:a aac -shortest",
                                 f + L"with sound.mp4");
            },
            [&] {
                // No audio stream at all, unlike the clip above: the production has to give this
                // stretch of the video sound from elsewhere or silence.
                return MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -preset ultrafast",
                                 f + L"silent.mp4");
            },
            [&] {
                // Mono at 22050 Hz on purpose: the storyboard test expects 44100 Hz stereo, so
                // this music must be resampled and spread to two channels.
                return MakeMedia(L"-f lavfi -i sine=frequency=220:duration=3:sample_rate=22050 -ac 1 -c:a libmp3lame",
                                 f + L"music.mp3");
            },
            [&] {
                // 4096 letters are no media container, whatever the extension says. The bad-input
                // table uses this file both as a clip and as music.
                return testing::AssertionResult(testsupport::WriteBytes(f + L"broken.mp4", std::string(4096, 'x')))
                       << "broken.mp4 could not be written";
            },
        });
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    // A fatal failure in SetUp makes the framework skip the test body, so no production starts on
    // media that are not there.
    void SetUp() override { ASSERT_TRUE(s_ready) << "the test media could not be made with the encoder"; }

    // Gives a path, whether or not the file exists: outputs and the missing picture of the
    // bad-input table are named this way too.
    static std::wstring Media(const wchar_t* name) { return s_folder->File(name); }

    static std::unique_ptr<testsupport::ScratchFolder> s_folder;
    static testing::AssertionResult s_ready;
};

std::unique_ptr<testsupport::ScratchFolder> ProductionRun::s_folder;
// Starts as a failure, so a test can pass SetUp only after SetUpTestSuite has stored a success.
testing::AssertionResult ProductionRun::s_ready = testing::AssertionFailure() << "not set up";

// Equal neighbours are allowed: 3, 3, 100 passes, while 3, 2, 100 fails at report 1. The empty
// check must come first because back() needs an element. A fatal failure here leaves only this
// helper, and the calling test goes on.
void ExpectRisingTo100(const std::vector<int>& shown)
{
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    for (size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "progress went back at report " << i;
}

TEST_F(ProductionRun, StoryboardBecomesOneVideo)
{
    auto title = MakeTitle(kWidth, kHeight, 4000);
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 10);
    // The slide only borrows the profile. `title` keeps ownership and must live until Produce has
    // returned, also for the copy of the slide in the vector.
    titleSlide.titleProfile = title.get();
    const std::vector<SC_Slide_Item> slides = {
        titleSlide,
        Slide(SlideTypePicture, Media(L"wide picture.jpg"), 2000, 4),
        Slide(SlideTypePicture, Media(L"square.jpg"), 2000, 1),
        Slide(SlideTypePicture, Media(L"portrait.jpg"), 2000, 17),
        Slide(SlideTypeVideo, Media(L"with sound.mp4"), 0, 13),
        Slide(SlideTypeVideo, Media(L"silent.mp4"), 0, 0),
    };
    const std::wstring output = Media(L"r\u00e9sultat 100%.mp4");
    RecordingSink sink;
    const RunOutcome outcome =
        Produce(slides, Codec(L"h264", L"aac", L"mp4", kWidth, kHeight, output), {Media(L"music.mp3")}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    ExpectRisingTo100(outcome.shown);

    // at() throws when ffprobe gave no such key, so a missing stream fails the test instead of
    // being compared as an empty text.
    const auto video = ProbeStream(output, "v:0");
    EXPECT_EQ(video.at("codec_name"), "h264");
    EXPECT_EQ(video.at("width"), "640");
    EXPECT_EQ(video.at("height"), "360");
    const auto audio = ProbeStream(output, "a:0");
    EXPECT_EQ(audio.at("codec_name"), "aac");
    EXPECT_EQ(audio.at("sample_rate"), "44100");
    EXPECT_EQ(audio.at("channels"), "2");
    // Title 4 s, three pictures and five transitions of 2 s each, two videos of 2 s.
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(output), 24.0, 0.3);

    // The square picture's slide (10 s to 12 s) shows black bars beside the fitted picture.
    std::vector<DWORD> pixels;
    // Must be fatal: the lookups below index into the pixels and would read outside an empty
    // vector.
    ASSERT_TRUE(ReadVideoFramePixels(output, 11.0, kWidth, kHeight, &pixels));
    // The 400 x 400 picture becomes 360 x 360 in the 640 x 360 frame, about x 140 to 500. The
    // probes are then at 120 and 520 in the bars, and at 160, 320 and 480 in the picture.
    const RECT fitted = FitPictureToFrame(RECT{0, 0, kWidth, kHeight}, RECT{0, 0, 400, 400});
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // The limits are wide because lossy encoding and the colour conversion move the values a
    // little from pure black and yellow.
    auto isDark = [](DWORD c) { return ((c >> 16) & 0xFF) < 40 && ((c >> 8) & 0xFF) < 40 && (c & 0xFF) < 40; };
    auto isYellow = [](DWORD c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 80; };
    EXPECT_TRUE(isDark(at(fitted.left - 20, kHeight / 2)));
    EXPECT_TRUE(isDark(at(fitted.right + 20, kHeight / 2)));
    EXPECT_TRUE(isYellow(at((fitted.left + fitted.right) / 2, kHeight / 2)));
    EXPECT_TRUE(isYellow(at(fitted.left + 20, kHeight / 2)));
    EXPECT_TRUE(isYellow(at(fitted.right - 20, kHeight / 2)));
}

// A frame grab that takes its time: the clips start before it is done, so a transition must wait
// for the frames grabbed from its video rather than take the fallback picture.
class CSlowFrameCapture : public CFrameCapture {
public:
    using CFrameCapture::CFrameCapture;
    HRESULT STDMETHODCALLTYPE CaptureFrame(const wchar_t* videoPath, const wchar_t* jpegPath, float timeMs,
                                           SThumbnailInfo* info) override
    {
        // Delays the JPEG by at least 1.5 s after the request. The real grab then runs unchanged,
        // so only the timing differs from a normal production.
        Sleep(1500);
        return CFrameCapture::CaptureFrame(videoPath, jpegPath, timeMs, info);
    }
};

TEST_F(ProductionRun, TransitionsBesideAVideoShowItsFramesWhileTheGrabIsSlow)
{
    // 64 x 36 has the 16:9 shape of all three sources, so no bars appear and the middle pixel
    // belongs to the picture.
    constexpr int kSmallWidth = 64;
    constexpr int kSmallHeight = 36;
    const std::wstring green = Media(L"green clip.mp4");
    const std::wstring blue = Media(L"blue.jpg");
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=green:s=320x180:r=25:d=1 -c:v libx264 -preset ultrafast", green));
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=blue:s=320x180 -frames:v 1", blue));
    // Picture 0-1 s, cross-fade to the clip 1-2.92 s, clip 2.92-3.92 s, cross-fade to blue, blue.
    const std::vector<SC_Slide_Item> slides = {
        Slide(SlideTypePicture, Media(L"wide picture.jpg"), 1000, 10),
        Slide(SlideTypeVideo, green, 0, 10),
        Slide(SlideTypePicture, blue, 1000, 0),
    };
    const std::wstring output = Media(L"slow grab.mp4");
    // Lent to Produce as a plain pointer, so it has to outlive the call.
    CSlowFrameCapture capture(GetModuleFolder() + L"encoder\\ffmpeg");
    RecordingSink sink;
    const RunOutcome outcome = Produce(slides, Codec(L"h264", L"aac", L"mp4", kSmallWidth, kSmallHeight, output), {},
                                       sink, 600000, nullptr, &capture);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    // The encoder's "green" is 0, 128, 0, hence the low limit of 90. At 2.8 s the first fade is
    // (2.8 - 1) / 1.92 = 94 % done: green about 120, red about 16. At 4.05 s the second is 7 %
    // done: green about 119, blue about 17.
    auto isGreen = [](DWORD c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) > 90 && (c & 0xFF) < 60; };
    // The end of the first transition is the clip's first frame, the start of the second its last.
    for (double seconds : {2.8, 4.05}) {
        std::vector<DWORD> pixels;
        ASSERT_TRUE(ReadVideoFramePixels(output, seconds, kSmallWidth, kSmallHeight, &pixels)) << seconds;
        const DWORD middle = pixels[static_cast<size_t>(kSmallHeight / 2) * kSmallWidth + kSmallWidth / 2];
        EXPECT_TRUE(isGreen(middle)) << seconds << " s: " << std::hex << middle;
    }
}

TEST_F(ProductionRun, OtherFormatsGoThroughTheCommandLineBuilder)
{
    // Made at 640 x 360 while the output is 480 x 270, so the title has to be scaled too.
    auto title = MakeTitle(kWidth, kHeight, 2000);
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 0);
    titleSlide.titleProfile = title.get();
    const std::vector<SC_Slide_Item> slides = {titleSlide, Slide(SlideTypePicture, Media(L"square.jpg"), 2000, 10),
                                               Slide(SlideTypeVideo, Media(L"with sound.mp4"), 0, 0)};
    const std::wstring output = Media(L"converted.avi");
    RecordingSink sink;
    const RunOutcome outcome = Produce(slides, Codec(L"mpeg4", L"mp3", L"avi", 480, 270, output), {}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    ExpectRisingTo100(outcome.shown);
    // Searched for rather than compared, because ffprobe can give several format names in one
    // comma-separated value.
    EXPECT_NE(ProbeStream(output, "format").at("format_name").find("avi"), std::string::npos);
    const auto video = ProbeStream(output, "v:0");
    EXPECT_EQ(video.at("codec_name"), "mpeg4");
    EXPECT_EQ(video.at("width"), "480");
    EXPECT_EQ(ProbeStream(output, "a:0").at("codec_name"), "mp3");
    // Title 2 s, picture 2 s, cross-fade 1.92 s and clip 2 s make 7.92 s, inside the tolerance.
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(output), 8.0, 0.3);
}

// The video bit rate chosen in the export dialog is what the built-in MP4 has over its whole
// length, for a slow rate and a fast one, with pictures that stand still in it.
TEST_F(ProductionRun, TheVideoKeepsTheChosenBitRate)
{
    // A detailed test pattern, since a flat colour would not give the encoder enough to spend 2000
    // kbit/s on.
    const std::wstring busy = Media(L"busy picture.jpg");
    const std::wstring busyClip = Media(L"busy clip.mp4");
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc2=size=800x600 -frames:v 1", busy));
    ASSERT_TRUE(
        MakeMedia(L"-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -preset ultrafast", busyClip));
    struct Case {
        const wchar_t* video;
        const wchar_t* audio;
        const wchar_t* extension;
        int kbps;
    } cases[] = {{L"h264", L"aac", L"mp4", 400}, {L"h264", L"aac", L"mp4", 2000}};
    for (const Case& c : cases) {
        // Both cases have the same extension and so the same file name; each result is measured
        // before the next run writes there.
        const std::wstring output = Media(L"rate.") + c.extension;
        SCodecInfo codec = Codec(c.video, c.audio, c.extension, 320, 180, output);
        codec.videoBitrate = c.kbps;
        RecordingSink sink;
        const RunOutcome outcome =
            Produce({Slide(SlideTypePicture, busy, 3000, 10), Slide(SlideTypeVideo, busyClip, 0, 0)}, codec, {}, sink);
        ASSERT_TRUE(outcome.ended);
        ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
        // The whole show is 3 + 1.92 + 2 = 6.92 s. A video cut short would make the rate below
        // meaningless, so it stops the test here.
        ASSERT_GT(testsupport::ProbeDurationSeconds(output), 6.0);
        // 15 % either way: 340 to 460 kbit/s for the slow case, 1700 to 2300 for the fast one.
        EXPECT_NEAR(ProbeVideoKbps(output), c.kbps, c.kbps * 0.15)
            << nsWin::WideToUtf8(c.extension) << " at " << c.kbps << " kbit/s";
    }
}

TEST_F(ProductionRun, CancelInTheMiddleLeavesNothingRunning)
{
    std::vector<SC_Slide_Item> slides;
    for (int i = 0; i < 6; ++i)
        slides.push_back(Slide(SlideTypePicture, Media(i % 2 ? L"square.jpg" : L"portrait.jpg"), 3000, 1 + i));
    slides.push_back(Slide(SlideTypeVideo, Media(L"with sound.mp4"), 0, 0));
    const std::wstring output = Media(L"cancelled.mp4");
    RecordingSink sink;
    // Low enough that most of the work is still ahead when the cancel arrives.
    sink.CancelAt(8);
    const RunOutcome outcome =
        Produce(slides, Codec(L"h264", L"aac", L"mp4", kWidth, kHeight, output), {Media(L"music.mp3")}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    // A cancel is reported once like any other end, but with E_ABORT and no text, which tells it
    // apart from a failure.
    EXPECT_EQ(outcome.code, static_cast<int>(E_ABORT));
    EXPECT_TRUE(outcome.text.empty()) << nsWin::WideToUtf8(outcome.text);
    EXPECT_FALSE(testsupport::FileExists(output));
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, which is cut off so that the last folder's name
    // is left: "C:\Work\Temp\" gives "Temp". That name is the mark by which the host processes are
    // searched for.
    const std::string token = nsWin::WideToUtf8(nsWin::FileNameOf(std::wstring(temp).substr(0, wcslen(temp) - 1)));
    // A killed bridge takes its host program with it; the kernel may need a moment to finish that.
    const bool noneLeft = testsupport::WaitUntil(
        [&] {
            return testsupport::HostProcessIds("ffmpeg", token).empty() &&
                   testsupport::HostProcessIds("sox", token).empty();
        },
        testsupport::kPatientWaitMs, 200);
    EXPECT_TRUE(noneLeft) << "a host encoder of the cancelled run is still running";
    EXPECT_TRUE(FolderIsEmpty(TempRunFolder())) << "the cancelled run left its files behind";
}

TEST_F(ProductionRun, TwoMusicFilesAreJoinedUnderTheVideo)
{
    // The joined music (3 s + 2 s) is longer than the 4 s video: it is mixed once, not repeated.
    const std::wstring second = Media(L"second music.wav");
    // Stereo at 48000 Hz against the mono 22050 Hz of the first file, so the two cannot be joined
    // without converting at least one.
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i sine=frequency=660:duration=2:sample_rate=48000 -ac 2", second));
    const std::wstring output = Media(L"two songs.mp4");
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, Media(L"portrait.jpg"), 4000, 0)},
                Codec(L"h264", L"aac", L"mp4", kWidth, kHeight, output), {Media(L"music.mp3"), second}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    EXPECT_EQ(ProbeStream(output, "a:0").at("codec_name"), "aac");
    // 4 s and not the 5 s of the joined music: the pictures set the length and the music is cut to
    // it.
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(output), 4.0, 0.3);
}

TEST_F(ProductionRun, OnlyATitle)
{
    auto title = MakeTitle(kWidth, kHeight, 4000);
    // Has a transition but no slide after it to lead to; the expected 4 s are the title's alone,
    // so the transition must add no time.
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 5);
    titleSlide.titleProfile = title.get();
    const std::wstring output = Media(L"title only.mp4");
    RecordingSink sink;
    const RunOutcome outcome = Produce({titleSlide}, Codec(L"h264", L"aac", L"mp4", kWidth, kHeight, output), {}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    EXPECT_NEAR(testsupport::ProbeDurationSeconds(output), 4.0, 0.3);
}

struct BadInputCase {
    const char* name;
    const wchar_t* badFile; // a slide with this file, or the music when `asMusic`
    bool asMusic;
    int slideType;
    const wchar_t* textStart; // the error text begins with it
};

// The parameter comes through WithParamInterface because ProductionRun already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ProductionBadInput : public ProductionRun, public testing::WithParamInterface<BadInputCase> {};

TEST_P(ProductionBadInput, FailsWithAClearTextAndOneReport)
{
    const BadInputCase& c = GetParam();
    // A good picture comes first, so the run has valid work beside the bad file and still has to
    // fail as a whole.
    std::vector<SC_Slide_Item> slides = {Slide(SlideTypePicture, Media(L"square.jpg"), 2000, 0)};
    std::vector<std::wstring> music;
    if (c.asMusic)
        music.push_back(Media(c.badFile));
    else
        slides.push_back(Slide(c.slideType, Media(c.badFile), 2000, 0));
    const std::wstring output = Media(L"bad.mp4");
    RecordingSink sink;
    // Three minutes instead of the default ten: a bad file has to end the run by itself, not leave
    // it waiting.
    const RunOutcome outcome =
        Produce(slides, Codec(L"h264", L"aac", L"mp4", kWidth, kHeight, output), music, sink, 180000);
    ASSERT_TRUE(outcome.ended) << "the run did not end";
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_NE(outcome.code, 0);
    // rfind from position 0 matches only at the very start, so this is a prefix test; the rest of
    // the text is free.
    EXPECT_EQ(outcome.text.rfind(c.textStart, 0), 0u) << nsWin::WideToUtf8(outcome.text);
    EXPECT_NE(outcome.text.find(Media(c.badFile)), std::wstring::npos); // the text names the file
    EXPECT_FALSE(testsupport::FileExists(output));
}

// broken.mp4 appears twice with different texts, because the message depends on the file's use as
// slide or music and not on its extension. The music case's slide type 0 is not read.
INSTANTIATE_TEST_SUITE_P(
    Table, ProductionBadInput,
    testing::Values(BadInputCase{"CorruptVideo", L"broken.mp4", false, SlideTypeVideo, L"Error media file: "},
                    BadInputCase{"MissingPicture", L"no such picture.jpg", false, SlideTypePicture,
                                 L"Error media file: "},
                    BadInputCase{"UnreadableMusic", L"broken.mp4", true, 0, L"Error Audio file: "}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

} // namespace
