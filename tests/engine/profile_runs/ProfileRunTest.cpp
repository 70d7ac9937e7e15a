// Every profile of the shipped collection, taken in the export dialog with its defaults, makes a
// real three-second video through the production run; ffprobe reads back the container, codecs
// and frame size the profile names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "shell/views/export/ExportCodecInfo.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/engine/profile_runs/ExportChoice.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace production_test;

namespace {

// What ffprobe calls the profile codec names.
const std::map<std::wstring, std::string> kProbedVideoCodecs = {{L"h264", "h264"},
                                                                {L"x264", "h264"},
                                                                {L"libx264", "h264"},
                                                                {L"hevc", "hevc"},
                                                                {L"mpeg4", "mpeg4"},
                                                                {L"xvid", "mpeg4"},
                                                                {L"divx", "mpeg4"},
                                                                {L"msmpeg4", "msmpeg4v3"},
                                                                {L"wmv1", "wmv1"},
                                                                {L"wmv2", "wmv2"},
                                                                {L"mpeg1video", "mpeg1video"},
                                                                {L"mpeg2video", "mpeg2video"},
                                                                {L"flv", "flv1"},
                                                                {L"h263", "h263"},
                                                                {L"vp8", "vp8"},
                                                                {L"vp9", "vp9"},
                                                                {L"theora", "theora"},
                                                                {L"mjpeg", "mjpeg"}};
const std::map<std::wstring, std::string> kProbedAudioCodecs = {{L"aac", "aac"},          {L"mp3", "mp3"},
                                                                {L"libmp3lame", "mp3"},   {L"mp2", "mp2"},
                                                                {L"ac3", "ac3"},          {L"wmav1", "wmav1"},
                                                                {L"wmav2", "wmav2"},      {L"vorbis", "vorbis"},
                                                                {L"libvorbis", "vorbis"}, {L"opus", "opus"},
                                                                {L"libopus", "opus"},     {L"amr_nb", "amr_nb"},
                                                                {L"amrnb", "amr_nb"},     {L"pcm_s16le", "pcm_s16le"},
                                                                {L"flac", "flac"}};

// How a file of each extension is recognised: one of ffprobe's format names, and for the files
// that share a reader, the ISO brand (mp4, mov, 3gp) or the EBML document type (mkv, webm).
struct SContainer {
    const wchar_t* extension;
    const char* formatName;
    const char* brandPrefix;
    const char* docType;
};
constexpr SContainer kContainers[] = {{L"mp4", "mp4", "isom", nullptr},
                                      {L"m4v", "mp4", nullptr, nullptr},
                                      {L"mov", "mov", "qt", nullptr},
                                      {L"3gp", "3gp", "3gp", nullptr},
                                      {L"3g2", "3g2", "3g2", nullptr},
                                      {L"avi", "avi", nullptr, nullptr},
                                      {L"wmv", "asf", nullptr, nullptr},
                                      {L"asf", "asf", nullptr, nullptr},
                                      {L"mkv", "matroska", nullptr, "matroska"},
                                      {L"webm", "webm", nullptr, "webm"},
                                      {L"flv", "flv", nullptr, nullptr},
                                      {L"mpg", "mpeg", nullptr, nullptr},
                                      {L"mpeg", "mpeg", nullptr, nullptr},
                                      {L"vob", "mpeg", nullptr, nullptr},
                                      {L"ts", "mpegts", nullptr, nullptr},
                                      {L"m2ts", "mpegts", nullptr, nullptr},
                                      {L"ogv", "ogg", nullptr, nullptr}};

const SContainer* FindContainer(const std::wstring& extension)
{
    for (const SContainer& container : kContainers)
        if (extension == container.extension)
            return &container;
    return nullptr;
}

struct SProbedFormat {
    std::vector<std::string> names; // ffprobe's format_name, split at the commas
    std::string brand;              // the major_brand tag, when the file has one
};

SProbedFormat ProbeFormat(const std::wstring& path)
{
    const testsupport::ProgramRun run = testsupport::RunFfprobe(
        L"-v error -show_entries format=format_name:format_tags=major_brand -of default=noprint_wrappers=1 " +
        testsupport::QuoteArgument(path));
    SProbedFormat format;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("format_name=", 0) == 0) {
            std::istringstream names(line.substr(12));
            for (std::string name; std::getline(names, name, ',');)
                format.names.push_back(name);
        } else if (line.rfind("TAG:major_brand=", 0) == 0) {
            format.brand = line.substr(16);
        }
    }
    return format;
}

