// Project files that are damaged, cut off, not projects at all, or hold values the storyboard
// and the engine cannot take.
#include <gtest/gtest.h>

#include "common/StringConv.h"
#include "shell/storyboard/ProjectFile.h"
#include "shell/storyboard/ProjectFileLimits.h"
#include "tests/shell/project/ProjectTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace project_test;
using namespace nsProject;

namespace {

// Feeds damaged, foreign and out-of-range project text to the reader and checks what is kept, what
// is dropped and what is reported. The damage cases take the golden file, spoil one spot, write
// the result to a scratch folder and both read it and open it into a storyboard. The limit, size
// and clamp cases build short project texts in memory and stop at the read result. A salvageable
// file is expected to read as Partial with a list of problems, while a file that is no project
// must leave the storyboard as it was. The last test measures how much work the salvage step does
// on deeply nested text.
std::string Golden()
{
    return testsupport::ReadBytes(GoldenFile(L"Storyboard.KVZ"));
}

// Changes the first match only, so the text searched for has to be specific enough to hit the
// intended element. A missing match fails the test but hands the text back whole, so the failure
// names the text that was not found.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Keeps the text up to the marker plus `extra` characters counted from the marker's start. With 0
// the cut falls right before the marker; with 30 and a marker of 23 characters, the marker and 7
// characters after it remain, which leaves a tag half written.
std::string CutBefore(const std::string& text, const std::string& marker, size_t extra)
{
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at + extra);
}

// Joins the problems into one UTF-8 text, a line for each, so that a case can search for a phrase
// without knowing which entry holds it, and a failed check can print them all.
std::string AllProblems(const SProjectReadResult& read)
{
    std::string text;
    for (const std::wstring& line : read.problems)
        text += nsWin::WideToUtf8(line) + "\n";
    return text;
}

// One way of spoiling the golden file and what must be left of it. `make` is a plain function
// pointer, so the lambdas that fill it can capture nothing; it is called inside the running test,
// where a failed search in Replace or CutBefore is charged to the right case.
struct DamageCase {
    const char* name;
    std::string (*make)();
    bool title;
    std::vector<std::wstring> slideEnds; // each slide's path ends so, in order
    size_t music;
    const char* problemHas; // a word the list of problems holds
};

class DamagedProject : public testing::TestWithParam<DamageCase> {};

// Checks the same file twice: first the bare read result, then the storyboard that OpenProject
// fills from it. Both must agree on the title and the number of slides.
TEST_P(DamagedProject, OpensWhatItCanAndSaysWhatItCouldNot)
{
    const DamageCase& c = GetParam();
    testsupport::ScratchFolder folder(L"damaged");
    const std::wstring path = folder.File(L"damaged.KVZ");
    ASSERT_TRUE(testsupport::WriteBytes(path, c.make()));
    const SProjectReadResult read = ReadProjectFile(path);
    ASSERT_EQ(read.status, EProjectRead::Partial) << AllProblems(read);
    EXPECT_NE(AllProblems(read).find(c.problemHas), std::string::npos) << AllProblems(read);
    EXPECT_EQ(read.content.title.has_value(), c.title);
    // Has to be an ASSERT, since the loop below indexes the slides by the expected count.
    ASSERT_EQ(read.content.slides.size(), c.slideEnds.size()) << AllProblems(read);
    for (size_t i = 0; i < c.slideEnds.size(); ++i) {
        const std::wstring& p = read.content.slides[i].path;
        // The size check comes first because the subtraction would wrap around for a path shorter
        // than the expected ending. Only the ending is compared, so the folder in front of the
        // file name does not matter.
        EXPECT_TRUE(p.size() >= c.slideEnds[i].size() &&
                    p.compare(p.size() - c.slideEnds[i].size(), std::wstring::npos, c.slideEnds[i]) == 0)
            << nsWin::WideToUtf8(p);
    }
    EXPECT_EQ(read.content.music.size(), c.music);

    // Opening it fills the storyboard with that much and tells the user the rest.
    CTestStoryboard board;
    // A partial project still counts as opened: `done` is true and the message carries the
    // warning. The two null arguments show that opening works without an executive and a user
    // interface.
    const SProjectOutcome opened = OpenProject(path, board.storyboard, nullptr, nullptr);
    EXPECT_TRUE(opened.done);
    EXPECT_NE(opened.message.find(L"could not be read"), std::wstring::npos);
    EXPECT_EQ(board.storyboard.SlideCount(), c.slideEnds.size());
    EXPECT_EQ(board.storyboard.HasTitle(), c.title);
}

