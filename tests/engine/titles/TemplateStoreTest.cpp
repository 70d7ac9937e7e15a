// The template store read from small fixture folders: grammar and element order, values,
// timing, title folders, lookups, and broken or missing files.
#include "engine/titles/TemplateStore.h"

#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "common/MarkupDocument.h"
#include "engine/titles/TemplateValues.h"
#include "tests/engine/titles/TemplateFixture.h"

namespace {

using templatetest::WriteFile;

// Checks how template descriptions become a store of transitions, title groups and titles, first
// through the functions that read single values and then through whole stores. A store test writes
// its files below a scratch folder and only then constructs the store, which reads them in its
// constructor; LoadTitleTemplate adds one more title folder later. The large XML text is shared,
// so several expected counts and orders depend on its two groups and three titles. Many cases feed
// unusable input and expect the default, or the text as written, to remain.
struct TimingCase {
    // These four are the values as a template gives them, where -1 means not set; the three below
    // are the expected results, counted from the start of the title.
    int total, startT, stopT, duration;
    int start, stop, end;
};

class TimingNormalisation : public testing::TestWithParam<TimingCase> {};

TEST_P(TimingNormalisation, Table)
{
    const TimingCase& c = GetParam();
    const STemplateTiming timing = NormalizeTemplateTiming(c.total, c.startT, c.stopT, c.duration);
    EXPECT_EQ(timing.start, c.start);
    EXPECT_EQ(timing.stop, c.stop);
    EXPECT_EQ(timing.end, c.end);
}

// In the first case the duration becomes 4000 - 500 = 3500 and stop and end both land on 500 +
// 3500 = 4000. In the second, stop is 1000 + 800 and end 1000 + 2000. In the third, 3000 + 2500 =
// 5500 passes the total of 5000, so nothing is converted. The start of 6000 gives a duration of
// 4000 - 6000 = -2000, which is kept as the end while stop stays -1.
INSTANTIATE_TEST_SUITE_P(
    Table, TimingNormalisation,
    testing::Values(TimingCase{4000, 500, -1, -1, 500, 4000, 4000}, // until the end of the title, resting at its end
                    TimingCase{5000, 1000, 800, 2000, 1000, 1800, 3000}, // stop and duration relative to the start
                    TimingCase{5000, 3000, 700, 2500, 3000, 700, 2500},  // past the end: kept as read (never visible)
                    TimingCase{5000, 0, 3000, 2000, 0, 3000, 2000},      // stop after the duration: kept as read
                    TimingCase{5000, 0, 2000, 2000, 0, 2000, 2000},      // stop exactly at the duration
                    TimingCase{5000, 0, -1, 5000, 0, 5000, 5000},        // exactly the whole title
                    TimingCase{5000, 200, 100, 0, 200, 100, 0},          // duration 0: nothing changes
                    TimingCase{0, 200, 100, 300, 200, 100, 300},         // no total time: nothing changes
                    TimingCase{-1, 200, -1, -1, 200, -1, -1},
                    TimingCase{4000, 6000, -1, -1, 6000, -1, -2000}, // a start past the end keeps d = T - s
                    TimingCase{4000, -500, -1, -1, 0, 4000, 4000},   // a negative start counts as 0
                    TimingCase{4000, -2147483647, 100, 200, 0, 100, 200}));

// The text gives left, top, width and height, while the RECT holds edges: 10,20,30,40 becomes
// right 10 + 30 = 40 and bottom 20 + 40 = 60. A lone -1 is a mark of its own that sets left and
// top only.
TEST(TemplateValues, LocationPoint)
{
    struct Case {
        const wchar_t* text;
        RECT expected;
    } cases[] = {
        {L"10,20,30,40", {10, 20, 40, 60}},
        {L" 10, 20,  30,40", {10, 20, 40, 60}}, // blanks before a number are skipped
        {L"10 ,20,30,40", {7, 7, 7, 7}},        // but not before a comma
        {L"-1", {-1, -1, 7, 7}},
        {L"10,20,0,5", {7, 7, 7, 7}}, // zero width: not set
        {L"10,20,5,-5", {7, 7, 7, 7}},
        {L"10,20,30", {7, 7, 7, 7}},
        {L"a,b,c,d", {7, 7, 7, 7}},
        {L"", {7, 7, 7, 7}},
        {L"2147483000,0,1000,10", {7, 7, 7, 7}}, // the right edge would overflow
        {L"0,2147483647,5,1", {7, 7, 7, 7}},
        {L"2147483000,0,647,10", {2147483000, 0, 2147483647, 10}},
    };
    for (const Case& c : cases) {
        // The sevens show which edges were left alone, since a refused text must not change the
        // rectangle at all. The right edge 2147483000 + 1000 does not fit into 32 bits, but
        // 2147483000 + 647 = 2147483647 just does.
        RECT location{7, 7, 7, 7};
        ApplyLocationPoint(c.text, location);
        EXPECT_TRUE(EqualRect(&location, &c.expected)) << testing::PrintToString(std::wstring(c.text));
    }
    // The mark is handled by ApplyLocationPoint; for the plain parser it is no rectangle.
    EXPECT_FALSE(ParseLocationRect(L"-1").has_value());
}

TEST(TemplateValues, ColourSizeAndDecimals)
{
    // A colour needs all three numbers, and blanks before a number are allowed.
    EXPECT_EQ(ParseTemplateColor(L"255, 0,128"), RGB(255, 0, 128));
    EXPECT_FALSE(ParseTemplateColor(L"255,0").has_value());
    EXPECT_FALSE(ParseTemplateColor(L"red").has_value());
    const auto size = ParseVideoSize(L"720, 480");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->cx, 720);
    EXPECT_EQ(size->cy, 480);
    EXPECT_FALSE(ParseVideoSize(L"720").has_value());
    // Each side must lie between 1 and 4096, and one bad side spoils the whole size. The two lines
    // after the loop test both limits from the inside.
    for (const wchar_t* unusable : {L"0,0", L"-640,480", L"640,-480", L"100000,100000", L"4097,100", L"1,0"})
        EXPECT_FALSE(ParseVideoSize(unusable).has_value()) << testing::PrintToString(std::wstring(unusable));
    EXPECT_TRUE(ParseVideoSize(L"4096,4096").has_value());
    EXPECT_TRUE(ParseVideoSize(L"1,1").has_value());
    // Leading blanks are skipped and reading ends at the first character that is no digit. With no
    // digits at all the result is 0, which cannot be told from a written 0.
    EXPECT_EQ(ReadTemplateDecimal(L"  42ms"), 42);
    EXPECT_EQ(ReadTemplateDecimal(L"-1"), -1);
    EXPECT_EQ(ReadTemplateDecimal(L"x"), 0);
    EXPECT_EQ(ReadTemplateDecimal(L""), 0);
}