// The DocType of an EBML file's header (element 0x4282), empty when there is none.
std::string EbmlDocType(const std::wstring& path)
{
    const std::string head = testsupport::ReadBytes(path).substr(0, 64);
    const size_t at = head.find("\x42\x82");
    if (at == std::string::npos || at + 3 > head.size())
        return std::string();
    const unsigned size = static_cast<unsigned char>(head[at + 2]);
    if (!(size & 0x80))
        return std::string(); // longer size fields are not used for the document type
    return head.substr(at + 3, size & 0x7F);
}

std::string ValueOf(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// "16:9" from ffprobe's "16:9"; 0 when it says none.
double Ratio(const std::string& text)
{
    double a = 0.0, b = 0.0;
    return std::sscanf(text.c_str(), "%lf:%lf", &a, &b) == 2 && a > 0.0 && b > 0.0 ? a / b : 0.0;
}

// How a player shows the video of a w x h output: its pixel format and range, for H.264 the
// matrix of its size, the display aspect of the show (16:9 or 4:3 for DVD sizes, the frame's
// own otherwise), and the slide's circle round at that aspect.
void ExpectPlayersShowIt(const std::wstring& video, int width, int height,
                         const std::map<std::string, std::string>& stream)
{
    EXPECT_EQ("yuv420p", ValueOf(stream, "pix_fmt"));
    EXPECT_NE("pc", ValueOf(stream, "color_range"));
    if (ValueOf(stream, "codec_name") == "h264") {
        EXPECT_EQ("tv", ValueOf(stream, "color_range"));
        const bool hd = width >= 1280 || height > 576;
        const std::string sd = height % 288 == 0 || height == 144 ? "bt470bg" : "smpte170m";
        EXPECT_EQ(hd ? "bt709" : sd, ValueOf(stream, "color_space"));
    }
    const bool dvd = (width == 720 || width == 352) && (height == 576 || height == 480);
    const double display = dvd ? (width == 720 ? 16.0 / 9.0 : 4.0 / 3.0) : static_cast<double>(width) / height;
    const double sampleAspect = Ratio(ValueOf(stream, "sample_aspect_ratio"));
    const double pixel = sampleAspect > 0.0 ? sampleAspect : 1.0;
    EXPECT_NEAR(display, width * pixel / height, 0.01) << "sample aspect " << ValueOf(stream, "sample_aspect_ratio");

    std::vector<DWORD> pixels;
    ASSERT_TRUE(ReadVideoFramePixels(video, 1.5, width, height, &pixels));
    const auto bright = [&](int x, int y) { return ((pixels[static_cast<size_t>(y) * width + x] >> 8) & 0xFF) > 128; };
    int across = 0, down = 0;
    for (int x = 0; x < width; ++x)
        across += bright(x, height / 2) ? 1 : 0;
    for (int y = 0; y < height; ++y)
        down += bright(width / 2, y) ? 1 : 0;
    ASSERT_GT(down, height / 3) << "no circle in the frame";
    EXPECT_NEAR(1.0, across * pixel / down, 0.03) << across << " pixels across, " << down << " down";
}

class ProfileRun : public testing::TestWithParam<uint32_t> {
protected:
    static void SetUpTestSuite()
    {
        // The program starts GDI+ before any production; the picture and transition frames need it.
        s_gdiplus = std::make_unique<nsWin::CGdiplusSession>();
        s_media = std::make_unique<testsupport::ScratchFolder>(L"profile run media");
        s_ready = testsupport::FirstFailure({
            [] { return testing::AssertionResult(s_gdiplus->IsStarted()) << "GDI+ did not start"; },
            [] { return testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"); },
            [] { return MakeMedia(L"-f lavfi -i testsrc=size=800x600 -frames:v 1", s_media->File(L"slide.jpg")); },
            // A white circle on black: round on the screen only when the video's pixel shape is right.
            [] {
                return MakeMedia(L"-f lavfi -i color=c=black:s=800x600 -vf "
                                 L"\"geq=lum='if(lt(hypot(X-400,Y-300),200),255,0)':cb=128:cr=128\" -frames:v 1",
                                 s_media->File(L"circle.png"));
            },
            // Music that sounds throughout: quiet sound costs encoders that aim at a rate less.
            [] {
                return MakeMedia(L"-f lavfi -i sine=frequency=440:duration=4:sample_rate=44100 -ac 2 -c:a libmp3lame",
                                 s_media->File(L"tone.mp3"));
            },
        });
    }
    static void TearDownTestSuite()
    {
        s_media.reset();
        s_gdiplus.reset();
    }

    // The parameter's profile of the shipped store, once the media are there.
    void FindProfile(const CConvertProfile** profile) const
    {
        std::string problem;
        const CConvertProfileStore* store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        *profile = store->FindProfile(GetParam());
        ASSERT_NE(nullptr, *profile);
        ASSERT_TRUE(s_ready) << "the slide picture could not be made with the encoder";
    }

    static std::unique_ptr<nsWin::CGdiplusSession> s_gdiplus;
    static std::unique_ptr<testsupport::ScratchFolder> s_media;
    static testing::AssertionResult s_ready;
};

std::unique_ptr<nsWin::CGdiplusSession> ProfileRun::s_gdiplus;
std::unique_ptr<testsupport::ScratchFolder> ProfileRun::s_media;
testing::AssertionResult ProfileRun::s_ready = testing::AssertionFailure() << "not set up";

TEST_P(ProfileRun, MakesTheContainerCodecsAndFrameSizeTheProfileNames)
{
    const CConvertProfile* profile = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindProfile(&profile));

    const testsupport::ScratchFolder output(L"profile " + std::to_wstring(GetParam()));
    const SCodecInfo codec = profile_runs::ExportCodecInfo(*profile, output.Path(), L"My Video", QualityCommon);
    ASSERT_GT(codec.width, 0) << "the default frame size is not one of the profile's sizes";
    ASSERT_GT(codec.height, 0);

    RecordingSink sink;
    const RunOutcome outcome = Produce({Slide(SlideTypePicture, s_media->File(L"circle.png"), 3000, 0)}, codec,
                                       {s_media->File(L"tone.mp3")}, sink, 300000);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(1, outcome.finishes);
    ASSERT_EQ(0, outcome.code) << nsWin::WideToUtf8(outcome.text);

    // The file the export dialog named: the profile's format is the extension.
    const std::wstring video = codec.outputPath;
    ASSERT_TRUE(testsupport::FileExists(video)) << nsWin::WideToUtf8(video) << " was not written";

    const SContainer* container = FindContainer(profile->GetFormat());
    ASSERT_NE(nullptr, container) << nsWin::WideToUtf8(profile->GetFormat());
    const SProbedFormat format = ProbeFormat(video);
    EXPECT_NE(format.names.end(), std::find(format.names.begin(), format.names.end(), container->formatName))
        << "expected " << container->formatName;
    if (container->brandPrefix) {
        EXPECT_EQ(0u, format.brand.rfind(container->brandPrefix, 0)) << "major brand " << format.brand;
    }
    if (container->docType) {
        EXPECT_EQ(container->docType, EbmlDocType(video));
    }

    const auto videoStream = ProbeStream(video, "v:0");
    ASSERT_EQ(1u, kProbedVideoCodecs.count(profile->GetVideoCodec()));
    EXPECT_EQ(kProbedVideoCodecs.at(profile->GetVideoCodec()), ValueOf(videoStream, "codec_name"));
    EXPECT_EQ(std::to_string(codec.width), ValueOf(videoStream, "width"));
    EXPECT_EQ(std::to_string(codec.height), ValueOf(videoStream, "height"));
    EXPECT_NEAR(codec.frameRate, ProbeFrameRate(video), 0.01) << "the profile's frame rate";
    const auto audioStream = ProbeStream(video, "a:0");
    ASSERT_EQ(1u, kProbedAudioCodecs.count(profile->GetAudioCodec()));
    EXPECT_EQ(kProbedAudioCodecs.at(profile->GetAudioCodec()), ValueOf(audioStream, "codec_name"));
    EXPECT_NEAR(3.0, testsupport::ProbeDurationSeconds(video), 0.3);

    // The sound the export chose.
    EXPECT_EQ(std::to_string(codec.sampleRate), ValueOf(audioStream, "sample_rate"));
    EXPECT_EQ(std::to_string(codec.channels), ValueOf(audioStream, "channels"));
    const double audioKbps = ProbeStreamKbps(video, "a:0");
    EXPECT_NEAR(codec.audioBitrate, audioKbps, codec.audioBitrate * 0.1) << "audio at " << codec.audioBitrate;

    // Limited range (and for H.264 the size's matrix), the show's display aspect, a round circle.
    EXPECT_NO_FATAL_FAILURE(ExpectPlayersShowIt(video, codec.width, codec.height, videoStream));
}

class DvdShape : public testing::TestWithParam<SIZE> {};

// Every DVD frame size of the DVD profile: the video says its DVD display aspect and the circle
// is round when shown at it. Made without sound and small, for speed.
TEST_P(DvdShape, TheCircleIsRoundAtTheDvdDisplayAspect)
{
    const std::unique_ptr<nsWin::CGdiplusSession> gdiplus = std::make_unique<nsWin::CGdiplusSession>();
    const testsupport::ScratchFolder media(L"dvd shape media");
    const std::wstring circle = media.File(L"circle.png");
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=black:s=800x600 -vf "
                          L"\"geq=lum='if(lt(hypot(X-400,Y-300),200),255,0)':cb=128:cr=128\" -frames:v 1",
                          circle));
    std::string problem;
    const CConvertProfileStore* store = profile_runs::ShippedProfileStore(&problem);
    ASSERT_NE(nullptr, store) << problem;
    const CConvertProfile* profile = store->FindProfile(208);
    ASSERT_NE(nullptr, profile);
    const testsupport::ScratchFolder output(L"dvd " + std::to_wstring(GetParam().cx) + L"x" +
                                            std::to_wstring(GetParam().cy));
    SCodecInfo codec = profile_runs::ExportCodecInfo(*profile, output.Path(), L"My Video", QualityCommon);
    codec.width = GetParam().cx;
    codec.height = GetParam().cy;
    RecordingSink sink;
    const RunOutcome outcome = Produce({Slide(SlideTypePicture, circle, 2000, 0)}, codec, {}, sink, 300000);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(0, outcome.code) << nsWin::WideToUtf8(outcome.text);
    const auto stream = ProbeStream(codec.outputPath, "v:0");
    EXPECT_EQ(std::to_string(codec.width), ValueOf(stream, "width"));
    EXPECT_EQ(GetParam().cx == 720 ? "16:9" : "4:3", ValueOf(stream, "display_aspect_ratio"));
    ExpectPlayersShowIt(codec.outputPath, codec.width, codec.height, stream);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DvdShape,
                         testing::Values(SIZE{720, 576}, SIZE{720, 480}, SIZE{352, 576}, SIZE{352, 480}),
                         [](const testing::TestParamInfo<SIZE>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

// The first profile of the shipped collection for each value of the key.
std::vector<uint32_t> FirstProfileOfEach(const std::function<std::wstring(const CConvertProfile&)>& key)
{
    std::vector<uint32_t> ids;
    std::vector<std::wstring> seen;
    const CConvertProfileStore* store = profile_runs::ShippedProfileStore();
    for (uint32_t id : profile_runs::ShippedProfileIds()) {
        const CConvertProfile* profile = store ? store->FindProfile(id) : nullptr;
        const std::wstring value = profile ? key(*profile) : std::wstring();
        if (std::find(seen.begin(), seen.end(), value) != seen.end())
            continue;
        seen.push_back(value);
        ids.push_back(id);
    }
    return ids;
}

// One profile of each format (video codec, sound codec, container): what the colour range
// depends on.
std::vector<uint32_t> OneProfilePerFormat()
{
    return FirstProfileOfEach([](const CConvertProfile& profile) {
        return profile.GetVideoCodec() + L"/" + profile.GetAudioCodec() + L"/" + profile.GetFormat();
    });
}

class ProfileRange : public ProfileRun {};

// White squares with a dark grey middle on black bars, from a picture, a clip and the cross-fade
// between them: in every format black decodes within 4 of 0, white within 4 of 255 and the grey
// within 4 of itself, which holds only where the stream's range flag says what its pixels are
// (a misread range moves the grey). Small frames keep the runs short; 176 x 144 suits every codec.
TEST_P(ProfileRange, PicturesClipsAndTransitionsShareOneColourRange)
{
    const CConvertProfile* profile = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindProfile(&profile));
    const std::wstring picture = s_media->File(L"white square.jpg");
    const std::wstring clip = s_media->File(L"white square.mp4");
    ASSERT_TRUE(testsupport::FileExists(picture) ||
                MakeMedia(L"-f lavfi -i color=c=white:s=200x200,drawbox=x=70:y=70:w=60:h=60:c=0x404040:t=fill "
                          L"-frames:v 1",
                          picture));
    ASSERT_TRUE(testsupport::FileExists(clip) ||
                MakeMedia(L"-f lavfi -i color=c=white:s=100x100:r=25:d=1,drawbox=x=35:y=35:w=30:h=30:c=0x404040:"
                          L"t=fill -c:v libx264 -preset ultrafast -pix_fmt yuv420p",
                          clip));

    const testsupport::ScratchFolder output(L"range " + std::to_wstring(GetParam()));
    SCodecInfo codec = profile_runs::ExportCodecInfo(*profile, output.Path(), L"My Video", QualityCommon);
    constexpr int kWidth = 176;
    constexpr int kHeight = 144;
    codec.width = kWidth;
    codec.height = kHeight;
    RecordingSink sink;
    // Picture 0-1 s, cross-fade 1-2.92 s, clip 2.92-3.92 s.
    const RunOutcome outcome = Produce({Slide(SlideTypePicture, picture, 1000, 10), Slide(SlideTypeVideo, clip, 0, 0)},
                                       codec, {}, sink, 300000);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(0, outcome.code) << nsWin::WideToUtf8(outcome.text);
    const std::wstring video = codec.outputPath;

    for (double seconds : {0.5, 1.96, 3.4}) {
        std::vector<DWORD> pixels;
        ASSERT_TRUE(ReadVideoFramePixels(video, seconds, kWidth, kHeight, &pixels)) << seconds;
        const auto at = [&](int x) { return pixels[static_cast<size_t>(kHeight / 2) * kWidth + x]; };
        const auto channels = [](DWORD c) {
            return std::vector<int>{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                    static_cast<int>(c & 0xFF)};
        };
        for (int x : {5, kWidth - 6})
            for (int value : channels(at(x)))
                EXPECT_LE(value, 4) << "black at x " << x << ", " << seconds << " s: " << std::hex << at(x);
        for (int x : {kWidth / 2 - 38, kWidth / 2 + 38})
            for (int value : channels(at(x)))
                EXPECT_GE(value, 251) << "white at x " << x << ", " << seconds << " s: " << std::hex << at(x);
        for (int value : channels(at(kWidth / 2)))
            EXPECT_LE(std::abs(value - 0x40), 4) << "grey at " << seconds << " s: " << std::hex << at(kWidth / 2);
    }
}

