// Production runs of storyboards as new users make them: a clip filmed without sound, music files
// of several rates with a wrong file among them, a failure in the middle. Checked by what the
// result plays like (ffprobe and ffmpeg's detectors on the host) and by what the run left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/Path.h"
#include "common/StringConv.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace production_test;

namespace {

constexpr int kSoundWidth = 480;
constexpr int kSoundHeight = 270;
constexpr double kFrame = 1001.0 / 30000.0; // one frame at 29.97 frames/s

class ProductionSound : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testsupport::ScratchFolder>(L"sound clips");
        const std::wstring& f = s_folder->Path();
        s_ready = testsupport::FirstFailure({
            [] { return testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"); },
            [] { return testsupport::ProgramFilePresent(L"encoder\\sox.exe"); },
            [&] {
                return MakeMedia(L"-f lavfi -i color=c=black:s=320x240:r=25:d=2 -c:v libx264 -preset ultrafast "
                                 L"-pix_fmt yuv420p",
                                 f + L"dark silent.mp4");
            },
            [&] {
                return MakeMedia(L"-f lavfi -i color=c=white:s=320x240:r=25:d=2 -f lavfi -i "
                                 L"sine=frequency=1000:duration=2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                                 L"-c:a aac -shortest",
                                 f + L"bright tone.mp4");
            },
            [&] { return MakeMedia(L"-f lavfi -i color=c=green:s=400x300 -frames:v 1", f + L"picture.jpg"); },
            [&] {
                return MakeMedia(L"-f lavfi -i sine=frequency=220:duration=3:sample_rate=22050 -ac 1 -c:a libmp3lame",
                                 f + L"low.mp3");
            },
            [&] {
                return MakeMedia(L"-f lavfi -i sine=frequency=660:duration=2:sample_rate=48000 -ac 2", f + L"high.wav");
            },
            [&] { return MakeMedia(L"-f lavfi -i color=c=0x101010:s=64x36 -frames:v 1", f + L"dark.jpg"); },
            [&] {
                return MakeMedia(L"-f lavfi -i sine=frequency=220:duration=3 -af volume=0.05 -ac 2 -c:a libmp3lame",
                                 f + L"quiet.mp3");
            },
            [&] { return MakeMedia(L"-f lavfi -i sine=frequency=440:duration=2 -c:a aac", f + L"voice memo.mp4"); },
            // An MPEG program stream with MPEG-2 video and MP2 sound, named as a bare video stream.
            [&] {
                return MakeMedia(L"-f lavfi -i color=c=white:s=320x240:r=25:d=2 -f lavfi -i "
                                 L"sine=frequency=1000:duration=2 -c:v mpeg2video -c:a mp2 -f vob",
                                 f + L"camcorder.m2v");
            },
            [&] {
                return testing::AssertionResult(testsupport::WriteBytes(f + L"not music.mp3", std::string(3000, 'z')))
                       << "not music.mp3 could not be written";
            },
        });
    }
    static void TearDownTestSuite() { s_folder.reset(); }
    void SetUp() override { ASSERT_TRUE(s_ready) << "the test media could not be made with the encoder"; }

    static std::wstring Media(const wchar_t* name) { return s_folder->File(name); }

    static std::unique_ptr<testsupport::ScratchFolder> s_folder;
    static testing::AssertionResult s_ready;
};

std::unique_ptr<testsupport::ScratchFolder> ProductionSound::s_folder;
testing::AssertionResult ProductionSound::s_ready = testing::AssertionFailure() << "not set up";

double Number(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? -1.0 : std::atof(found->second.c_str());
}

// Where a stream of the result ends: its start plus its duration, as ffprobe reads them.
double StreamEnd(const std::wstring& path, const char* selector)
{
    const testsupport::ProgramRun run =
        testsupport::RunFfprobe(L"-v error -select_streams " + nsWin::Utf8ToWide(selector) +
                                L" -show_entries stream=start_time,duration -of default=noprint_wrappers=1 " +
                                testsupport::QuoteArgument(path));
    std::map<std::string, std::string> values;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    const double start = Number(values, "start_time");
    const double duration = Number(values, "duration");
    return duration < 0 ? -1.0 : (start > 0 ? start : 0.0) + duration;
}

// The first time after `key` that an ffmpeg detector printed (black_end:, silence_end:); -1 if none.
double DetectedTime(const std::string& output, const std::string& key)
{
    const size_t at = output.find(key);
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + key.size());
}

