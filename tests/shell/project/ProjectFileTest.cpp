// Saving and opening projects: the bytes of the file against golden files written by hand from
// the file format, and what a reopened project puts back into the storyboard.
#include <gtest/gtest.h>

#include "common/StringConv.h"
#include "tests/shell/project/ProjectTestSupport.h"
#include "tests/support/TestFiles.h"

using namespace project_test;
using namespace nsProject;

namespace {

// Checks that saving gives exactly the bytes of the golden files and that reading brings the same
// content back. The golden cases fill a storyboard, save it, open the result in a second
// storyboard and save that again. Other tests compare a reopened storyboard field by field, or
// pass small texts through WriteProjectText and ReadProjectText without a file. Together they pin
// down the item numbering, the handling of titles, the escaping, and the values that a storyboard
// works out for itself.
struct GoldenCase {
    const char* name;
    const wchar_t* file;
    void (*fill)(CTestStoryboard&);
};

class GoldenProject : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenProject, SavedBytesAreTheGoldenFileAndSurviveAReopen)
{
    const GoldenCase& c = GetParam();
    const std::string golden = testsupport::ReadBytes(GoldenFile(c.file));
    // An unreadable golden file is stopped here with a clear message, before it shows up as a
    // puzzling difference in bytes.
    ASSERT_FALSE(golden.empty()) << "golden file missing";

    // The folder and the file name have blanks, '&' and letters outside ASCII.
    testsupport::ScratchFolder folder(L"Projekte \u00e9t\u00e9 & \u0394");
    CTestStoryboard board;
    c.fill(board);
    const std::wstring path = folder.File(L"Urlaub & R\u00fcckblick.KVZ");
    const SProjectOutcome saved = SaveProject(path, board.storyboard);
    ASSERT_TRUE(saved.done) << nsWin::WideToUtf8(saved.message);
    EXPECT_EQ(testsupport::ReadBytes(path), golden);

    // A fresh storyboard, so that whatever the second save writes can only have come from the
    // file.
    CTestStoryboard reopened;
    const SProjectOutcome opened = OpenProject(path, reopened.storyboard, nullptr, nullptr);
    ASSERT_TRUE(opened.done);
    EXPECT_TRUE(opened.message.empty()) << nsWin::WideToUtf8(opened.message);
    const std::wstring again = folder.File(L"again.KVZ");
    ASSERT_TRUE(SaveProject(again, reopened.storyboard).done);
    // Equal bytes after the second save show that opening lost nothing that the format records.
    EXPECT_EQ(testsupport::ReadBytes(again), golden);
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenProject,
                         testing::Values(GoldenCase{"Full", L"Storyboard.KVZ", FillGoldenStoryboard},
                                         GoldenCase{"EmptyTitleNoMusic", L"EmptyTitleNoMusic.KVZ",
                                                    FillPlainStoryboard}),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// Compares values in memory, where the byte comparison cannot tell which field went wrong. The
// expected side comes from the same fill function that the golden case saves.
TEST(ProjectFile, GoldenFileOpensIntoTheSameStoryboard)
{
    CTestStoryboard expected;
    FillGoldenStoryboard(expected);
    CTestStoryboard board;
    ASSERT_TRUE(OpenProject(GoldenFile(L"Storyboard.KVZ"), board.storyboard, nullptr, nullptr).done);

    ASSERT_TRUE(board.storyboard.HasTitle());
    const SC_Title_Profile& title = *board.storyboard.Title();
    const SC_Title_Profile& want = *expected.storyboard.Title();
    EXPECT_EQ(title.totalTimeMs, want.totalTimeMs);
    EXPECT_EQ(title.thumbPath, want.thumbPath);
    EXPECT_EQ(title.width, want.width);
    EXPECT_EQ(title.height, want.height);
    // The list sizes are asserted before the first entry is used; an empty list would otherwise be
    // read out of bounds.
    ASSERT_EQ(title.images.size(), 1u);
    EXPECT_EQ(title.images[0].path, want.images[0].path);
    EXPECT_EQ(title.images[0].style, 3);
    EXPECT_TRUE(EqualRect(&title.images[0].location, &want.images[0].location));
    EXPECT_EQ(title.images[0].stop, 1000);
    ASSERT_EQ(title.texts.size(), 1u);
    EXPECT_EQ(title.texts[0].content, want.texts[0].content);
    EXPECT_EQ(title.texts[0].font, want.texts[0].font);
    EXPECT_EQ(title.texts[0].color, want.texts[0].color);
    EXPECT_TRUE(EqualRect(&title.texts[0].location, &want.texts[0].location));
    EXPECT_EQ(title.texts[0].start, 500);
    EXPECT_EQ(title.texts[0].end, 5500);

    const auto items = board.Items();
    const auto wanted = expected.Items();
    ASSERT_EQ(items.size(), wanted.size());
    for (size_t i = 0; i < items.size(); ++i) {
        // Adds the item's index to each failure message inside the loop.
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].type, wanted[i].type);
        EXPECT_EQ(items[i].sourcePath, wanted[i].sourcePath);
        EXPECT_EQ(items[i].durationMs, wanted[i].durationMs);
        EXPECT_EQ(items[i].transitionKind, wanted[i].transitionKind);
        EXPECT_EQ(items[i].firstFramePath, wanted[i].firstFramePath);
    }
    EXPECT_EQ(board.storyboard.Music(), expected.storyboard.Music());
}

SProjectReadResult Read(const std::wstring& text)
{
    return ReadProjectText(text);
}

