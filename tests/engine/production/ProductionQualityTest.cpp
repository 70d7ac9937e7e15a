// The picture the user pays for: a still photo in the video is as close to the fitted photo as one
// encode of that photo at the same final settings makes it (nothing before the final encode loses
// detail), for the built-in MP4 at two sizes and for a format of the conversion module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "common/StringConv.h"
#include "engine/canvas/FrameCanvas.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/canvas/PictureCanvasCache.h"
#include "engine/production/EncoderCommands.h"
#include "modules/Mediamorph/ConversionCommand.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace production_test;

namespace {

struct SQualityCase {
    const char* name;
    const wchar_t* video;
    const wchar_t* audio;
    const wchar_t* extension;
    int width;
    int height;
    int kbps;
};

class ProductionQuality : public testing::TestWithParam<SQualityCase> {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testsupport::ScratchFolder>(L"still quality");
        // A camera-like photo: soft coloured light over fine structure, with a little grain.
        s_ready = MakeMedia(L"-f lavfi -i gradients=s=2400x1600:n=3:seed=4 -f lavfi -i "
                            L"cellauto=s=2400x1600:rule=110:r=1,format=gray -filter_complex "
                            L"\"[1]gblur=sigma=1.5,format=rgb24[c];[0][c]blend=all_mode=multiply:all_opacity=0.2,"
                            L"noise=alls=3:allf=u:all_seed=5\" -frames:v 1 -q:v 2",
                            s_folder->File(L"photo.jpg"));
    }
    static void TearDownTestSuite() { s_folder.reset(); }
    static std::unique_ptr<testsupport::ScratchFolder> s_folder;
    static testing::AssertionResult s_ready;
};

std::unique_ptr<testsupport::ScratchFolder> ProductionQuality::s_folder;
testing::AssertionResult ProductionQuality::s_ready = testing::AssertionFailure() << "not set up";

// The final command of the settings (its picture encode, for the built-in MP4) with a looped
// picture of `seconds` as its input.
std::wstring DirectEncodeArguments(const SCodecInfo& codec, const std::wstring& picture, const wchar_t* seconds,
                                   const std::wstring& output)
{
    const std::wstring input =
        std::wstring(L"-loop 1 -framerate 2997/100 -t ") + seconds + L" -i " + testsupport::QuoteArgument(picture);
    std::wstring command;
    if (WritesBuiltInMp4(codec)) {
        command = BuildBuiltInVideoCommand(input, FinalEncoderOptions(codec.quality, codec.videoBitrate), codec.width,
                                           codec.height, codec.frameRate, output);
    } else {
        const std::wstring marker = L"INPUT-PLACEHOLDER";
        command = BuildConversionCommand(marker, codec, output);
        const std::wstring quotedMarker = L"-i \"" + marker + L"\"";
        const size_t at = command.find(quotedMarker);
        if (at == std::wstring::npos)
            return std::wstring();
        command.replace(at, quotedMarker.size(), input);
    }
    const std::wstring program = L"encoder\\ffmpeg ";
    return command.rfind(program, 0) == 0 ? L"-nostdin " + command.substr(program.size()) : std::wstring();
}

// The mean PSNR in dB of frames `first` to `last` of the video against the picture, in the video's
// own pixel format (the picture converted to it as the encoder converts its input, so the colour
// conversion both encodes share is not counted); negative when it could not be measured (the
// encoder's output is then in `log`).
double MeanPsnr(const std::wstring& video, int first, int last, const std::wstring& picture, std::string* log)
{
    std::map<std::string, std::string> probe = testsupport::ReadProbeValues(
        testsupport::RunFfprobe(
            L"-v error -select_streams v:0 -show_entries stream=pix_fmt -of default=noprint_wrappers=1 " +
            testsupport::QuoteArgument(video))
            .output);
    const std::wstring format = nsWin::Utf8ToWide(probe["pix_fmt"]);
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -hide_banner -i " + testsupport::QuoteArgument(video) + L" -loop 1 -i " +
                                    testsupport::QuoteArgument(picture) + L" -lavfi \"[0:v]select=between(n\\," +
                                    std::to_wstring(first) + L"\\," + std::to_wstring(last) +
                                    L"),setpts=N/(30*TB)[a];[1:v]format=" + format +
                                    L",setpts=N/(30*TB)[b];[a][b]psnr=shortest=1\" -an -f null -");
    *log = run.output;
    const size_t at = run.output.rfind("average:");
    if (format.empty() || !run.started || at == std::string::npos)
        return -1.0;
    const std::string value = run.output.substr(at + 8, 12);
    return value.rfind("inf", 0) == 0 ? 100.0 : std::atof(value.c_str());
}

TEST_P(ProductionQuality, AStillIsAsGoodAsOneEncodeOfThePicture)
{
    ASSERT_TRUE(s_ready) << "the photo could not be made";
    const SQualityCase& c = GetParam();
    const std::wstring photo = s_folder->File(L"photo.jpg");
    const std::wstring name = nsWin::Utf8ToWide(c.name);

    // The photo as the program fits it into the frame, kept without loss.
    const std::wstring fitted = s_folder->File(name + L" fitted.jpg");
    {
        CPictureCanvasCache pictures(c.width, c.height);
        CFrameCanvas canvas;
        ASSERT_TRUE(pictures.Fill(photo, canvas));
        ASSERT_TRUE(SaveCanvasAsLosslessJpeg(canvas, fitted));
    }

    const std::wstring output = s_folder->File(name + L" show." + c.extension);
    SCodecInfo codec = Codec(c.video, c.audio, c.extension, c.width, c.height, output);
    codec.videoBitrate = c.kbps;
    RecordingSink sink;
    const RunOutcome outcome = Produce({Slide(SlideTypePicture, photo, 3000, 0)}, codec, {}, sink);
    ASSERT_TRUE(outcome.ended);
    ASSERT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);

    const std::wstring direct = s_folder->File(name + L" direct." + c.extension);
    const std::wstring arguments = DirectEncodeArguments(codec, fitted, L"3.003", direct);
    ASSERT_FALSE(arguments.empty());
    const testsupport::ProgramRun encoded = testsupport::RunProgram(L"encoder\\ffmpeg.exe", arguments);
    ASSERT_TRUE(encoded.started && encoded.exitCode == 0) << encoded.output;

    // The middle of the slide, the same frames of the rate control's run in both.
    std::string log;
    const double ours = MeanPsnr(output, 15, 75, fitted, &log);
    ASSERT_GT(ours, 0.0) << log;
    const double once = MeanPsnr(direct, 15, 75, fitted, &log);
    ASSERT_GT(once, 0.0) << log;
    std::printf("%s: the video %.2f dB, one encode of the picture %.2f dB\n", c.name, ours, once);
    EXPECT_GE(ours, once - 1.0) << c.name << ": the video " << ours << " dB, one encode of the picture " << once
                                << " dB against the fitted photo";
}

INSTANTIATE_TEST_SUITE_P(Table, ProductionQuality,
                         testing::Values(SQualityCase{"Mp4At720p", L"h264", L"aac", L"mp4", 1280, 720, 2500},
                                         SQualityCase{"Mp4At1080p", L"h264", L"aac", L"mp4", 1920, 1080, 8000},
                                         SQualityCase{"MkvConverted", L"x264", L"aac", L"mkv", 1280, 720, 4000}),
                         [](const testing::TestParamInfo<SQualityCase>& info) { return std::string(info.param.name); });

} // namespace