// One profile of each container format (the encoders of one container keep to a rate alike).
std::vector<uint32_t> OneProfilePerContainer()
{
    return FirstProfileOfEach([](const CConvertProfile& profile) { return profile.GetFormat(); });
}

class ProfileBitRate : public ProfileRun {
protected:
    // A picture that stands still for 3 s, a cross-fade and a moving clip, at the quality and the
    // video bit rate given (0: the profile's default); the video's bit rate in kbit/s, 0 when no
    // video was made.
    double MadeKbps(const CConvertProfile& profile, int quality, int chosenKbps, SCodecInfo* made)
    {
        const std::wstring picture = s_media->File(L"busy picture.jpg");
        const std::wstring clip = s_media->File(L"busy clip.mp4");
        if (!testsupport::FileExists(picture)) {
            EXPECT_TRUE(MakeMedia(L"-f lavfi -i testsrc2=size=800x600 -frames:v 1", picture));
        }
        if (!testsupport::FileExists(clip)) {
            EXPECT_TRUE(MakeMedia(L"-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 "
                                  L"-preset ultrafast -pix_fmt yuv420p",
                                  clip));
        }
        const testsupport::ScratchFolder output(L"rate " + std::to_wstring(GetParam()));
        *made = profile_runs::ExportCodecInfo(profile, output.Path(), L"My Video", quality);
        if (chosenKbps > 0)
            made->videoBitrate = chosenKbps;
        // A small frame keeps the run short; 176 x 144 suits every codec.
        made->width = 176;
        made->height = 144;
        RecordingSink sink;
        const RunOutcome outcome = Produce(
            {Slide(SlideTypePicture, picture, 3000, 10), Slide(SlideTypeVideo, clip, 0, 0)}, *made, {}, sink, 300000);
        EXPECT_TRUE(outcome.ended);
        EXPECT_EQ(0, outcome.code) << nsWin::WideToUtf8(outcome.text);
        return outcome.ended && outcome.code == 0 ? ProbeVideoKbps(made->outputPath) : 0.0;
    }
};