class TemplateStoreFixture : public testing::Test {
protected:
    testsupport::ScratchFolder root{L"templates"};
    nsWin::CGdiplusSession gdiplus;

    // The constructor reads the folder, so a test must have written its main template before it
    // calls this.
    SC_Profile_Templates Load() { return SC_Profile_Templates(root.Path()); }
};

// Holds its oddities on purpose: id 7 appears twice, one icon has no file, one video size is a
// word, one colour has two numbers and one style is 12. Tests that add title folders also count on
// the three titles with ids 7, 8 and 7, so a title added here changes their expectations.
constexpr char kTemplateXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates>
<Transitions description="Transition">
<Transition id="1" title="Iris open" icon="01.png"/>
<Transition id="2" title="No icon" icon="missing.png"/>
</Transitions>
<Titles description="Titles">
<TitleGroupInfo>
<Group id="1" description="Classic"/>
<Group id="2" description="Motion"/>
</TitleGroupInfo>
<Title id="7" description="First &amp; best" Totaltime="4000" Thumb="thumb7.jpg" GroupID="2" VideoSize="720,480">
<Images>
<Image Path="bg.jpg" StartT="0" StopT="-1" Duration="-1" LocationPoint="-1" style="0"/>
<Image Path="star.png" StartT="500" StopT="200" Duration="1000" LocationPoint="10,20,30,40" style="12"/>
</Images>
<Texts>
<Text content="Hello" Color="255,0,0" Font="" StartT="500" StopT="-1" Duration="-1" LocationPoint="100,50,200,60" style="2"/>
<Text content="World" Color="1,2" Font="DejaVu Sans,24,1" StartT="1000" StopT="800" Duration="2000" LocationPoint="-1" style="-1"/>
</Texts>
</Title>
<Title id="8" description="Sizeless" Totaltime="3000" Thumb="" GroupID="1" VideoSize="wide">
</Title>
<Title id="7" description="Second seven" Totaltime="1000"/>
</Titles>
</Templates>
)";