TEST_F(ProductionSound, SilentClipWithMusicHasSoundToTheLastFrame)
{
    // A clip filmed without sound, a 1.92 s transition and a picture: 5.92 s, not whole seconds,
    // under music that has to be repeated.
    const std::wstring output = Media(L"silent with music.mp4");
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypeVideo, Media(L"dark silent.mp4"), 0, 1),
                 Slide(SlideTypePicture, Media(L"picture.jpg"), 2000, 0)},
                Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, output), {Media(L"low.mp3")}, sink);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    EXPECT_EQ(ProbeStream(output, "a:0").at("codec_name"), "aac");
    const double videoEnd = StreamEnd(output, "v:0");
    const double audioEnd = StreamEnd(output, "a:0");
    EXPECT_NEAR(videoEnd, 5.92, 0.1);
    EXPECT_NEAR(audioEnd, videoEnd, kFrame) << "the sound and the picture end apart";
    EXPECT_TRUE(FolderIsEmpty(TempRunFolder())) << "the run left its files behind";
}

TEST_F(ProductionSound, ShortMusicIsHeardToTheLastPicture)
{
    // 6.9 s of pictures and a transition under 2 s of music: the music, made ready while the
    // clips are, is repeated to the end, with no silence anywhere.
    const std::wstring output = Media(L"short music.mp4");
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, Media(L"dark.jpg"), 3000, 10),
                 Slide(SlideTypePicture, Media(L"picture.jpg"), 2000, 0)},
                Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, output), {Media(L"high.wav")}, sink);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    const double videoEnd = StreamEnd(output, "v:0");
    EXPECT_NEAR(videoEnd, 6.92, 0.1);
    EXPECT_NEAR(StreamEnd(output, "a:0"), videoEnd, kFrame);
    const testsupport::ProgramRun detect = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -hide_banner -i " + testsupport::QuoteArgument(output) +
                                    L" -af silencedetect=n=-40dB:d=0.1 -f null -");
    ASSERT_TRUE(detect.started);
    EXPECT_EQ(detect.output.find("silence_start:"), std::string::npos) << detect.output;
}

TEST_F(ProductionSound, OnlyASilentClipWithMusic)
{
    const std::wstring output = Media(L"only silent.mp4");
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypeVideo, Media(L"dark silent.mp4"), 0, 0)},
                Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, output), {Media(L"high.wav")}, sink);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    EXPECT_EQ(ProbeStream(output, "a:0").at("codec_name"), "aac");
    EXPECT_NEAR(StreamEnd(output, "a:0"), StreamEnd(output, "v:0"), kFrame);
}

// The bright clip's tone and its picture start together, 2 s in; nothing may pull the tone forward.
// Whether a clip has sound is what the encoder reads from it, not what its name suggests: the
// program stream named as a bare video keeps its tone (a silent track in its place would be
// silence throughout).
class ProductionToneAfterSilence : public ProductionSound, public testing::WithParamInterface<const wchar_t*> {};

TEST_P(ProductionToneAfterSilence, SoundAfterASilentClipStaysWithItsPicture)
{
    const std::wstring output = Media(L"tone after silence.mp4");
    RecordingSink sink;
    const RunOutcome outcome = Produce(
        {Slide(SlideTypeVideo, Media(L"dark silent.mp4"), 0, 0), Slide(SlideTypeVideo, Media(GetParam()), 0, 0)},
        Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, output), {}, sink);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    const testsupport::ProgramRun detect = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -hide_banner -i " + testsupport::QuoteArgument(output) +
                                    L" -vf blackdetect=d=0.2:pix_th=0.2 -af silencedetect=n=-40dB:d=0.2 -f null -");
    ASSERT_TRUE(detect.started);
    const double pictureChange = DetectedTime(detect.output, "black_end:");
    const double toneStart = DetectedTime(detect.output, "silence_end:");
    ASSERT_GT(pictureChange, 1.5) << detect.output;
    ASSERT_GT(toneStart, 0.0) << "no tone after the silence, or none before it: " << detect.output;
    EXPECT_NEAR(toneStart, pictureChange, kFrame);
}

INSTANTIATE_TEST_SUITE_P(Clips, ProductionToneAfterSilence, testing::Values(L"bright tone.mp4", L"camcorder.m2v"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             return std::string(info.index == 0 ? "Mp4" : "ProgramStreamNamedM2v");
                         });

// A clip with a tone from its first frame, after `before` dark clips (pictures of a second, some
// with a transition to the next): the tone is heard with the clip's first picture, however many
// clips come before it. The clips are made at two frame rates (pictures 29.97, transition frames
// 25); the result has the one the output settings ask for.
struct SStepCase {
    const char* name;
    int before;
    bool music;
};

class ProductionInStep : public ProductionSound, public testing::WithParamInterface<SStepCase> {};