// Endings of the three slide paths in the golden file, in slide order. Two of them hold characters
// outside ASCII, so a match also shows that the UTF-8 decoding survived the damage.
const std::wstring kBeach = L"Strand am Morgen.jpg";
const std::wstring kBoat = L"Boot \u2013 Fahrt.mp4";
const std::wstring kAcropolis = L"\u0391\u03ba\u03c1\u03cc\u03c0\u03bf\u03bb\u03b7 1.jpg";

// Damage should cost no more than the element it hits. A broken quote or an unknown kind loses the
// second slide but keeps the third and both songs, and a bad entity in one song leaves the other.
// A cut loses what follows it: inside the third slide it leaves two slides and no music. A stray
// end tag, a garbage line or an unclosed title costs no content at all, only a report.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedProject,
    testing::Values(
        DamageCase{"CutInsideTheThirdSlide",
                   [] { return CutBefore(Golden(), "<Item Element Index=\"3\"", 30); },
                   true,
                   {kBeach, kBoat},
                   0,
                   "ends"},
        DamageCase{"CutInsideTheTitle", [] { return CutBefore(Golden(), "<Text Elements", 20); }, true, {}, 0, "ends"},
        DamageCase{"CutAfterAWholeLine",
                   [] { return CutBefore(Golden(), "<Music>", 0); },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   0,
                   "ends early"},
        DamageCase{"BrokenQuoteInASlide",
                   [] { return Replace(Golden(), "Effect=\"13\"/>", "Effect=\"13/>"); },
                   true,
                   {kBeach, kAcropolis},
                   2,
                   "damaged element"},
        DamageCase{"GarbageLine",
                   [] { return Replace(Golden(), "<Music>", "<<\x01 garbage &bogus; >\r\n<Music>"); },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   2,
                   "Line 12"},
        DamageCase{"StrayEndTag",
                   [] { return Replace(Golden(), "<Music>", "</Song>\r\n<Music>"); },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   2,
                   "end tag without"},
        DamageCase{"TitleNeverClosed",
                   [] { return Replace(Golden(), "</Title>\r\n", ""); },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   2,
                   "not closed"},
        DamageCase{"UnknownKind",
                   [] { return Replace(Golden(), "Tpye=\"2\"", "Tpye=\"7\""); },
                   true,
                   {kBeach, kAcropolis},
                   2,
                   "unknown kind (7)"},
        DamageCase{"TitleItemWithoutTitle",
                   [] {
                       std::string text = Golden();
                       const size_t from = text.find("<Title ");
                       // The 10 is the length of the end tag, 8 characters, plus its line break, 2
                       // characters. The erased range thus ends with the title's last line, and
                       // the item that enclosed the title stays behind empty.
                       const size_t to = text.find("</Title>\r\n") + 10;
                       return text.erase(from, to - from);
                   },
                   false,
                   {kBeach, kBoat, kAcropolis},
                   2,
                   "without its title"},
        DamageCase{"NotUtf8",
                   [] {
                       // The byte 0xFF cannot occur in UTF-8. The two literals join into one word
                       // with that byte in the middle, and the case expects both songs to be kept
                       // although the file is reported.
                       return Replace(Golden(), "Zweites",
                                      "Zw\xff"
                                      "ites");
                   },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   2,
                   "not UTF-8"},
        DamageCase{"BadEntityInMusic",
                   [] { return Replace(Golden(), "Zweites Lied", "Zweites &Lied"); },
                   true,
                   {kBeach, kBoat, kAcropolis},
                   1,
                   "damaged text"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// Holds the bytes as a std::string because some cases contain zero bytes.
struct NotProjectCase {
    const char* name;
    std::string bytes;
};

class NotAProject : public testing::TestWithParam<NotProjectCase> {};

// The storyboard is filled beforehand, so that one wrongly cleared by the failed open would show.
// The two recorders must stay empty as well: a rejected file may neither switch commands nor
// update the interface.
TEST_P(NotAProject, SaysSoAndChangesNothing)
{
    testsupport::ScratchFolder folder(L"not a project");
    const std::wstring path = folder.File(L"file.KVZ");
    ASSERT_TRUE(testsupport::WriteBytes(path, GetParam().bytes));

    CTestStoryboard board;
    FillGoldenStoryboard(board);
    const auto before = board.Items();
    CRecordingExecutive executive;
    CRecordingUI ui;
    const SProjectOutcome opened = OpenProject(path, board.storyboard, &executive, &ui);
    EXPECT_FALSE(opened.done);
    EXPECT_EQ(opened.message, L"Invalid project file!");
    const auto after = board.Items();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].sourcePath, before[i].sourcePath);
    // Compares the pointers, so a title replaced by an equal copy would fail too.
    EXPECT_EQ(after.front().titleProfile, before.front().titleProfile);
    EXPECT_EQ(board.storyboard.Music().size(), 2u);
    EXPECT_TRUE(executive.enabledByName.empty());
    EXPECT_TRUE(ui.updates.empty());
}