TEST_F(TemplateStoreFixture, ReadsTransitionsGroupsTitlesAndElements)
{
    // The using-declaration above puts the fixture's WriteFile in front of the Windows function of
    // the same name.
    WriteFile(root, L"Template.xml", kTemplateXml);
    // One letter is enough as content, since only the existence of the file matters here. No file
    // is written for missing.png and star.png, so these two names must come back unchanged.
    WriteFile(root, L"Transition\\01.png", "x");
    WriteFile(root, L"Titles\\bg.jpg", "x");
    WriteFile(root, L"Titles\\thumb7.jpg", "x");
    SC_Profile_Templates store = Load();

    // The types 1 for transitions and 2 for titles are the ones that FindProfile takes as its
    // first argument.
    EXPECT_EQ(store.transitions.GetType(), 1);
    EXPECT_EQ(store.transitions.GetDescription(), L"Transition");
    ASSERT_EQ(store.transitions.transitions.size(), 2u);
    const SC_Profile_Transition_Info& iris = store.transitions.transitions.front();
    EXPECT_EQ(iris.id, 1);
    EXPECT_EQ(iris.title, L"Iris open");
    EXPECT_EQ(iris.GetThumbPath(), root.Path() + L"Transition\\01.png");
    EXPECT_EQ(store.transitions.transitions.back().icon, L"missing.png"); // not found: as written

    EXPECT_EQ(store.titles.GetType(), 2);
    EXPECT_EQ(store.titles.GetDescription(), L"Titles");
    const std::vector<SC_Title_Group> groups = store.GetTitleGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].kind, 2);
    EXPECT_EQ(groups[1].id, 2);
    EXPECT_EQ(groups[1].description, L"Motion");

    // Both titles with id 7 are kept; only the lookup prefers the first.
    ASSERT_EQ(store.titles.titles.size(), 3u);
    const SC_Title_Profile& title = store.titles.titles.front();
    EXPECT_EQ(title.id, 7);
    EXPECT_EQ(title.groupId, 2);
    EXPECT_EQ(title.description, L"First & best");
    EXPECT_EQ(title.totalTimeMs, 4000);
    EXPECT_EQ(title.width, 720);
    EXPECT_EQ(title.height, 480);
    EXPECT_EQ(title.GetThumbPath(), root.Path() + L"Titles\\thumb7.jpg");

    ASSERT_EQ(title.images.size(), 2u);
    const SC_Title_Image& background = title.images[0];
    EXPECT_EQ(background.path, root.Path() + L"Titles\\bg.jpg");
    EXPECT_EQ(background.location.left, -1);
    EXPECT_EQ(background.location.top, -1);
    EXPECT_EQ(background.start, 0);
    // The image has no stop and no duration, so both become the total time of 4000.
    EXPECT_EQ(background.stop, 4000);
    EXPECT_EQ(background.end, 4000);
    const SC_Title_Image& star = title.images[1];
    EXPECT_EQ(star.path, L"star.png");
    EXPECT_EQ(star.style, 0); // 12 is no style: the default stays
    const RECT starRect{10, 20, 40, 60};
    EXPECT_TRUE(EqualRect(&star.location, &starRect));
    EXPECT_EQ(star.start, 500);
    // Stop and duration count from the start: 500 + 200 = 700 and 500 + 1000 = 1500.
    EXPECT_EQ(star.stop, 700);
    EXPECT_EQ(star.end, 1500);

    ASSERT_EQ(title.texts.size(), 2u);
    const SC_Title_Text& hello = title.texts[0];
    EXPECT_EQ(hello.content, L"Hello");
    EXPECT_EQ(hello.color, RGB(255, 0, 0));
    EXPECT_EQ(hello.font, L"Arial"); // an empty font
    EXPECT_EQ(hello.style, 2);
    EXPECT_EQ(hello.location.left, 100);
    // The top of 50 plus the height of 60.
    EXPECT_EQ(hello.location.bottom, 110);
    EXPECT_EQ(hello.start, 500);
    EXPECT_EQ(hello.stop, 4000);
    EXPECT_EQ(hello.end, 4000);
    const SC_Title_Text& world = title.texts[1];
    EXPECT_EQ(world.color, SC_Title_Text{}.color); // two numbers are no colour
    EXPECT_EQ(world.font, L"DejaVu Sans,24,1");
    // A style of -1 is not taken, so the default 0 stays, just as for the image with style 12.
    EXPECT_EQ(world.style, 0);
    EXPECT_EQ(world.location.left, -1);
    EXPECT_EQ(world.start, 1000);
    EXPECT_EQ(world.stop, 1800);
    // 1000 + 2000 = 3000 lies within the total of 4000, so the duration is converted to an end
    // time.
    EXPECT_EQ(world.end, 3000);

    const SC_Title_Profile& sizeless = *std::next(store.titles.titles.begin());
    // The word in VideoSize gives no numbers, so the default of 640 by 480 remains.
    EXPECT_EQ(sizeless.width, 640);
    EXPECT_EQ(sizeless.height, 480);
    EXPECT_EQ(sizeless.thumbPath, L"");
    EXPECT_TRUE(sizeless.images.empty());
    EXPECT_TRUE(sizeless.texts.empty());
}

