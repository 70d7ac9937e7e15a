// Template packages: what a package may hold, and installs that leave either the whole new
// folder or what was there before.
#include <gtest/gtest.h>

#include "engine/titles/TemplateStore.h"
#include "shell/views/titlenav/TemplatePackage.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"

using namespace nsTitleNav;

namespace {

const std::string kXml = "<?xml version=\"1.0\"?><Templates><Titles><Title id=\"1\"/></Titles></Templates>";

// Appends the low bytes of value to out, highest byte first, which is the order font files use.
// With value 5 and two bytes, i = 1 shifts by 8 and appends 00, then i = 0 appends 05.
void PutBig(std::string& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The smallest font the check takes: a directory of the five tables a name lookup reads, each
// of its least size, zero-filled.
std::string SmallestSoundFont()
{
    // The tags and the lengths below are parallel arrays: index i describes one table in both. A
    // tag fills exactly four bytes of its directory record, and the tags stand in ascending order,
    // as the font format wants them.
    const char* const tags[] = {"cmap", "head", "hhea", "maxp", "name"};
    const uint32_t lengths[] = {4, 54, 36, 6, 6};
    std::string font;
    PutBig(font, 0x00010000u, 4);
    PutBig(font, 5, 2);
    PutBig(font, 0, 6);
    // Table data starts behind the 12-byte header and five 16-byte records, at 92. Adding the
    // lengths puts cmap at 92, head at 96, hhea at 150, maxp at 186 and name at 192, so the font
    // ends at 198.
    uint32_t at = 12 + 16 * 5;
    for (int i = 0; i < 5; ++i) {
        font += tags[i];
        PutBig(font, 0, 4);
        PutBig(font, at, 4);
        PutBig(font, lengths[i], 4);
        at += lengths[i];
    }
    // After the loop the offset is the end of the last table, so growing to it adds the 106 zero
    // bytes of table data that the directory has already promised. A shorter file would have
    // tables reaching past its end.
    font.resize(at, '\0');
    return font;
}

// Builds a well-formed description with ids running from 1 to count, so a refusal depends on the
// number of titles and not on duplicate ids or broken XML.
std::string ManyTitles(size_t count)
{
    std::string xml = "<?xml version=\"1.0\"?><Templates><Titles>";
    for (size_t id = 1; id <= count; ++id)
        xml += "<Title id=\"" + std::to_string(id) + "\"/>";
    return xml + "</Titles></Templates>";
}

// Writes the entries to a package in memory and reads them back. An empty answer means accepted,
// so a refusal shows up here just when the reader also gives a reason for it.
std::wstring Problem(const std::vector<SPackageEntry>& entries)
{
    std::vector<SPackageEntry> read;
    std::wstring problem;
    return ReadTemplatePackage(WriteTemplatePackage(entries), read, problem) ? L"" : problem;
}

} // namespace

TEST(TemplatePackage, ReadsBackWhatWasWritten)
{
    // The picture's bytes contain a zero, so their length of 6 is given explicitly; built from the
    // literal alone, the string would stop after "PNG". The first name uses a forward slash to
    // show that it is read back with a backslash.
    const std::vector<SPackageEntry> entries = {{L"Template.xml", kXml},
                                                {L"pictures/back.png", std::string("\x89PNG\0\1", 6)},
                                                {L"Font\\a.ttf", SmallestSoundFont()}};
    std::vector<SPackageEntry> read;
    std::wstring problem;
    ASSERT_TRUE(ReadTemplatePackage(WriteTemplatePackage(entries), read, problem)) << problem.c_str();
    ASSERT_EQ(3u, read.size());
    EXPECT_EQ(L"pictures\\back.png", read[1].name);
    EXPECT_EQ(entries[1].bytes, read[1].bytes);
    EXPECT_EQ(L"Font\\a.ttf", read[2].name);
}

TEST(TemplatePackage, RefusesNamesATemplateDoesNotUse)
{
    // The accepted rows mark where the rules end: two dots inside a name are no parent folder, and
    // "console", "com10" and "nulls" merely begin like Windows device names. The device names
    // themselves are refused with an extension, with a space before it, or as a folder.
    struct SCase {
        const wchar_t* name;
        bool accepted;
    } cases[] = {
        {L"thumb.JPG", true},
        {L"a/b/c.gif", true},
        {L"setup.exe", false},
        {L"run.bat", false},
        {L"..\\..\\evil.png", false},
        {L"a/../b.png", false},
        {L"C:\\Windows\\x.png", false},
        {L"\\root.png", false},
        {L"/root.png", false},
        {L"a//b.png", false},
        {L"dots..png", true},
        {L"trailing.png.", false},
        {L"name:stream.png", false},
        {L"", false},
        {L"x.png ", false},
        {L"nul.png", false},
        {L"CON", false},
        {L"a/COM1.png", false},
        {L"CONIN$.png", false},
        {L"lpt9 .gif", false},
        {L"aux/x.png", false},
        {L"console.png", true},
        {L"com10.png", true},
        {L"nulls/a.png", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << std::string(c.name, c.name + wcslen(c.name)).c_str());
        // The valid Template.xml beside the tested name leaves that name as the reason for a
        // refusal. The one-byte content also shows that a picture's name is enough here: "x" is no
        // image, yet "thumb.JPG" is accepted.
        const std::wstring problem = Problem({{L"Template.xml", kXml}, {c.name, "x"}});
        EXPECT_EQ(c.accepted, problem.empty()) << std::string(problem.begin(), problem.end()).c_str();
    }
    EXPECT_FALSE(
        Problem({{L"Template.xml", kXml}, {std::wstring(kMaxPackageNameLength, L'a') + L".png", "x"}}).empty());
    // These two names differ in case alone, and on Windows they would land in the same file.
    EXPECT_FALSE(Problem({{L"Template.xml", kXml}, {L"A.png", ""}, {L"a.PNG", ""}}).empty()); // twice
    EXPECT_FALSE(Problem({{L"back.png", ""}}).empty());                                       // no Template.xml
}

TEST(TemplatePackage, RefusesADescriptionWithoutTitlesAndBrokenFonts)
{
    // A valid version number followed by a table count of 0xFFFF. The directory would need 12 + 16
    // * 65535 = 1048572 bytes, so a reader that believed the count would run far beyond these 12.
    const std::string crashing("\x00\x01\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 12);
    // The limits are tested on both sides: exactly kMaxTitlesPerFolder titles pass and one more
    // does not. The oversized description drops the 12 characters of "</Templates>", adds spaces
    // and closes the element again, so it stays well-formed and is too large, nothing else.
    struct SCase {
        const char* what;
        std::vector<SPackageEntry> entries;
        bool accepted;
    } cases[] = {
        {"a title", {{L"Template.xml", kXml}}, true},
        {"a sound font", {{L"Template.xml", kXml}, {L"f.ttf", SmallestSoundFont()}}, true},
        {"no title", {{L"Template.xml", "<Templates><Titles description=\"T\"/></Templates>"}}, false},
        {"no titles element", {{L"Template.xml", "<Templates/>"}}, false},
        {"not XML", {{L"Template.xml", "<Templates><Titles><Title"}}, false},
        {"a font with 65535 tables in 12 bytes", {{L"Template.xml", kXml}, {L"f.ttf", crashing}}, false},
        {"an empty font", {{L"Template.xml", kXml}, {L"Font\\e.otf", ""}}, false},
        {"as many titles as a template may hold", {{L"Template.xml", ManyTitles(kMaxTitlesPerFolder)}}, true},
        {"one title more", {{L"Template.xml", ManyTitles(kMaxTitlesPerFolder + 1)}}, false},
        {"twenty thousand titles", {{L"Template.xml", ManyTitles(20000)}}, false},
        {"a description larger than a template's",
         {{L"Template.xml", kXml.substr(0, kXml.size() - 12) + std::string(kMaxTitleFileBytes, ' ') + "</Templates>"}},
         false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.accepted, Problem(c.entries).empty()) << c.what;
    // The wording is checked as well, so that the refusal is known to come from the title count
    // and not from another limit.
    EXPECT_NE(std::wstring::npos,
              Problem({{L"Template.xml", ManyTitles(kMaxTitlesPerFolder + 1)}}).find(L"more titles"));

    // Nothing of a refused package is written.
    titlenavtest::CTemplateFolder templates;
    const std::wstring package = templates.Path() + L"\\33.vtp";
    ASSERT_TRUE(
        testsupport::WriteBytes(package, WriteTemplatePackage({{L"Template.xml", kXml}, {L"f.ttf", crashing}})));
    std::wstring problem;
    // An empty path is the installer's sign of failure. The reason must name the bad entry, and
    // the folder must hold the package alone, without even an empty "Title" folder.
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"33", problem).empty());
    EXPECT_NE(std::wstring::npos, problem.find(L"f.ttf"));
    EXPECT_EQ((std::vector<std::wstring>{L"33.vtp"}), templates.Contents());
}

TEST(TemplatePackage, RefusesDamagedAndCutPackages)
{
    const std::string good = WriteTemplatePackage({{L"Template.xml", kXml}, {L"back.png", "picture"}});
    std::vector<SPackageEntry> read;
    std::wstring problem;
    ASSERT_TRUE(ReadTemplatePackage(good, read, problem));
    // The offsets reach from the first byte over the middle to the last. Flipping one bit with
    // 0x20 changes the byte whatever its value was, so no round leaves the package intact by
    // chance.
    for (size_t at : {size_t{0}, size_t{5}, size_t{14}, good.size() / 2, good.size() - 1}) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_FALSE(ReadTemplatePackage(damaged, read, problem)) << "byte " << at;
        // The vector still held the entries of the good package before the first round, so this
        // also shows that a refused read clears what the caller passed in.
        EXPECT_TRUE(read.empty());
    }
    for (size_t length : {size_t{0}, size_t{3}, size_t{15}, good.size() - 5, good.size() - 1})
        EXPECT_FALSE(ReadTemplatePackage(good.substr(0, length), read, problem)) << "cut at " << length;
    EXPECT_FALSE(ReadTemplatePackage("MZ\x90\0this is a program", read, problem));
}