TEST_P(ProductionInStep, ToneStartsWithItsClipsFirstFrame)
{
    const SStepCase& c = GetParam();
    const int withTransition = (c.before - 1) / 2;
    std::vector<SC_Slide_Item> slides;
    for (int i = 0; i < withTransition; ++i)
        slides.push_back(Slide(SlideTypePicture, Media(L"dark.jpg"), 1000, 1 + i % 20));
    for (int i = 2 * withTransition; i < c.before; ++i)
        slides.push_back(Slide(SlideTypePicture, Media(L"dark.jpg"), 1000, 0));
    slides.push_back(Slide(SlideTypeVideo, Media(L"bright tone.mp4"), 0, 0));
    const std::wstring output = Media(L"in step.mp4");
    DeleteFileW(output.c_str());
    RecordingSink sink;
    std::vector<std::wstring> music;
    if (c.music)
        music.push_back(Media(L"quiet.mp3"));
    const RunOutcome outcome = Produce(slides, Codec(L"h264", L"aac", L"mp4", 64, 36, output), music, sink);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);

    // Heard: the samples are played one after the other from the sound's start, whatever their timestamps say.
    const testsupport::ProgramRun detect = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -hide_banner -i " + testsupport::QuoteArgument(output) +
                                    L" -vf blackdetect=d=0.2:pix_th=0.2 -af "
                                    L"asetpts=N/SR/TB+STARTPTS,silencedetect=n=-40dB:d=0.2 -f null -");
    ASSERT_TRUE(detect.started);
    const double pictureChange = DetectedTime(detect.output, "black_end:");
    const double toneStart = DetectedTime(detect.output, "silence_end:");
    ASSERT_GT(pictureChange, 0.5) << detect.output;
    ASSERT_GT(toneStart, 0.0) << detect.output;
    EXPECT_NEAR(toneStart, pictureChange, kFrame);

    EXPECT_NEAR(ProbeFrameRate(output), 29.97, 0.01) << "the frame rate the output settings ask for";
}

INSTANTIATE_TEST_SUITE_P(Table, ProductionInStep,
                         testing::Values(SStepCase{"AfterOne", 1, false}, SStepCase{"AfterSix", 6, false},
                                         SStepCase{"AfterThirty", 30, false}, SStepCase{"AfterOneWithMusic", 1, true},
                                         SStepCase{"AfterSixWithMusic", 6, true},
                                         SStepCase{"AfterThirtyWithMusic", 30, true}),
                         [](const testing::TestParamInfo<SStepCase>& info) { return std::string(info.param.name); });

TEST_F(ProductionSound, ClipWithoutPictureFailsAtOnceWithItsName)
{
    // A voice memo saved as .mp4: sound only. Its clip cannot be made, and the run says so.
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, Media(L"picture.jpg"), 1000, 0),
                 Slide(SlideTypeVideo, Media(L"voice memo.mp4"), 0, 0)},
                Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, Media(L"memo.mp4")), {}, sink, 90000);
    ASSERT_TRUE(outcome.ended) << "the run did not end";
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_NE(outcome.code, 0);
    EXPECT_NE(outcome.text.find(Media(L"voice memo.mp4")), std::wstring::npos) << nsWin::WideToUtf8(outcome.text);
}

struct SMusicCase {
    const char* name;
    std::vector<const wchar_t*> music;
    const wchar_t* named; // the file the error text names, or null for success
};

class ProductionMusic : public ProductionSound, public testing::WithParamInterface<SMusicCase> {};

TEST_P(ProductionMusic, EveryFileIsConvertedAndChecked)
{
    const SMusicCase& c = GetParam();
    std::vector<std::wstring> music;
    for (const wchar_t* name : c.music)
        music.push_back(Media(name));
    const std::wstring output = Media(L"music.mp4");
    DeleteFileW(output.c_str());
    RecordingSink sink;
    const RunOutcome outcome =
        Produce({Slide(SlideTypePicture, Media(L"picture.jpg"), 3000, 0)},
                Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, output), music, sink, 240000);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    if (!c.named) {
        EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
        EXPECT_NEAR(StreamEnd(output, "a:0"), StreamEnd(output, "v:0"), kFrame);
        return;
    }
    EXPECT_NE(outcome.code, 0);
    EXPECT_EQ(outcome.text.rfind(L"Error Audio file: " + Media(c.named), 0), 0u) << nsWin::WideToUtf8(outcome.text);
    EXPECT_FALSE(testsupport::FileExists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProductionMusic,
    testing::Values(SMusicCase{"SeveralRates", {L"low.mp3", L"high.wav", L"low.mp3"}, nullptr},
                    SMusicCase{"WrongFileFirst", {L"not music.mp3", L"low.mp3", L"high.wav"}, L"not music.mp3"},
                    SMusicCase{"WrongFileAmongOthers", {L"low.mp3", L"not music.mp3", L"high.wav"}, L"not music.mp3"}),
    [](const testing::TestParamInfo<SMusicCase>& info) { return std::string(info.param.name); });

// One bridge's lines of the bridges' log: its command line, and when it ended by itself (one
// ended from outside writes no end).
struct SBridgeRun {
    std::string pid;
    std::string command;
    long long exitMs = 0; // 0: no end written
};

