// A saved project, opened again, makes the same video as the storyboard it was saved from.
#include <gtest/gtest.h>

#include "common/StringConv.h"
#include "tests/engine/production/ProductionFixture.h"
#include "tests/shell/project/ProjectTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

using namespace project_test;
using namespace production_test;

namespace {

// Renders one storyboard twice, once as built and once as reopened from its saved project, and
// compares the two output files. The media is generated first, because both storyboards refer to
// it by path and both renders read it. ProduceStoryboard turns a storyboard into items, runs them
// through production and probes the finished file; SVideo carries the probed values back to the
// test. The project must be saved and reopened without a message before the renders start, so a
// bad read stops the test early.
struct SVideo {
    double seconds = -1;
    std::string width, height, videoCodec, audioCodec;
};

// Renders the board to output at 640 by 360 with h264 and aac. It returns a value, so it cannot
// use the ASSERT macros: after a failed run it still probes, and the caller compares whatever was
// found.
SVideo ProduceStoryboard(CTestStoryboard& board, const std::wstring& output)
{
    std::vector<SC_Slide_Item> items;
    board.storyboard.FillProjectItems(items);
    RecordingSink sink;
    const RunOutcome outcome =
        Produce(items, Codec(L"h264", L"aac", L"mp4", 640, 360, output), board.storyboard.Music(), sink);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.code, 0) << nsWin::WideToUtf8(outcome.text);
    SVideo video;
    video.seconds = testsupport::ProbeDurationSeconds(output);
    const auto stream = ProbeStream(output, "v:0");
    // at() throws on a missing key, so count() is asked first. A stream that was not found gives
    // empty text, which then fails against "640".
    video.width = stream.count("width") ? stream.at("width") : "";
    video.height = stream.count("height") ? stream.at("height") : "";
    video.videoCodec = stream.count("codec_name") ? stream.at("codec_name") : "";
    const auto audio = ProbeStream(output, "a:0");
    video.audioCodec = audio.count("codec_name") ? audio.at("codec_name") : "";
    return video;
}

TEST(ProjectProduction, AReopenedProjectMakesTheSameVideo)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\sox.exe"));
    // Spaces, ampersands and accented letters in the folder and file names make the paths pass
    // through the escaping of the project file.
    testsupport::ScratchFolder folder(L"Sommer & Meer \u00e9t\u00e9");
    const std::wstring f = folder.Path();
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=blue:s=800x450 -frames:v 1", f + L"Strand am Morgen.jpg"));
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=yellow:s=400x400 -frames:v 1", f + L"\u00c9t\u00e9 & Sonne.jpg"));
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
                          L"sine=frequency=440:duration=2 -c:v libx264 -preset ultrafast -c:a aac -shortest",
                          f + L"Boot \u2013 Fahrt.mp4"));
    ASSERT_TRUE(MakeMedia(L"-f lavfi -i sine=frequency=220:duration=3:sample_rate=22050 -ac 1 -c:a libmp3lame",
                          f + L"Lied & Musik.mp3"));

    CTestStoryboard board;
    auto title = MakeTitle(640, 360, 3000);
    SC_Title_Image image;
    image.path = f + L"\u00c9t\u00e9 & Sonne.jpg";
    // The edges are left, top, right and bottom: 440 - 200 = 240 wide and 260 - 100 = 160 high,
    // inside the 640 by 360 title.
    image.location = RECT{200, 100, 440, 260};
    image.end = 3000;
    title->images.push_back(image);
    title->thumbPath = image.path;
    board.storyboard.SetTitleProfile(*title);
    board.storyboard.AddSlide({nsStoryboard::SlotPicture, f + L"Strand am Morgen.jpg", 4});
    board.storyboard.AddSlide({nsStoryboard::SlotVideo, f + L"Boot \u2013 Fahrt.mp4", 13});
    board.storyboard.AddSlide({nsStoryboard::SlotPicture, f + L"\u00c9t\u00e9 & Sonne.jpg", 0});
    board.storyboard.AddMusic({f + L"Lied & Musik.mp3"});

    const std::wstring project = f + L"Urlaub & R\u00fcckblick.KVZ";
    ASSERT_TRUE(nsProject::SaveProject(project, board.storyboard).done);
    CTestStoryboard reopened;
    const nsProject::SProjectOutcome opened = nsProject::OpenProject(project, reopened.storyboard, nullptr, nullptr);
    ASSERT_TRUE(opened.done);
    // Done is not enough here: an empty message shows that opening had nothing to report.
    ASSERT_TRUE(opened.message.empty()) << nsWin::WideToUtf8(opened.message);

    const SVideo original = ProduceStoryboard(board, f + L"original.mp4");
    const SVideo again = ProduceStoryboard(reopened, f + L"reopened.mp4");
    // Title 3 s, three transitions of 2 s (the title's, 4 and 13), pictures of 2 s, a video of 2 s.
    EXPECT_NEAR(original.seconds, 15.0, 0.3);
    // The computed length is 3 + 3 * 2 + 2 * 2 + 2 = 15 s. The two renders share media and
    // settings, so they must agree more closely than either agrees with that sum.
    EXPECT_NEAR(again.seconds, original.seconds, 0.05);
    EXPECT_EQ(again.width, "640");
    EXPECT_EQ(again.height, "360");
    EXPECT_EQ(again.width, original.width);
    EXPECT_EQ(again.height, original.height);
    EXPECT_EQ(again.videoCodec, original.videoCodec);
    EXPECT_EQ(again.audioCodec, original.audioCodec);
}

} // namespace