TEST(TemplatePackage, InstallPutsTheWholeFolderInPlace)
{
    titlenavtest::CTemplateFolder templates;
    const std::wstring package = templates.Path() + L"\\31.vtp";
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(31)));
    std::wstring problem;
    const std::wstring path = InstallTemplatePackage(package, templates.Path(), L"31", problem);
    EXPECT_EQ(templates.Path() + L"\\Title\\31\\Template.xml", path) << problem.c_str();
    // The package file is still there afterwards: InstallTemplatePackage does not delete its
    // source.
    EXPECT_EQ((std::vector<std::wstring>{L"31.vtp", L"Title", L"Title\\31", L"Title\\31\\Template.xml",
                                         L"Title\\31\\back.png"}),
              templates.Contents());
}

TEST(TemplatePackage, AFailedInstallLeavesWhatWasThere)
{
    titlenavtest::CTemplateFolder templates;
    const std::wstring package = templates.Path() + L"\\32.vtp";
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(32)));
    std::wstring problem;
    ASSERT_FALSE(InstallTemplatePackage(package, templates.Path(), L"32", problem).empty());
    // Keeps the bytes of the first install. Comparing with them later shows that a failed install
    // left the old content alone, which a check for the file's existence would not.
    const std::string installed = testsupport::ReadBytes(templates.Path() + L"\\Title\\32\\Template.xml");

    // A damaged newer package: the installed folder stays as it was, nothing is left beside it.
    std::string damaged = titlenavtest::TitlePackage(32, L"Newer");
    damaged[damaged.size() / 2] ^= 1;
    ASSERT_TRUE(testsupport::WriteBytes(package, damaged));
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"32", problem).empty());
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(installed, testsupport::ReadBytes(templates.Path() + L"\\Title\\32\\Template.xml"));
    // A file of the new folder that cannot be written (a folder stands in its way).
    ASSERT_TRUE(testsupport::WriteBytes(
        package, WriteTemplatePackage({{L"Template.xml", kXml}, {L"a.png", "x"}, {L"a.png\\b.png", "y"}})));
    EXPECT_TRUE(InstallTemplatePackage(package, templates.Path(), L"32", problem).empty());
    EXPECT_EQ(installed, testsupport::ReadBytes(templates.Path() + L"\\Title\\32\\Template.xml"));
    // The old picture is still present and no half-written folder stands beside "32", so the
    // failure was undone completely.
    EXPECT_EQ((std::vector<std::wstring>{L"32.vtp", L"Title", L"Title\\32", L"Title\\32\\Template.xml",
                                         L"Title\\32\\back.png"}),
              templates.Contents());

    // A good newer package replaces it whole.
    ASSERT_TRUE(testsupport::WriteBytes(package, WriteTemplatePackage({{L"Template.xml", kXml}})));
    EXPECT_FALSE(InstallTemplatePackage(package, templates.Path(), L"32", problem).empty());
    // The new package has no picture and "back.png" is gone, so the old folder is replaced and not
    // merged with the new one.
    EXPECT_EQ((std::vector<std::wstring>{L"32.vtp", L"Title", L"Title\\32", L"Title\\32\\Template.xml"}),
              templates.Contents());
}