// The first root element decides: a project that follows another root is refused, and so is a root
// tag cut off before its end, although later cuts can be salvaged. The two cases with zero bytes
// pass their lengths, 16 and 22, because construction from the bare literal would stop at the
// first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAProject,
    testing::Values(NotProjectCase{"Empty", ""}, NotProjectCase{"PlainText", "just some words\r\n"},
                    NotProjectCase{"OtherXml", "<?xml version=\"1.0\"?>\r\n<Templates><Transitions/></Templates>\r\n"},
                    NotProjectCase{"OtherRootThenProject", "<Other/>\r\n<ZPJ Project></ZPJ>"},
                    NotProjectCase{"CutInsideTheRoot", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZPJ Pro"},
                    NotProjectCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                    NotProjectCase{"Utf16WithoutMark", std::string("<\0Z\0P\0J\0>\0<\0/\0Z\0P\0J\0>\0", 22)}),
    [](const testing::TestParamInfo<NotProjectCase>& info) { return info.param.name; });

// A file that cannot be found gives the same message as one that is no project. The plain
// storyboard starts with a title and one slide, and both must still be there.
TEST(NotAProject, MissingFile)
{
    CTestStoryboard board;
    FillPlainStoryboard(board);
    const SProjectOutcome opened = OpenProject(L"C:\\no such folder\\none.KVZ", board.storyboard, nullptr, nullptr);
    EXPECT_FALSE(opened.done);
    EXPECT_EQ(opened.message, L"Invalid project file!");
    EXPECT_TRUE(board.storyboard.HasTitle());
    EXPECT_EQ(board.storyboard.SlideCount(), 1u);
}

// The attributes go in as raw XML, so the caller has to write entities such as &#10; itself.
std::wstring Item(const std::wstring& attributes)
{
    return L"<Item Element " + attributes + L"/>";
}

std::wstring Project(const std::wstring& body)
{
    return L"<ZPJ Project>" + body + L"</ZPJ>";
}