TEST_F(TemplateStoreFixture, LookupsByTypeAndIdFirstMatchWins)
{
    WriteFile(root, L"Template.xml", kTemplateXml);
    SC_Profile_Templates store = Load();
    // The type picks the list to search, so equal ids of a title and a transition do not get in
    // each other's way.
    EXPECT_EQ(store.FindProfile(1, 7), nullptr); // title 7 exists, transition 7 does not
    SC_Profile_ShortInfo* transition = store.FindProfile(1, 2);
    ASSERT_NE(transition, nullptr);
    // The thumb path of a transition is its icon, here as written because no such file exists.
    EXPECT_EQ(transition->GetThumbPath(), L"missing.png");
    SC_Title_Profile* seven = store.FindTitle(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->description, L"First & best");
    // Both lookups must give the same object and not merely an equal one.
    EXPECT_EQ(store.FindProfile(2, 7), seven);
    EXPECT_EQ(store.FindProfile(3, 1), nullptr);
    EXPECT_EQ(store.FindProfile(0, 1), nullptr);
    EXPECT_EQ(store.FindTitle(99), nullptr);
}

// The order of the elements counts. A title whose texts stand before its images loses the texts
// but keeps both images, while an empty Images element is enough for the texts behind it to be
// read.
TEST_F(TemplateStoreFixture, TextsBeforeImagesAreNotSeen)
{
    WriteFile(root, L"Template.xml", R"(<Templates>
<Titles description="T">
<Title id="1" Totaltime="1000">
<Texts><Text content="lost"/></Texts>
<Images><Image Path="a.png"/><Image Path="b.png"/></Images>
</Title>
<Title id="2"><Images/><Texts><Text content="kept"/></Texts></Title>
</Titles>
</Templates>)");
    SC_Profile_Templates store = Load();
    ASSERT_EQ(store.titles.titles.size(), 2u);
    EXPECT_EQ(store.titles.titles.front().images.size(), 2u);
    EXPECT_TRUE(store.titles.titles.front().texts.empty());
    ASSERT_EQ(store.titles.titles.back().texts.size(), 1u);
    EXPECT_EQ(store.titles.titles.back().texts[0].content, L"kept");
}

