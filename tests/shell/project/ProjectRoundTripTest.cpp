// What a project file opens into, a save keeps: opening, saving and opening again gives the same
// storyboard, for the golden files and for the golden file with any one attribute left out.
#include <gtest/gtest.h>

#include <sstream>

#include "common/StringConv.h"
#include "shell/storyboard/ProjectFile.h"
#include "tests/shell/project/ProjectTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace project_test;
using namespace nsProject;

namespace {

// Checks that a project keeps its meaning through opening and saving, even when its file lacks an
// attribute. Cases makes the inputs from two golden files and from copies of one of them with a
// single attribute cut out. For each input the test reads the file directly to get the expected
// content, then opens it into a storyboard, saves that and reads the result. Dump turns both
// contents into text, so a failed comparison shows the differing line. A separate test parses a
// short text to pin how a missing end time is filled in.
std::string Quoted(const std::wstring& text)
{
    // The quotes make empty text and spaces at the ends visible in a failed comparison.
    return "\"" + nsWin::WideToUtf8(text) + "\"";
}

// Finishes a line that the caller has begun, so the picture or text must be written first.
// Pictures and texts share it, which keeps their timing in one form.
void DumpTiming(std::ostringstream& out, int style, const RECT& location, int start, int stop, int end)
{
    out << " style " << style << " at " << location.left << "," << location.top << "," << location.right << ","
        << location.bottom << " from " << start << " rest " << stop << " to " << end << "\n";
}

// Every field the file carries, one line per thing, so a difference names what was lost.
std::string Dump(const SProjectContent& content)
{
    std::ostringstream out;
    // A content without a title gives no title line, while an empty title still gives one with its
    // size and length. Losing an empty title therefore shows as a difference.
    if (content.title) {
        const SC_Title_Profile& title = *content.title;
        out << "title " << title.width << "x" << title.height << " " << title.totalTimeMs << " ms thumb "
            << Quoted(title.thumbPath) << "\n";
        for (const SC_Title_Image& image : title.images) {
            out << "  picture " << Quoted(image.path);
            DumpTiming(out, image.style, image.location, image.start, image.stop, image.end);
        }
        for (const SC_Title_Text& text : title.texts) {
            out << "  text " << Quoted(text.content) << " font " << Quoted(text.font) << " colour " << text.color;
            DumpTiming(out, text.style, text.location, text.start, text.stop, text.end);
        }
    }
    for (const SProjectSlide& slide : content.slides)
        out << "slide " << slide.type << " " << Quoted(slide.path) << " transition " << slide.transition << "\n";
    for (const std::wstring& song : content.music)
        out << "music " << Quoted(song) << "\n";
    return out.str();
}

// The name becomes part of the test name, so it must be unique and hold just letters, digits and
// underscores. Empty bytes mean that the input could not be made.
struct RoundTripCase {
    std::string name;
    std::string bytes;
};

std::string Golden(const wchar_t* name)
{
    return testsupport::ReadBytes(GoldenFile(name));
}

// The golden storyboard with one attribute of the first element that starts with `marker` left out.
std::string WithoutAttribute(const std::string& marker, const std::string& attribute)
{
    std::string text = Golden(L"Storyboard.KVZ");
    const size_t element = text.find(marker);
    const size_t close = text.find('>', element);
    // The space before and the =" after make the whole name match: Font does not find FontColor.
    const size_t at = text.find(" " + attribute + "=\"", element);
    // Searching from npos gives npos again, so one check after the three searches is enough. An
    // attribute found behind the closing bracket belongs to a later element and counts as missing.
    if (element == std::string::npos || at == std::string::npos || at > close)
        return {};
    // The 3 stands for the space, the equals sign and the opening quote. For Width="64" with its
    // space at 10, the value starts at 10 + 5 + 3 = 18 and the closing quote is at 20, so 20 + 1 -
    // 10 = 11 characters go, the leading space among them.
    const size_t valueEnd = text.find('"', at + attribute.size() + 3);
    return text.erase(at, valueEnd + 1 - at);
}

// Runs while the test suite is being set up, where no test can fail yet. A missing file or
// attribute is passed on as empty bytes, and the test itself reports it.
std::vector<RoundTripCase> Cases()
{
    std::vector<RoundTripCase> cases = {{"Storyboard", Golden(L"Storyboard.KVZ")},
                                        {"EmptyTitleNoMusic", Golden(L"EmptyTitleNoMusic.KVZ")}};
    struct Element {
        const char* name;
        const char* marker;
        // The names are spelled as the file has them, Tpye included. Another spelling would not be
        // found, and its case would fail for having no bytes.
        std::vector<const char*> attributes;
    };
    const Element elements[] = {
        {"TitleItem", "<Item Element Index=\"0\"", {"Index", "Tpye"}},
        {"Title", "<Title ", {"Duration", "Thumb", "Width", "Height"}},
        {"Picture",
         "<Image Elements",
         {"Path", "StartTime", "Stop", "EndTime", "Effect", "Left", "Top", "Bottom", "Right"}},
        {"Text",
         "<Text Elements",
         {"Text", "StartTime", "Stop", "EndTime", "Effect", "Font", "FontColor", "Left", "Top", "Bottom", "Right"}},
        {"Video", "<Item Element Index=\"2\"", {"Index", "Tpye", "InputFile", "Effect"}},
    };
    // Two golden files and 2 + 4 + 9 + 11 + 4 attributes make 32 cases, with names such as
    // PictureWithoutStop.
    for (const Element& element : elements)
        for (const char* attribute : element.attributes)
            cases.push_back(
                {std::string(element.name) + "Without" + attribute, WithoutAttribute(element.marker, attribute)});
    return cases;
}

class ProjectRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ProjectRoundTrip, OpenSaveAndOpenAgainGiveTheSameStoryboard)
{
    const RoundTripCase& c = GetParam();
    ASSERT_FALSE(c.bytes.empty()) << "the golden file or the attribute to leave out is missing";
    testsupport::ScratchFolder folder(L"roundtrip");
    const std::wstring first = folder.File(L"first.KVZ");
    ASSERT_TRUE(testsupport::WriteBytes(first, c.bytes));
    const SProjectReadResult read = ReadProjectFile(first);
    // A file with an attribute cut out may read as less than complete, so just the outright
    // refusal is ruled out. What was understood is the expected content.
    ASSERT_NE(read.status, EProjectRead::NotAProject);