// Item numbers count the title if there is one, so without it the first slide must be written as
// 0. An empty music list is still written, as an empty Music element, and reads back as no music
// without making the file Partial.
TEST(ProjectFile, WithoutATitleTheFirstSlideHasIndexZero)
{
    CTestStoryboard board;
    board.storyboard.AddSlide({nsStoryboard::SlotVideo, L"C:\\v.mp4", 3});
    std::vector<SC_Slide_Item> items = board.Items();
    const std::wstring text = WriteProjectText(items, {});
    EXPECT_NE(text.find(L"<Item Element Index=\"0\" Tpye=\"2\" InputFile=\"C:\\v.mp4\" Effect=\"3\"/>"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"<Music/>"), std::wstring::npos);
    const SProjectReadResult read = Read(text);
    EXPECT_EQ(read.status, EProjectRead::Complete);
    EXPECT_FALSE(read.content.title);
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_TRUE(read.content.music.empty());
}

// The second title, at index 1, is passed over without a report: the status stays Complete and the
// values 3000 and a.jpg come from the first. It does not turn into a slide either, so the picture
// is the only one.
TEST(ProjectFile, OnlyTheTitleAtIndexZeroBecomesTheTitleCard)
{
    const SProjectReadResult read = Read(L"<ZPJ Project>"
                                         L"<Item Element Index=\"0\" Tpye=\"3\"><Title Duration=\"3000\" "
                                         L"Thumb=\"a.jpg\" Width=\"320\" Height=\"240\"/></Item>"
                                         L"<Item Element Index=\"1\" Tpye=\"3\"><Title Duration=\"9000\" "
                                         L"Thumb=\"b.jpg\" Width=\"64\" Height=\"48\"/></Item>"
                                         L"<Item Element Index=\"2\" Tpye=\"0\" InputFile=\"C:\\p.jpg\" Effect=\"5\"/>"
                                         L"</ZPJ>");
    EXPECT_EQ(read.status, EProjectRead::Complete);
    ASSERT_TRUE(read.content.title);
    EXPECT_EQ(read.content.title->thumbPath, L"a.jpg");
    EXPECT_EQ(read.content.title->totalTimeMs, 3000);
    EXPECT_TRUE(read.content.title->images.empty());
    EXPECT_TRUE(read.content.title->texts.empty());
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_EQ(read.content.slides[0].transition, 5);
}

// Also shows that &amp; is decoded both in an attribute and in element text.
TEST(ProjectFile, RootWithoutItsSecondWordIsAProject)
{
    const SProjectReadResult read =
        Read(L"<ZPJ><Item Element Index=\"0\" Tpye=\"0\" InputFile=\"C:\\p &amp; q.jpg\" Effect=\"1\"/>"
             L"<Music><Path>C:\\m &amp; n.mp3</Path></Music></ZPJ>");
    EXPECT_EQ(read.status, EProjectRead::Complete);
    ASSERT_EQ(read.content.slides.size(), 1u);
    EXPECT_EQ(read.content.slides[0].path, L"C:\\p & q.jpg");
    ASSERT_EQ(read.content.music.size(), 1u);
    EXPECT_EQ(read.content.music[0], L"C:\\m & n.mp3");
}

// The slide's element stores only its index, kind, path and transition. The duration of 2000 ms
// and the frame paths therefore have to be supplied by the storyboard when the slide is added
// again.
TEST(ProjectFile, PicturesReadBackWithTheStripsDurationAndTheirOwnFrames)
{
    CTestStoryboard board;
    board.storyboard.AddSlide({nsStoryboard::SlotPicture, L"C:\\a.jpg", 7});
    const std::wstring text = WriteProjectText(board.Items(), {});
    CTestStoryboard reopened;
    // The temporary result lives until the loop ends because `slides` is reached as a data member.
    // Through a function returning a reference, older language standards would destroy it before
    // the first pass.
    for (const SProjectSlide& slide : Read(text).content.slides)
        reopened.storyboard.AddSlide(
            {slide.type == SlideTypePicture ? nsStoryboard::SlotPicture : nsStoryboard::SlotVideo, slide.path,
             slide.transition});
    const auto items = reopened.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, SlideTypePicture);
    EXPECT_EQ(items[0].durationMs, 2000);
    EXPECT_EQ(items[0].firstFramePath, L"C:\\a.jpg");
    EXPECT_EQ(items[0].lastFramePath, L"C:\\a.jpg");
    EXPECT_EQ(items[0].transitionKind, 7);
}

} // namespace

namespace {

// An XML reader may turn raw line breaks and tabs in an attribute into blanks, so the writer has
// to store them as character references: CR, LF and tab become &#13;, &#10; and &#9;.
TEST(ProjectFile, LineBreaksInTitleTextsSurviveTheFile)
{
    SC_Title_Profile title;
    title.width = 64;
    title.height = 48;
    SC_Title_Text text;
    text.content = L"erste Zeile\r\nzweite\tZeile";
    title.texts.push_back(text);
    SC_Slide_Item item;
    item.type = SlideTypeTitle;
    // The item only points to the title, which therefore has to live until the text is written.
    item.titleProfile = &title;
    const std::wstring written = WriteProjectText({item}, {});
    EXPECT_NE(written.find(L"erste Zeile&#13;&#10;zweite&#9;Zeile"), std::wstring::npos);
    const SProjectReadResult read = ReadProjectText(written);
    ASSERT_TRUE(read.content.title);
    ASSERT_EQ(read.content.title->texts.size(), 1u);
    EXPECT_EQ(read.content.title->texts[0].content, text.content);
}

} // namespace