// Titles 1 and 2 stand before the group info and are lost. In a template with groups, the group
// info therefore has to come first.
TEST_F(TemplateStoreFixture, GroupInfoAfterTheTitlesHidesThem)
{
    WriteFile(root, L"Template.xml", R"(<Templates><Titles description="T">
<Title id="1"/><Title id="2"/>
<TitleGroupInfo><Group id="5" description="late"/></TitleGroupInfo>
<Title id="3"/>
</Titles></Templates>)");
    SC_Profile_Templates store = Load();
    ASSERT_EQ(store.titles.groups.size(), 1u);
    ASSERT_EQ(store.titles.titles.size(), 1u); // only the title after the group info
    EXPECT_EQ(store.titles.titles.front().id, 3);
}

// The same rule of order one level higher: the transitions are found, and the titles in front of
// them are not.
TEST_F(TemplateStoreFixture, TransitionsAfterTitlesHideTheTitles)
{
    WriteFile(root, L"Template.xml", R"(<Templates>
<Titles description="T"><Title id="1"/></Titles>
<Transitions description="X"><Transition id="3"/></Transitions>
</Templates>)");
    SC_Profile_Templates store = Load();
    EXPECT_EQ(store.transitions.transitions.size(), 1u);
    EXPECT_TRUE(store.titles.titles.empty());
}

class BrokenTemplateXml : public testing::TestWithParam<const char*> {};

TEST_P(BrokenTemplateXml, GivesAnEmptyStore)
{
    testsupport::ScratchFolder root(L"broken");
    const nsWin::CGdiplusSession gdiplus;
    // A null parameter stands for a folder that has no Template.xml at all.
    if (GetParam())
        WriteFile(root, L"Template.xml", GetParam());
    SC_Profile_Templates store(root.Path());
    EXPECT_TRUE(store.transitions.transitions.empty());
    EXPECT_TRUE(store.titles.titles.empty());
    EXPECT_TRUE(store.titles.groups.empty());
    // Some of the broken texts contain a readable transition 1 before the error. Nothing of it may
    // remain, so a description counts as a whole or not at all.
    EXPECT_EQ(store.FindProfile(1, 1), nullptr);
}

// Besides the absent and the empty file, the cases include an element that is never closed, a
// wrong closing tag, an attribute given twice, and sound XML under a root element of another name.
INSTANTIATE_TEST_SUITE_P(Table, BrokenTemplateXml,
                         testing::Values(nullptr, "", "\xFF\xFE\x00",
                                         "<Templates><Transitions description=\"T\"><Transition id=\"1\"/>",
                                         "<Templates><Titles description=\"T\"><Title id=\"1\"></Titles></Templates>",
                                         "<Other><Transitions><Transition id=\"1\"/></Transitions></Other>",
                                         "<Templates a=\"1\" a=\"2\"/>", "not xml at all"));