TEST(ProjectLimits, PathsLongerThanTheBuffersAreLeftOutAndSaidSo)
{
    // The drive prefix adds 3 characters and the extension 4. This path is therefore 7 over the
    // limit, while the next one, with 7 letters fewer, is exactly kMaxPathLength long and must be
    // accepted.
    const std::wstring longPath = L"C:\\" + std::wstring(kMaxPathLength, L'x') + L".jpg";
    const std::wstring fits = L"C:\\" + std::wstring(kMaxPathLength - 7, L'y') + L".jpg";
    ASSERT_EQ(fits.size(), kMaxPathLength);
    const SProjectReadResult read =
        ReadProjectText(Project(Item(L"Index=\"0\" Tpye=\"0\" InputFile=\"" + longPath + L"\" Effect=\"1\"") +
                                Item(L"Index=\"1\" Tpye=\"0\" InputFile=\"" + fits + L"\" Effect=\"2\"") +
                                Item(L"Index=\"2\" Tpye=\"2\" Effect=\"2\"") + L"<Music><Path>" + longPath +
                                L"</Path><Path>C:\\ok.mp3</Path><Path></Path></Music>"));
    EXPECT_EQ(read.status, EProjectRead::Partial);
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_EQ(read.content.slides[0].path, fits);
    ASSERT_EQ(read.content.music.size(), 1u);
    EXPECT_EQ(read.content.music[0], L"C:\\ok.mp3");
    // One report for each entry left out: the slide with the long path, the slide without any
    // InputFile, the long music path and the empty music path.
    EXPECT_EQ(read.problems.size(), 4u) << AllProblems(read);
}

// Mixes bad and good entries at each level, so the test shows that a bad one is dropped alone. The
// control characters are written as entities and appear only once the reader has decoded them.
TEST(ProjectLimits, ControlCharactersInPathsAndElementsEndingBeforeTheyStartAreLeftOut)
{
    const SProjectReadResult read =
        ReadProjectText(Project(L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"4000\" Width=\"64\" "
                                L"Height=\"48\" Thumb=\"C:\\t&#7;.jpg\">"
                                L"<Image Elements Path=\"C:\\bell&#7;.png\" StartTime=\"0\" EndTime=\"100\"/>"
                                L"<Image Elements Path=\"C:\\late.png\" StartTime=\"3000\" EndTime=\"1000\"/>"
                                L"<Image Elements Path=\"C:\\kept.png\" StartTime=\"1000\" EndTime=\"3000\"/>"
                                L"<Text Elements Text=\"backwards\" StartTime=\"2000\" EndTime=\"1999\"/>"
                                L"<Text Elements Text=\"no end given\" StartTime=\"2000\"/></Title></Item>" +
                                Item(L"Index=\"1\" Tpye=\"0\" InputFile=\"C:\\a&#10;b.jpg\" Effect=\"1\"") +
                                Item(L"Index=\"2\" Tpye=\"0\" InputFile=\"C:\\fine.jpg\" Effect=\"1\"") +
                                L"<Music><Path>C:\\song&#1;.mp3</Path><Path>C:\\ok.mp3</Path></Music>"));
    EXPECT_EQ(read.status, EProjectRead::Partial);
    ASSERT_TRUE(read.content.title);
    // A bad thumbnail path is only blanked; the title itself stays.
    EXPECT_TRUE(read.content.title->thumbPath.empty());
    ASSERT_EQ(read.content.title->images.size(), 1u) << AllProblems(read);
    EXPECT_EQ(read.content.title->images[0].path, L"C:\\kept.png");
    ASSERT_EQ(read.content.title->texts.size(), 1u) << AllProblems(read);
    // The text ending at 1999 after a start at 2000 is dropped, a single millisecond being enough.
    // The one without an EndTime is kept, so a missing end must not be treated as an end at 0.
    EXPECT_EQ(read.content.title->texts[0].content, L"no end given");
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_EQ(read.content.slides[0].path, L"C:\\fine.jpg");
    ASSERT_EQ(read.content.music.size(), 1u);
    // The thumbnail, the first image, the late image, the backwards text, the slide with the line
    // break and the first song make six. The text without an end adds none.
    EXPECT_EQ(read.problems.size(), 6u) << AllProblems(read);
    EXPECT_NE(AllProblems(read).find("control character"), std::string::npos) << AllProblems(read);
    EXPECT_NE(AllProblems(read).find("before it starts"), std::string::npos) << AllProblems(read);
}

// `sides` is pasted into the Title tag as raw attributes, and `reported` is a phrase expected
// among the problems.
struct SizelessTitleCase {
    const char* name;
    const wchar_t* sides; // the title's size attributes as the file gives them
    const char* reported;
};

