// The show's picture encoded in two parts gives the frames of one encode: the same pictures at the
// same output frames, none lost or doubled at the cut (checked on the encoder's frames before they
// are compressed, so the comparison is exact).
#include "engine/production/EncoderCommands.h"
#include "engine/production/JpegFrameClip.h"
#include "engine/production/ShowTimeline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::QuoteArgument;

// Fails when ffmpeg does not start or exits with anything but 0, and puts the arguments and its
// captured output in the message, so a broken media or encode step explains itself. The -y lets
// the same file names be written again.
testing::AssertionResult Ffmpeg(const std::wstring& arguments)
{
    const testsupport::ProgramRun run =
        testsupport::RunProgram(L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error " + arguments);
    if (run.started && run.exitCode == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "ffmpeg " << testing::PrintToString(arguments) << ": " << run.output;
}

// The checksum of every output frame the show's picture command makes from `list`.
std::vector<std::string> OutputFrames(const testsupport::ScratchFolder& folder, const std::string& list, float rate,
                                      const std::wstring& part, const wchar_t* name)
{
    // The list lies in the folder of the media because its entries are bare file names, which
    // ffmpeg's concat reader looks up beside the list.
    const std::wstring listPath = folder.File(std::wstring(name) + L".ffconcat");
    const std::wstring sums = folder.File(std::wstring(name) + L".md5");
    EXPECT_TRUE(testsupport::WriteBytes(listPath, list));
    // The show's own command, its frames written out uncompressed instead of encoded.
    const std::wstring command = BuildBuiltInVideoCommand(
        ShowVideoInput(listPath, rate), L"-c:v rawvideo -vsync cfr -f framemd5", 160, 90, rate, sums, part);
    // The built command begins with the program and -y, while Ffmpeg supplies both itself, so that
    // beginning is checked and cut off before the rest is run.
    const std::wstring program = L"encoder\\ffmpeg -y ";
    EXPECT_EQ(command.rfind(program, 0), 0u);
    EXPECT_TRUE(Ffmpeg(command.substr(program.size())));
    std::vector<std::string> frames;
    std::istringstream in(testsupport::ReadBytes(sums));
    for (std::string line; std::getline(in, line);) {
        // The framemd5 output opens with header lines that start with #; they are no frames and
        // would upset the counts.
        if (line.empty() || line[0] == '#')
            continue;
        // Only the checksum after the last comma is kept. The timestamps before it are dropped, so
        // frames are compared by picture and by their place in the vector.
        frames.push_back(line.substr(line.rfind(',') + 1));
    }
    return frames;
}

TEST(ShowCut, TheTwoPartsMakeTheFramesOfOneEncode)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(L"encoder\\ffmpeg.exe"));
    testsupport::ScratchFolder folder(L"show cut");
    // A frame sequence of 50 frames (a title or a transition), two pictures, a clip at 29.97.
    ASSERT_TRUE(Ffmpeg(L"-f lavfi -i testsrc=size=160x90:rate=25 -frames:v 50 -q:v 3 " +
                       QuoteArgument(folder.File(L"f%03d.jpg"))));
    std::vector<std::wstring> frames;
    // Pads to three digits, as %03d did: 7 gives f007.jpg and 50 gives f050.jpg. ffmpeg numbers
    // its pictures from 1.
    for (int n = 1; n <= 50; ++n)
        frames.push_back(folder.File(L"f" + std::wstring(n < 10 ? L"00" : L"0") + std::to_wstring(n) + L".jpg"));
    ASSERT_TRUE(WriteJpegFrameClip(frames, 160, 90, kSequenceFrameUs, folder.File(L"Sequence.mkv")));
    ASSERT_TRUE(Ffmpeg(L"-f lavfi -i color=c=orange:size=160x90 -frames:v 1 -q:v 3 " +
                       QuoteArgument(folder.File(L"Image1.jpg"))));
    ASSERT_TRUE(
        Ffmpeg(L"-f lavfi -i testsrc2=size=160x90 -frames:v 1 -q:v 3 " + QuoteArgument(folder.File(L"Image2.jpg"))));
    // 60 frames at 29.97 last 2.002 s, which is the 2002002 us the show gives this clip.
    ASSERT_TRUE(Ffmpeg(L"-f lavfi -i testsrc2=size=160x90:rate=29.97 -frames:v 60 -c:v mjpeg -q:v 2 "
                       L"-pix_fmt yuvj420p " +
                       QuoteArgument(folder.File(L"Video1.mkv"))));
    // The times add up to 15.011011 s. Stills, marked true, alternate with clips, and two files
    // come twice, so a cut has to go by the entry's index and not by its name.
    const std::vector<SShowEntry> show = {
        {L"Sequence.mkv", 2000000, false}, {L"Image1.jpg", 3003003, true},    {L"Video1.mkv", 2002002, false},
        {L"Image2.jpg", 3003003, true},    {L"Sequence.mkv", 2000000, false}, {L"Image1.jpg", 3003003, true},
    };
    // A rate of 0 stands for 29.97 here, so the cut is tried at three different frame grids.
    for (float rate : {30.0f, 25.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "output rate " << rate);
        const SShowCut cut = CutShowInTwo(show, rate);
        // Entry 0 is the answer for a show that cannot be cut, and there would be no parts to
        // compare.
        ASSERT_GT(cut.entry, 0u);
        const std::vector<std::string> whole = OutputFrames(folder, ShowConcatList(show), rate, L"", L"whole");
        std::vector<std::string> parts =
            OutputFrames(folder, FirstPartConcatList(show, cut), rate, FirstOutputFrames(cut.firstFrame), L"first");
        // The second part starts at output frame firstFrame, so the first must hold exactly that
        // many: one more doubles a frame at the cut, one fewer loses one.
        EXPECT_EQ(static_cast<long long>(parts.size()), cut.firstFrame);
        const std::vector<std::string> second = OutputFrames(folder, SecondPartConcatList(show, cut), rate,
                                                             OutputFramesFrom(cut.firstFrame, rate), L"second");
        parts.insert(parts.end(), second.begin(), second.end());
        // Keeps two empty results from passing as equal. Even the lowest rate, 25, gives about 375
        // frames.
        ASSERT_GT(whole.size(), 300u); // 15 s
        // Must stop the test on a mismatch, since the loop indexes both vectors by the length of
        // the whole.
        ASSERT_EQ(parts.size(), whole.size());
        for (size_t n = 0; n < whole.size(); ++n)
            if (parts[n] != whole[n]) {
                // Only the first difference is told: a single lost or doubled frame shifts every
                // later one.
                ADD_FAILURE() << "output frame " << n << " differs (the cut is at frame " << cut.firstFrame << ")";
                break;
            }
    }
}

} // namespace