TEST_F(TemplateStoreFixture, TitleFoldersAddTitlesAndTheirFirstNewGroup)
{
    WriteFile(root, L"Template.xml", kTemplateXml);
    // Beach is written before Alps, so that reading in the order of creation would give a
    // different list from reading by name.
    WriteFile(root, L"Title\\Beach\\Template.xml", R"(<Templates><Titles description="Title\Beach">
<TitleGroupInfo><Group id="2" description="Motion again"/></TitleGroupInfo>
<Title id="20" description="Waves" Thumb="thumb.jpg" Totaltime="2000"><Images><Image Path="sea.jpg"/></Images></Title>
</Titles></Templates>)");
    WriteFile(root, L"Title\\Beach\\thumb.jpg", "x");
    WriteFile(root, L"Title\\Beach\\sea.jpg", "x");
    WriteFile(root, L"Title\\Alps\\Template.xml", R"(<Templates><Titles description="Title\Alps">
<TitleGroupInfo><Group id="9" description="Mountains"/><Group id="10" description="never read"/></TitleGroupInfo>
<Title id="30" description="Peaks"/><Title id="31" description="Snow"/>
</Titles></Templates>)");
    WriteFile(root, L"Title\\Hidden\\Template.xml", R"(<Templates><Titles description="Title\Hidden">
<Title id="40"/></Titles></Templates>)");
    // Hiding the folder is all that sets it apart from the others; its title 40 must not turn up.
    SetFileAttributesW(root.File(L"Title\\Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    // A folder without a description and, below, a file lying among the folders must both be
    // passed over.
    templatetest::MakeFolder(root, L"Title\\Empty");
    WriteFile(root, L"Title\\NotAFolder.xml", "<Templates/>");

    SC_Profile_Templates store = Load();
    std::vector<int> ids;
    for (const SC_Title_Profile& title : store.titles.titles)
        ids.push_back(title.id);
    // The order also settles which title wins a lookup when ids are equal: those of the main file
    // come before those of the folders.
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 7, 30, 31, 20})); // main file first, then folders by name
    const std::vector<SC_Title_Group> groups = store.GetTitleGroups();
    // Two groups from the main file and one from Alps. Beach offers only group 2, which is known
    // already, and of the two groups in Alps only the first is taken.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].id, 9);
    EXPECT_EQ(groups[1].description, L"Motion");          // group 2 existed already
    EXPECT_EQ(store.titles.description, L"Title\\Beach"); // the last folder's description
    const SC_Title_Profile* waves = store.FindTitle(20);
    ASSERT_NE(waves, nullptr);
    // Files named in a title folder are looked up in that folder and not in Titles.
    EXPECT_EQ(waves->thumbPath, root.Path() + L"Title\\Beach\\thumb.jpg");
    ASSERT_EQ(waves->images.size(), 1u);
    EXPECT_EQ(waves->images[0].path, root.Path() + L"Title\\Beach\\sea.jpg");
}