class SizelessTitle : public testing::TestWithParam<SizelessTitleCase> {};

// A title that has lost its size is still worth keeping for its text, so it gets a substitute size
// and a report instead of being dropped. The slide after it must come through untouched.
TEST_P(SizelessTitle, GetsTheSalvagedSizeKeepsItsTextAndSaysSo)
{
    const SizelessTitleCase& c = GetParam();
    const SProjectReadResult read = ReadProjectText(
        Project(L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"4000\" " + std::wstring(c.sides) +
                L">"
                L"<Text Elements Text=\"Hello\" StartTime=\"0\" EndTime=\"4000\"/></Title></Item>" +
                Item(L"Index=\"1\" Tpye=\"0\" InputFile=\"C:\\a.jpg\" Effect=\"1\"")));
    EXPECT_EQ(read.status, EProjectRead::Partial) << "a title that cannot be drawn is damage";
    ASSERT_TRUE(read.content.title);
    // Both sides are replaced together, even if one was usable: 1280x0 does not keep its 1280.
    EXPECT_EQ(read.content.title->width, kSalvagedTitleWidth);
    EXPECT_EQ(read.content.title->height, kSalvagedTitleHeight);
    ASSERT_EQ(read.content.title->texts.size(), 1u);
    EXPECT_EQ(read.content.title->texts[0].content, L"Hello");
    EXPECT_EQ(read.content.slides.size(), 1u);
    EXPECT_NE(AllProblems(read).find(c.reported), std::string::npos) << AllProblems(read);
}

// The reported size is the one read from the file, not the substitute. Missing attributes count as
// 0, so the last case gives the same 0x0 as the first.
INSTANTIATE_TEST_SUITE_P(
    Sides, SizelessTitle,
    testing::Values(SizelessTitleCase{"ZeroByZero", L"Width=\"0\" Height=\"0\"", "no size (0x0); 640x480 is used"},
                    SizelessTitleCase{"NoHeight", L"Width=\"1280\" Height=\"0\"", "no size (1280x0)"},
                    SizelessTitleCase{"NoWidth", L"Width=\"0\" Height=\"720\"", "no size (0x720)"},
                    SizelessTitleCase{"NeitherGiven", L"Thumb=\"\"", "no size (0x0)"}),
    [](const testing::TestParamInfo<SizelessTitleCase>& info) { return info.param.name; });

// `attributes` holds the complete items that go inside the project root. The numbers are the
// expected results, in the order in which the test compares them.
struct ClampCase {
    const char* name;
    const wchar_t* attributes; // of the title, its one text, and a slide
    int width, height, duration, textStyle, textStart, transition;
    COLORREF color;
};

class ClampedValues : public testing::TestWithParam<ClampCase> {};

// Values out of range are brought to a limit instead of costing the element, but each case must
// still come back as Partial, so that the user hears of the change.
TEST_P(ClampedValues, AreBroughtIntoWhatTheEngineTakes)
{
    const ClampCase& c = GetParam();
    const SProjectReadResult read = ReadProjectText(Project(std::wstring(c.attributes)));
    ASSERT_NE(read.status, EProjectRead::NotAProject);
    EXPECT_EQ(read.status, EProjectRead::Partial) << "a clamp is reported";
    ASSERT_TRUE(read.content.title);
    EXPECT_EQ(read.content.title->width, c.width);
    EXPECT_EQ(read.content.title->height, c.height);
    EXPECT_EQ(read.content.title->totalTimeMs, c.duration);
    ASSERT_EQ(read.content.title->texts.size(), 1u);
    EXPECT_EQ(read.content.title->texts[0].style, c.textStyle);
    EXPECT_EQ(read.content.title->texts[0].start, c.textStart);
    EXPECT_EQ(read.content.title->texts[0].color, c.color);
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_EQ(read.content.slides[0].transition, c.transition);
}