// Where the export dialog offers a video bit rate, the video keeps to it over its whole length,
// stills included. A format whose encoder cannot do that takes its quality from the quality list
// (the dialog says so at the rate): there the rate chosen changes nothing and the best quality
// makes a clearly larger video than the quickest.
TEST_P(ProfileBitRate, TheVideoKeepsTheChosenRateOrTheQualityListSetsIt)
{
    const CConvertProfile* profile = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindProfile(&profile));
    const std::string name = nsWin::WideToUtf8(profile->GetFormat());
    SCodecInfo codec;
    const double kbps = MadeKbps(*profile, QualityCommon, 0, &codec);
    const int chosen = codec.videoBitrate;
    ASSERT_GT(chosen, 0) << name << ": the profile offers no video bit rate";
    // Their encoders cannot pad: stills come out at 40-60 % of any rate.
    const std::vector<std::wstring> setByQuality = {L"wmv", L"flv", L"webm", L"3gp"};
    if (std::find(setByQuality.begin(), setByQuality.end(), profile->GetFormat()) == setByQuality.end()) {
        EXPECT_NEAR(kbps, chosen, chosen * 0.15) << name << " at " << chosen << " kbit/s";
        return;
    }
    const std::vector<std::wstring> rates = nsExport::ProfileListItems(*profile, L"vbr");
    ASSERT_GE(rates.size(), 2u);
    const int lowest = std::stoi(rates.front());
    ASSERT_LT(lowest, chosen);
    const double atLowest = MadeKbps(*profile, QualityCommon, lowest, &codec);
    EXPECT_NEAR(atLowest, kbps, kbps * 0.05)
        << name << ": " << kbps << " kbit/s asked for " << chosen << ", " << atLowest << " asked for " << lowest;
    const double best = MadeKbps(*profile, QualityHighDefinition, 0, &codec);
    EXPECT_GT(best, kbps * 1.4) << name << ": " << kbps << " kbit/s quick, " << best << " kbit/s at the best quality";
}

INSTANTIATE_TEST_SUITE_P(Formats, ProfileBitRate, testing::ValuesIn(OneProfilePerContainer()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Profile" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Formats, ProfileRange, testing::ValuesIn(OneProfilePerFormat()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Profile" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Shipped, ProfileRun, testing::ValuesIn(profile_runs::ShippedProfileIds()),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return "Profile" + std::to_string(info.param);
                         });

} // namespace