// A 12-byte font that claims 65535 tables: the system's font parser crashes on it.
const std::string kCrashingFont("\x00\x01\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 12);

// One bad font rules out the whole folder, although its description is sound, while the folder
// beside it is read as usual. Adding the broken folder by hand afterwards is refused in the same
// way.
TEST_F(TemplateStoreFixture, ATitleFolderWithABrokenFontIsSkipped)
{
    WriteFile(root, L"Template.xml", kTemplateXml);
    WriteFile(root, L"Title\\Broken\\Template.xml", R"(<Templates><Titles description="Title\Broken">
<Title id="70" description="Never"/></Titles></Templates>)");
    WriteFile(root, L"Title\\Broken\\f.ttf", kCrashingFont);
    WriteFile(root, L"Title\\Sound\\Template.xml", R"(<Templates><Titles description="Title\Sound">
<Title id="71" description="Kept"/></Titles></Templates>)");
    SC_Profile_Templates store = Load();
    EXPECT_EQ(store.FindTitle(70), nullptr);
    EXPECT_NE(store.FindTitle(71), nullptr);
    EXPECT_FALSE(store.LoadTitleTemplate(root.File(L"Title\\Broken\\Template.xml")));
    EXPECT_EQ(store.FindTitle(70), nullptr);
}

// A title folder's description of twenty thousand titles (as a damaged or hostile download could
// leave behind) is not read at start-up or when it is added; a folder of more titles than one may
// hold gives only its first.
std::string ManyTitles(int first, int count)
{
    std::string xml = "<Templates><Titles description=\"Title\\Many\">";
    // The ids run without gaps from first to first + count - 1, so a test can work out which one
    // is the last to be kept.
    for (int id = first; id < first + count; ++id)
        xml += "<Title id=\"" + std::to_string(id) + "\" description=\"T\"/>";
    return xml + "</Titles></Templates>";
}

TEST_F(TemplateStoreFixture, TitleFoldersAreReadOnlyWithinTheirBounds)
{
    WriteFile(root, L"Template.xml", kTemplateXml);
    const std::string huge = ManyTitles(10000, 20000);
    // Secures the premise: were the file within the limit, a missing title would prove nothing
    // about it. A title with a five-digit id takes 35 bytes here, so 20000 of them come to 700000
    // bytes and a little more.
    ASSERT_GT(huge.size(), kMaxTitleFileBytes);
    WriteFile(root, L"Title\\Huge\\Template.xml", huge);
    // The 36 titles above the limit are the ones that must be dropped.
    WriteFile(root, L"Title\\Many\\Template.xml", ManyTitles(50000, static_cast<int>(kMaxTitlesPerFolder) + 36));
    WriteFile(root, L"Title\\Plain\\Template.xml", R"(<Templates><Titles description="Title\Plain">
<Title id="72" description="Kept"/></Titles></Templates>)");
    SC_Profile_Templates store = Load();
    EXPECT_EQ(store.FindTitle(10000), nullptr);
    EXPECT_EQ(store.FindTitle(29999), nullptr);
    EXPECT_NE(store.FindTitle(50000), nullptr);
    // The last id within the limit is found and the next one is not, which pins the limit down to
    // the exact title.
    EXPECT_NE(store.FindTitle(50000 + static_cast<int>(kMaxTitlesPerFolder) - 1), nullptr);
    EXPECT_EQ(store.FindTitle(50000 + static_cast<int>(kMaxTitlesPerFolder)), nullptr);
    EXPECT_NE(store.FindTitle(72), nullptr);
    // Three titles from the main file, a full folder from Many and one from Plain; Huge adds none.
    EXPECT_EQ(store.titles.titles.size(), 3u + kMaxTitlesPerFolder + 1u);
    // The size limit holds for a folder added later as well.
    EXPECT_FALSE(store.LoadTitleTemplate(root.File(L"Title\\Huge\\Template.xml")));
    EXPECT_EQ(store.FindTitle(10000), nullptr);
}

TEST_F(TemplateStoreFixture, UnusableSizesLocationsAndStartsAreNotTaken)
{
    // The three sizes are too large, zero and negative. The image of title 60 combines a negative
    // start with a location whose right edge, 2147483000 + 1000, would overflow.
    WriteFile(root, L"Template.xml", R"(<Templates><Titles description="Title">
<Title id="60" Totaltime="4000" VideoSize="100000,100000"><Images>
<Image Path="a.jpg" StartT="-300" StopT="-1" Duration="-1" LocationPoint="2147483000,0,1000,10"/></Images></Title>
<Title id="61" Totaltime="4000" VideoSize="0,0"/>
<Title id="62" Totaltime="4000" VideoSize="-320,240"/></Titles></Templates>)");
    SC_Profile_Templates store = Load();
    for (int id : {60, 61, 62}) {
        const SC_Title_Profile* title = store.FindTitle(id);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->width, 640) << id;
        EXPECT_EQ(title->height, 480) << id;
    }
    const SC_Title_Profile* title = store.FindTitle(60);
    ASSERT_EQ(title->images.size(), 1u);
    EXPECT_EQ(title->images[0].start, 0);
    // The start of -300 counts as 0, so the open duration covers the whole 4000.
    EXPECT_EQ(title->images[0].end, 4000);
    // Taken from a fresh object, so that the test follows the default location should it ever
    // change.
    const RECT unset = SC_Title_Image().location;
    EXPECT_TRUE(EqualRect(&title->images[0].location, &unset));
}