// In the first case a width of 100000 and a height too large for 32 bits both come to
// kMaxTitleSide, and transition 57 comes to 20. In the second, negative times, styles and
// transitions come to 0. The colour is the exception: -1 is expected as 0x00FFFFFF, the same as
// for 2147483647, and not as 0.
INSTANTIATE_TEST_SUITE_P(
    Values, ClampedValues,
    testing::Values(
        ClampCase{
            "Huge",
            L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"2147483647\" Width=\"100000\" "
            L"Height=\"99999999999\">"
            L"<Text Elements Text=\"t\" StartTime=\"900000000\" Effect=\"40\" FontColor=\"2147483647\"/></Title></Item>"
            L"<Item Element Index=\"1\" Tpye=\"0\" InputFile=\"C:\\a.jpg\" Effect=\"57\"/>",
            kMaxTitleSide, kMaxTitleSide, kMaxTitleTimeMs, kMaxTitleStyle, kMaxTitleTimeMs, 20, 0x00FFFFFF},
        ClampCase{"Negative",
                  L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"-4000\" Width=\"-640\" Height=\"-1\">"
                  L"<Text Elements Text=\"t\" StartTime=\"-50\" Effect=\"-3\" FontColor=\"-1\"/></Title></Item>"
                  L"<Item Element Index=\"1\" Tpye=\"2\" InputFile=\"C:\\v.mp4\" Effect=\"-8\"/>",
                  // Sides below 0 come to 0, and a title without a size gets the salvaged one.
                  kSalvagedTitleWidth, kSalvagedTitleHeight, 0, 0, 0, 0, 0x00FFFFFF}),
    [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

// Overlong strings are shortened to the limit, not dropped, and slides beyond kMaxSlides are left
// out.
TEST(ProjectLimits, LongTextsAreCutAndManyItemsStopAtTheLimit)
{
    std::wstring body = L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"4000\" Width=\"64\" Height=\"48\">"
                        L"<Text Elements Text=\"" +
                        std::wstring(kMaxTitleTextLength + 500, L'a') + L"\" Font=\"" +
                        std::wstring(kMaxFontLength + 1, L'f') + L",10,0\"/></Title></Item>";
    // Goes three past the limit. The index starts at 1 because the title holds index 0.
    for (size_t i = 0; i < kMaxSlides + 3; ++i)
        body += Item(L"Index=\"" + std::to_wstring(i + 1) + L"\" Tpye=\"0\" InputFile=\"C:\\p.jpg\" Effect=\"1\"");
    const SProjectReadResult read = ReadProjectText(Project(body));
    ASSERT_TRUE(read.content.title);
    ASSERT_EQ(read.content.title->texts.size(), 1u);
    EXPECT_EQ(read.content.title->texts[0].content.size(), kMaxTitleTextLength);
    EXPECT_EQ(read.content.title->texts[0].font.size(), kMaxFontLength);
    EXPECT_EQ(read.content.slides.size(), kMaxSlides);
    // Two shortened strings and three surplus slides would make five separate reports; expecting
    // three means that the surplus slides are not reported one by one.
    EXPECT_EQ(read.problems.size(), 3u) << AllProblems(read);
}

} // namespace

// Guards against a search through all open elements for each unmatched end tag, which here would
// come to 2000 times 100000, or 200 million looks. `work` receives the number of looks actually
// made, so the check does not depend on the speed of the machine. The bound of 2001 is the 2000
// items plus the root.
TEST(ProjectSalvage, UnmatchedEndTagsCostOneLookEach)
{
    // Deep nesting, then end tags of elements that were never opened: each is answered at once.
    std::wstring text = L"<ZPJ Project>";
    for (int i = 0; i < 2000; ++i)
        text += L"<Item>";
    for (int i = 0; i < 100000; ++i)
        text += L"</Missing>";
    text += L"</ZPJ>";
    std::vector<std::wstring> problems;
    size_t work = 0;
    const std::wstring salvaged = nsProject::SalvageProjectText(text, problems, &work);
    ASSERT_FALSE(salvaged.empty());
    EXPECT_EQ(problems.size(), 100001u); // every stray end tag, and the items the project's end closes
    EXPECT_LE(work, 2001u);              // the open items passed once, by the project's own end tag
}