// The bridges' runs in the order they started; the log stamps its lines "seconds.ms pid=N ...".
std::vector<SBridgeRun> ReadBridgeRuns(const std::string& log)
{
    std::vector<SBridgeRun> runs;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t dot = line.find('.');
        const size_t pidAt = line.find(" pid=");
        if (dot == std::string::npos || pidAt == std::string::npos || pidAt < dot)
            continue;
        const long long ms =
            std::atoll(line.substr(0, dot).c_str()) * 1000 + std::atoll(line.substr(dot + 1, 3).c_str());
        const size_t pidEnd = line.find(' ', pidAt + 5);
        const std::string pid = line.substr(pidAt + 5, pidEnd - pidAt - 5);
        const size_t startAt = line.find(" start ");
        if (startAt != std::string::npos) {
            runs.push_back(SBridgeRun{pid, line.substr(startAt + 7), 0});
            continue;
        }
        for (SBridgeRun& run : runs)
            if (run.pid == pid && line.find(" exit=") != std::string::npos)
                run.exitMs = ms;
    }
    return runs;
}

TEST_F(ProductionSound, FailureStartsNothingMoreAndCleansUp)
{
    // The first picture is missing; the title, the other pictures, the transitions and three music
    // files would each be made into clips or sound. The music is converted beside the clips from
    // the run's start, so its first conversion may be under way when the missing picture is found:
    // that one is ended, and nothing starts once the run is stopping.
    auto title = MakeTitle(kSoundWidth, kSoundHeight, 4000);
    SC_Slide_Item titleSlide = Slide(SlideTypeTitle, L"", 0, 3);
    titleSlide.titleProfile = title.get();
    std::vector<SC_Slide_Item> slides = {titleSlide, Slide(SlideTypePicture, Media(L"missing.jpg"), 2000, 5)};
    for (int i = 0; i < 4; ++i)
        slides.push_back(Slide(SlideTypePicture, Media(L"picture.jpg"), 2000, 1 + i));
    const std::wstring log = Media(L"bridges.log");
    DeleteFileW(log.c_str());
    // The bridges write the log as host programs do: they are told its host path.
    const std::wstring hostLog = testsupport::HostPathOf(log);
    ASSERT_FALSE(hostLog.empty()) << "no host path for " << nsWin::WideToUtf8(log);
    SetEnvironmentVariableW(L"VOSTREL_BRIDGE_LOG", hostLog.c_str());
    RecordingSink sink;
    const RunOutcome outcome =
        Produce(slides, Codec(L"h264", L"aac", L"mp4", kSoundWidth, kSoundHeight, Media(L"stopped.mp4")),
                {Media(L"low.mp3"), Media(L"high.wav"), Media(L"low.mp3")}, sink, 120000);
    SetEnvironmentVariableW(L"VOSTREL_BRIDGE_LOG", nullptr);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_NE(outcome.code, 0);
    EXPECT_NE(outcome.text.find(Media(L"missing.jpg")), std::wstring::npos) << nsWin::WideToUtf8(outcome.text);

    const std::string started = testsupport::ReadBytes(log);
    ASSERT_NE(0, outcome.stoppingSeenMs) << "the run was never seen stopping";
    const std::vector<SBridgeRun> runs = ReadBridgeRuns(started);
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& command = runs[i].command;
        // Only the music's own steps, in their order: the join and the final encode come after
        // every clip, which a failed run never reaches.
        const bool conversion = command.find("\\MrvTmp\\Unify" + std::to_string(i) + ".wav") != std::string::npos;
        const bool musicJoin = i == 3 && command.find("\\MrvTmp\\MultiBGM.wav") != std::string::npos;
        EXPECT_TRUE(conversion || musicJoin) << "started out of the music's order or after the clips:\n" << started;
        if (i == 0)
            continue;
        // The next step starts once the one before has ended: when that was after the failure was
        // found, or it was ended by the stop, nothing may follow.
        const SBridgeRun& before = runs[i - 1];
        EXPECT_TRUE(before.exitMs != 0 && before.exitMs < outcome.stoppingSeenMs)
            << "started after the run was stopping (seen at " << outcome.stoppingSeenMs << "):\n"
            << started;
    }
    // An ended bridge takes its host program with it; the kernel may need a moment to finish that.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::string token = nsWin::WideToUtf8(nsWin::FileNameOf(std::wstring(temp).substr(0, wcslen(temp) - 1)));
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            return testsupport::HostProcessIds("ffmpeg", token).empty() &&
                   testsupport::HostProcessIds("sox", token).empty();
        },
        testsupport::kPatientWaitMs, 200))
        << "a host encoder of the stopped run is still running";
    EXPECT_TRUE(FolderIsEmpty(TempRunFolder())) << "the run left its files behind";
}

} // namespace