    CTestStoryboard board;
    ASSERT_TRUE(OpenProject(first, board.storyboard, nullptr, nullptr).done);
    const std::wstring saved = folder.File(L"saved.KVZ");
    ASSERT_TRUE(SaveProject(saved, board.storyboard).done);
    const SProjectReadResult again = ReadProjectFile(saved);
    // The saved file must read as complete whatever the status of the first read, because the
    // storyboard now supplies the values.
    EXPECT_EQ(again.status, EProjectRead::Complete)
        << nsWin::WideToUtf8(again.problems.empty() ? L"" : again.problems[0]);
    EXPECT_EQ(Dump(again.content), Dump(read.content));

    // And the saved file is a fixed point: saving it again writes the same bytes.
    CTestStoryboard reopened;
    ASSERT_TRUE(OpenProject(saved, reopened.storyboard, nullptr, nullptr).done);
    const std::wstring resaved = folder.File(L"resaved.KVZ");
    ASSERT_TRUE(SaveProject(resaved, reopened.storyboard).done);
    // The comparison is with the first save and not with the source, whose bytes may differ where
    // an attribute was cut out.
    EXPECT_EQ(testsupport::ReadBytes(resaved), testsupport::ReadBytes(saved));
}

INSTANTIATE_TEST_SUITE_P(Files, ProjectRoundTrip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The picture has a start of 300 but no stop and no end, so it ends at 300. The text starts at 500
// and stops at 1500, so it ends at 1500. The end thus falls back to the stop, and without a stop
// to the start.
TEST(ProjectRoundTrip, AnElementWithoutAnEndLastsUntilItComesToRest)
{
    const SProjectReadResult read = ReadProjectText(
        L"<ZPJ Project><Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"4000\" Width=\"64\" Height=\"48\">"
        L"<Image Elements Path=\"C:\\p.png\" StartTime=\"300\"/>"
        L"<Text Elements Text=\"t\" StartTime=\"500\" Stop=\"1500\"/></Title></Item></ZPJ>");
    EXPECT_EQ(read.status, EProjectRead::Complete);
    ASSERT_TRUE(read.content.title);
    ASSERT_EQ(read.content.title->images.size(), 1u);
    EXPECT_EQ(read.content.title->images[0].end, 300);
    ASSERT_EQ(read.content.title->texts.size(), 1u);
    EXPECT_EQ(read.content.title->texts[0].end, 1500);
}

} // namespace
