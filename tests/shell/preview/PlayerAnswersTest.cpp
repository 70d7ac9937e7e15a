// The player's command line and answer lines, case by case.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "shell/views/preview/MPlayerAnswers.h"

using namespace nsPreview;

namespace {

// Checks how the player's text lines turn into numbers and how its command line is built, without
// starting a player. Each parser has a table: a row type, a fixture class and one TEST_P body that
// runs once per row. Expected seconds are optional, so that "no answer" stays distinct from an
// answer of 0.0. The percentage, the classification of lines and the command line are checked by
// direct calls, the last with a real window because its handle is looked up again.
constexpr std::optional<double> kNoAnswer = std::nullopt;

// knownLength is in seconds, and 0 means that no length is known yet.
struct SPositionCase {
    const char* line;
    double knownLength;
    std::optional<double> expected;
};

class PositionAnswer : public testing::TestWithParam<SPositionCase> {};

TEST_P(PositionAnswer, IsReadInSeconds)
{
    const std::optional<double> position = ParsePositionAnswer(GetParam().line, GetParam().knownLength);
    // Ends the test on a mismatch, so that the dereference below is reached only when both sides
    // hold a value.
    ASSERT_EQ(position.has_value(), GetParam().expected.has_value()) << GetParam().line;
    if (position) {
        EXPECT_DOUBLE_EQ(*position, *GetParam().expected);
    }
}

// Only a value strictly above the known length is divided by 1000: 3500 against 10 gives 3.5,
// while 10.0 against 10.0 stays as it is. 1e309 is beyond the range of a double and so counts as
// infinite.
INSTANTIATE_TEST_SUITE_P(Table, PositionAnswer,
                         testing::Values(SPositionCase{"ANS_TIME_POSITION=3.5", 10.0, 3.5},
                                         // past the known length: milliseconds
                                         SPositionCase{"ANS_TIME_POSITION=3500", 10.0, 3.5},
                                         // no length yet: every positive answer is taken as milliseconds
                                         SPositionCase{"ANS_TIME_POSITION=2.0", 0.0, 0.002},
                                         SPositionCase{"ANS_TIME_POSITION=0.0", 0.0, 0.0},
                                         SPositionCase{"ANS_TIME_POSITION=10.0", 10.0, 10.0},
                                         // before the start: the start
                                         SPositionCase{"ANS_TIME_POSITION=-4.5", 10.0, 0.0},
                                         // not finite: no answer, the last position stays
                                         SPositionCase{"ANS_TIME_POSITION=1e309", 10.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION=-1e309", 10.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION=inf", 10.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION=nan", 10.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION=-nan", 0.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION= +Infinity", 10.0, kNoAnswer},
                                         SPositionCase{"ANS_TIME_POSITION=NaN", 10.0, kNoAnswer}));

// mediaDurationMs is in milliseconds while the line and the expected length are in seconds; 0
// means that no duration is known.
struct SLengthCase {
    const char* line;
    int mediaDurationMs;
    std::optional<double> expected;
};

class LengthAnswer : public testing::TestWithParam<SLengthCase> {};

TEST_P(LengthAnswer, PrefersTheMediaDuration)
{
    const std::optional<double> length = ParseLengthAnswer(GetParam().line, GetParam().mediaDurationMs);
    ASSERT_EQ(length.has_value(), GetParam().expected.has_value()) << GetParam().line;
    if (length) {
        EXPECT_DOUBLE_EQ(*length, *GetParam().expected);
    }
}

// A known duration wins over whatever the line says: 4200 ms gives 4.2 although the line says
// 99.00, and 3000 ms gives 3.0 even for "nan". Without one the line's value is used but raised to
// at least one second, so 0.5 and 0.00 both give 1.0 and 12.48 stays.
INSTANTIATE_TEST_SUITE_P(Table, LengthAnswer,
                         testing::Values(SLengthCase{"ID_LENGTH=0.5", 0, 1.0}, SLengthCase{"ID_LENGTH=12.48", 0, 12.48},
                                         SLengthCase{"ID_LENGTH=99.00", 4200, 4.2},
                                         SLengthCase{"ID_LENGTH=0.00", 0, 1.0}, SLengthCase{"ID_LENGTH=1e-8", 0, 1.0},
                                         // not finite: no answer
                                         SLengthCase{"ID_LENGTH=1e309", 0, kNoAnswer},
                                         SLengthCase{"ID_LENGTH=nan", 0, kNoAnswer},
                                         SLengthCase{"ID_LENGTH=-inf", 0, kNoAnswer},
                                         SLengthCase{"ID_LENGTH=nan", 3000, 3.0}));

struct SVideoCase {
    const char* line;
    bool parsed;
    // The sizes are listed display first, the reverse of the line: "720x576 => 1024x576" is
    // expected as {1024, 576, 720, 576}.
    SVideoOutputSize expected;
};

class VideoOutputLine : public testing::TestWithParam<SVideoCase> {};

TEST_P(VideoOutputLine, GivesSourceAndDisplaySizes)
{
    // Starts at its defaults and is compared for refused lines as well, so a line that is refused
    // must not leave half a size behind.
    SVideoOutputSize size;
    ASSERT_EQ(ParseVideoOutputLine(GetParam().line, size), GetParam().parsed);
    EXPECT_EQ(size.displayWidth, GetParam().expected.displayWidth);
    EXPECT_EQ(size.displayHeight, GetParam().expected.displayHeight);
    EXPECT_EQ(size.sourceWidth, GetParam().expected.sourceWidth);
    EXPECT_EQ(size.sourceHeight, GetParam().expected.sourceHeight);
}

// A side may be 1 to 16384: 16384x1 passes, 16385 and 0 do not. The display size is taken as a
// pair, so "1024x0" loses its good width too and gives 0 by 0, while the source size is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoOutputLine,
    testing::Values(SVideoCase{"VO: [gl] 720x576 => 1024x576 Planar YV12 ", true, {1024, 576, 720, 576}},
                    SVideoCase{"VO: [x11] 320x240 => 320x240 BGRA", true, {320, 240, 320, 240}},
                    SVideoCase{"VO: [gl] 640x480", true, {0, 0, 640, 480}},
                    // half a display size is none
                    SVideoCase{"VO: [gl] 640x480 => 800", true, {0, 0, 640, 480}},
                    SVideoCase{"VO: no driver here", false, {}},
                    // sides a frame cannot have: a source size makes the line say nothing, a
                    // display size is left at 0
                    SVideoCase{"VO: [gl] -1x-1 => 640x480", false, {}},
                    SVideoCase{"VO: [gl] 0x480 => 640x480", false, {}},
                    SVideoCase{"VO: [gl] 2147483647x2147483647 => 640x480", false, {}},
                    SVideoCase{"VO: [gl] 99999999999999x480", false, {}}, SVideoCase{"VO: [gl] 16385x480", false, {}},
                    SVideoCase{"VO: [gl] 640x16385", false, {}}, SVideoCase{"VO: [gl] 640", false, {}},
                    SVideoCase{"VO: [gl] x480", false, {}}, SVideoCase{"VO: [gl]", false, {}},
                    SVideoCase{"VO: [gl] 16384x1 => 16384x1", true, {16384, 1, 16384, 1}},
                    SVideoCase{"VO: [gl] 640x480 => -1x-1", true, {0, 0, 640, 480}},
                    SVideoCase{"VO: [gl] 640x480 => 2147483647x576", true, {0, 0, 640, 480}},
                    SVideoCase{"VO: [gl] 640x480 => 1024x0", true, {0, 0, 640, 480}}));

TEST(PlayerPercent, NeedsALengthAboveOneSecond)
{
    // Half of one second would be 50 percent, but a length has to exceed 1.0 to count. With 1.0 of
    // 3.0 the quotient is 33.3, cut to 33.
    EXPECT_EQ(PlayerPercent(0.5, 1.0), 0) << "a length of exactly one second";
    EXPECT_EQ(PlayerPercent(3.0, 0.0), 0);
    EXPECT_EQ(PlayerPercent(1.0, 3.0), 33) << "truncated";
    EXPECT_EQ(PlayerPercent(3.0, 3.0), 100);
    // Kept within 0 to 100 before the cast: a larger value has no int.
    EXPECT_EQ(PlayerPercent(1e300, 2.0), 100);
    EXPECT_EQ(PlayerPercent(-1e300, 2.0), 0);
    EXPECT_EQ(PlayerPercent(HUGE_VAL, 2.0), 100);
    // Comparisons with NaN are false, so limits alone need not catch it; a NaN position or length
    // has to come out as 0.
    EXPECT_EQ(PlayerPercent(std::nan(""), 2.0), 0);
    EXPECT_EQ(PlayerPercent(1.0, std::nan("")), 0);
}

TEST(PlayerLines, AreClassifiedByTheirBeginning)
{
    EXPECT_EQ(ClassifyPlayerLine("bad packet len (0)"), EPlayerLine::EndOfStream);
    EXPECT_EQ(ClassifyPlayerLine("ANS_TIME_POSITION=1.0"), EPlayerLine::Position);
    EXPECT_EQ(ClassifyPlayerLine("ID_LENGTH=3.00"), EPlayerLine::Length);
    EXPECT_EQ(ClassifyPlayerLine("VO: [gl] 1x1 => 1x1"), EPlayerLine::VideoOutput);
    // Sharing "ID_" with the length line is not enough, the whole key has to match.
    EXPECT_EQ(ClassifyPlayerLine("ID_VIDEO_WIDTH=320"), EPlayerLine::Other);
    // One leading blank makes a line Other, so lines must reach the classifier with nothing in
    // front of them.
    EXPECT_EQ(ClassifyPlayerLine(" ANS_TIME_POSITION=1.0"), EPlayerLine::Other);
}

TEST(PlayerCommandLine, NamesTheWindowAndQuotesThePath)
{
    // The window has to be real, because the lookup further down returns only a window that still
    // exists. It is never shown.
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    const std::wstring line = PlayerCommandLine(kPlayerProgram, window, L"C:\\My Clips\\a b.mp4");
    // The handle is written as a decimal int. Window handles have only 32 significant bits, so the
    // cast loses nothing in a 64-bit process.
    const std::wstring number = std::to_wstring(static_cast<int>(reinterpret_cast<INT_PTR>(window)));
    // The path comes last and in quotes, since its blanks would otherwise split it into several
    // arguments.
    EXPECT_EQ(line, L"player\\slaveplay.exe -slave -identify -quiet -wid " + number +
                        L" -colorkey 0 -osdlevel 0 -keepaspect -framedrop -vo gl \"C:\\My Clips\\a b.mp4\"");
    EXPECT_EQ(FindVideoWindowArgument(line), window);
    std::wstring upper = line;
    upper.replace(upper.find(L"-wid"), 4, L"-WID");
    EXPECT_EQ(FindVideoWindowArgument(upper), window) << "the option is found in any case";
    DestroyWindow(window);
    // The line is the same as before, so the number in it is checked against the living windows
    // and not merely converted.
    EXPECT_EQ(FindVideoWindowArgument(line), nullptr) << "a window that is gone";
    EXPECT_EQ(FindVideoWindowArgument(L"player -slave x.mp4"), nullptr);
}

} // namespace