TEST_F(TemplateStoreFixture, LoadTitleTemplateAppendsAndKeepsEarlierTitlesInPlace)
{
    WriteFile(root, L"Template.xml", kTemplateXml);
    SC_Profile_Templates store = Load();
    // This pointer is kept across the additions below. Titles already in the store must stay where
    // they are, or code holding such a pointer would be left with a dangling one.
    const SC_Title_Profile* first = store.FindTitle(7);
    ASSERT_NE(first, nullptr);
    // The file is not written yet, so this call must report that it was not found.
    EXPECT_FALSE(store.LoadTitleTemplate(root.File(L"Title\\New\\Template.xml")));
    WriteFile(root, L"Title\\New\\Template.xml", R"(<Templates><Titles description="Title\New">
<TitleGroupInfo><Group id="4" description="Downloaded"/></TitleGroupInfo><Title id="50"/></Titles></Templates>)");
    EXPECT_TRUE(store.LoadTitleTemplate(root.File(L"Title\\New\\Template.xml")));
    EXPECT_EQ(store.FindTitle(7), first);
    ASSERT_NE(store.FindTitle(50), nullptr);
    EXPECT_EQ(store.GetTitleGroups().back().id, 4);

    // A file that exists but does not parse adds nothing and still counts as found.
    WriteFile(root, L"Title\\Bad\\Template.xml", "<Templates><Titles>");
    EXPECT_TRUE(store.LoadTitleTemplate(root.File(L"Title\\Bad\\Template.xml")));
    // Three titles from the main file and title 50; the file that does not parse changes nothing.
    EXPECT_EQ(store.titles.titles.size(), 4u);
}

// A font text is kept word for word or dropped whole. It needs face, size and style together, and
// the face must exist, since no fallback is accepted here. Only an empty text is replaced, by
// Arial.
TEST_F(TemplateStoreFixture, FontValuesAreCheckedAgainstRealFonts)
{
    struct Case {
        const wchar_t* font;
        const wchar_t* kept;
    } cases[] = {
        {L"", L"Arial"},
        {L"DejaVu Sans,20,1", L"DejaVu Sans,20,1"},
        {L"DejaVu Serif,12,2", L"DejaVu Serif,12,2"},
        {L"No Such Face Anywhere,20,0", L""},
        {L"DejaVu Sans", L""},
        {L"DejaVu Sans,20", L""},
        {L"DejaVu Sans,abc,1", L""},
        {L"DejaVu Sans,0,0", L""}, // a font of size 0 cannot be made
        {L",20,0", L""},
        {L"DejaVu SansDejaVu SansDejaVu SansDejaVu SansDejaVu Sans,20,0", L""}, // longer than the face buffer
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateFontSpec(c.font), c.kept) << testing::PrintToString(std::wstring(c.font));
}

TEST(TemplateFiles, ResolvedOnlyWhenTheFileExists)
{
    testsupport::ScratchFolder root(L"resolve");
    WriteFile(root, L"Sub\\a.png", "x");
    // A folder with the name of a picture tells a check for a file apart from one for mere
    // existence.
    templatetest::MakeFolder(root, L"Sub\\dir.png");
    EXPECT_EQ(ResolveTemplateFile(root.Path(), L"Sub", L"a.png"), root.Path() + L"Sub\\a.png");
    // A name that leads to no file comes back as it was given, without the folder in front.
    EXPECT_EQ(ResolveTemplateFile(root.Path(), L"Sub", L"b.png"), L"b.png");
    EXPECT_EQ(ResolveTemplateFile(root.Path(), L"Sub", L"dir.png"), L"dir.png"); // a folder is no file
    EXPECT_EQ(ResolveTemplateFile(root.Path(), L"Sub", L""), L"");
}

} // namespace
