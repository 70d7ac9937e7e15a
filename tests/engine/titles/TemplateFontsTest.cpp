// Template fonts: the font value, family lookup with fallbacks, registry values, and a
// font that is usable in the same run that registered it.
#include "engine/titles/TemplateFonts.h"

#include <gtest/gtest.h>

#include "common/GdiplusSession.h"
#include "engine/titles/FontFileCheck.h"
#include "engine/titles/TitleFont.h"
#include "tests/engine/titles/TemplateFixture.h"

namespace {

// Checks the way of a title font from its text to a usable GDI+ font: parsing face, size and
// style, finding the family with or without a fallback, and registering font files from a folder.
// The registry tests write under the local machine, either to a key of their own or to the
// system's font list, and clean up in TearDown. Fonts loaded by one test can stay known to the
// process, so each test that makes a font uses a six-letter word of its own. The soundness checks
// start from a good font and damage one thing at a time.
struct SpecCase {
    const wchar_t* text;
    const wchar_t* face;
    int size;
    int style;
};

class FontSpecParsing : public testing::TestWithParam<SpecCase> {};

TEST_P(FontSpecParsing, Table)
{
    const STitleFontSpec spec = ParseTitleFontSpec(GetParam().text);
    EXPECT_EQ(spec.face, GetParam().face);
    EXPECT_EQ(spec.size, GetParam().size);
    EXPECT_EQ(spec.style, GetParam().style);
}

// SpecCase holds bare pointers, so these strings live at namespace scope and outlast the cases
// that point into them. Their order matters as well: the later ones are built from k49 and k60.
const std::wstring k49(49, L'F');
const std::wstring k60(60, L'G');
const std::wstring k49Spec = k49 + L",24,1";
const std::wstring k60Spec = k60 + L",24,1";
const std::wstring k60Cut = k60.substr(0, 49);

// Reading stops at the first part that does not fit, and what follows keeps its default of size 10
// and style 0. In "Face,30 ,2" the blank before the comma ends the reading after 30, so the style
// stays 0; in ",12,1" the missing face already ends it. A negative size is passed on as read. The
// face of 49 letters still reaches its comma, so 24 and 1 are read.
INSTANTIATE_TEST_SUITE_P(
    Table, FontSpecParsing,
    testing::Values(SpecCase{L"Arial", L"Arial", 10, 0}, SpecCase{L"Times New Roman,24,1", L"Times New Roman", 24, 1},
                    SpecCase{L"Face, 30, 2", L"Face", 30, 2}, SpecCase{L"Face,30 ,2", L"Face", 30, 0},
                    SpecCase{L"Face,x,3", L"Face", 10, 0}, SpecCase{L"Face,-4,3", L"Face", -4, 3},
                    SpecCase{L",12,1", L"", 10, 0}, SpecCase{L"", L"", 10, 0},
                    SpecCase{k49Spec.c_str(), k49.c_str(), 24, 1},
                    // The face buffer holds 49 characters: the rest of a longer face stops the reading.
                    SpecCase{k60Spec.c_str(), k60Cut.c_str(), 10, 0}));

class FontFixture : public testing::Test {
protected:
    // GDI+ has to run for as long as font objects exist. The locals of a test body are destroyed
    // before this member, so they go first.
    nsWin::CGdiplusSession gdiplus;
};

TEST_F(FontFixture, InstalledFamilyUnknownFaceAndFallback)
{
    const auto installed = CTitleFontFamily::Find(L"DejaVu Sans", false);
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(installed->Source(), CTitleFontFamily::ESource::Installed);
    EXPECT_EQ(installed->Name(), L"DejaVu Sans");

    // Without the fallback an unknown face gives null; the same face with the fallback gives a
    // family whose source tells that it was not the one asked for.
    EXPECT_EQ(CTitleFontFamily::Find(L"No Such Face Anywhere", false), nullptr);
    const auto fallback = CTitleFontFamily::Find(L"No Such Face Anywhere", true);
    ASSERT_NE(fallback, nullptr); // the generic family, or any installed one when Wine has none
    EXPECT_EQ(fallback->Source(), CTitleFontFamily::ESource::Fallback);
    EXPECT_FALSE(fallback->Name().empty());

    // The fallback changes the family only: size 24 and bold still come from the text.
    const STitleFont bold = MakeTitleFont(ParseTitleFontSpec(L"No Such Face Anywhere,24,1"));
    ASSERT_NE(bold.font, nullptr);
    EXPECT_FLOAT_EQ(bold.font->GetSize(), 24.0f);
    EXPECT_EQ(bold.font->GetStyle(), Gdiplus::FontStyleBold);
}

TEST_F(FontFixture, SizeZeroMakesNoFont)
{
    const auto family = CTitleFontFamily::Find(L"DejaVu Sans", false);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->MakeFont(0.0f, 0), nullptr);
    EXPECT_EQ(family->MakeFont(-3.0f, 0), nullptr);
    // The limit lies at zero and not at one: half a unit still makes a font.
    EXPECT_NE(family->MakeFont(0.5f, 0), nullptr);
    EXPECT_EQ(MakeTitleFont(ParseTitleFontSpec(L"DejaVu Sans,0,0")).font, nullptr); // not even by falling back
}

// A registry key of the test's own under the local machine, removed afterwards.
class FontRegistryFixture : public FontFixture {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time out of each other's keys.
        target.subKey = L"SOFTWARE\\VostrelTests\\Fonts-" + std::to_wstring(GetCurrentProcessId());
        HKEY key = nullptr;
        // Writing below the local machine needs the rights for it; without them the set-up fails
        // here and the test body does not run.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, target.subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyW(HKEY_LOCAL_MACHINE, target.subKey.c_str()); }

    // Reads the key back as pairs of value name and data. A key that cannot be opened gives an
    // empty list.
    std::vector<std::pair<std::wstring, std::wstring>> Values() const
    {
        std::vector<std::pair<std::wstring, std::wstring>> values;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, target.subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return values;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            wchar_t data[1024];
            // Both sizes are set again in each round, because RegEnumValueW overwrites them with
            // the lengths it found. The name is counted in characters, the data in bytes.
            DWORD nameSize = 256;
            DWORD dataSize = sizeof(data);
            DWORD type = 0;
            if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize) !=
                ERROR_SUCCESS)
                break;
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            values.emplace_back(name, data);
        }
        RegCloseKey(key);
        return values;
    }

    void SetValue(const std::wstring& name, const std::wstring& data) const
    {
        // The size is in bytes and includes the terminator: a text of two characters gives (2 + 1)
        // * 2 = 6.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, target.subKey.c_str(), name.c_str(), REG_SZ, data.c_str(),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }

    SFontRegistryTarget target;
    testsupport::ScratchFolder fonts{L"fonts"};
};

TEST_F(FontRegistryFixture, WritesOneValuePerFamilyAndDoesNotDuplicate)
{
    const std::string font = templatetest::RenamedDejaVuSans("Qzvtsa");
    // Without DejaVu Sans on the machine the helper returns nothing, and the test stops here with
    // a clear cause.
    ASSERT_FALSE(font.empty());
    templatetest::WriteFile(fonts, L"QzvtsaSans.TTF", font);
    templatetest::WriteFile(fonts, L"copy.ttf", font); // the same family a second time
    templatetest::WriteFile(fonts, L"broken.ttf", "not a font");
    templatetest::WriteFile(fonts, L"readme.txt", "not a font either");

    RegisterFonts(fonts.Path(), target);
    // The second run meets its own value from the first and must leave the count at one.
    RegisterFonts(fonts.Path(), target);
    const auto values = Values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, L"Qzvtsa Sans");
    // The two files hold the same family, and which of them is met first is left open.
    EXPECT_TRUE(values[0].second == fonts.File(L"QzvtsaSans.TTF") || values[0].second == fonts.File(L"copy.ttf"))
        << testing::PrintToString(values[0].second);
}

TEST_F(FontRegistryFixture, ReplacesOnlyAVanishedTitleFolderFont)
{
    const std::string font = templatetest::RenamedDejaVuSans("Qzvtsb");
    templatetest::WriteFile(fonts, L"b.ttf", font);
    // The content is no font, so the third case shows that the existence of the file decides
    // whether a value is kept.
    templatetest::WriteFile(fonts, L"other.ttf", "x");
    struct Case {
        std::wstring before;
        std::wstring after;
    } cases[] = {
        {L"C:\\Program\\template\\Title\\Gone\\b.ttf", fonts.File(L"b.ttf")}, // vanished title font: replaced
        {L"C:\\Elsewhere\\gone.ttf", L"C:\\Elsewhere\\gone.ttf"},             // not a title folder's: kept
        {fonts.File(L"other.ttf"), fonts.File(L"other.ttf")},                 // still there: kept
    };
    for (const Case& c : cases) {
        // Each round overwrites the one value of the round before, under the name that registering
        // b.ttf would use. That is why the count stays at one throughout.
        SetValue(L"Qzvtsb Sans", c.before);
        RegisterFonts(fonts.Path(), target);
        const auto values = Values();
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].second, c.after) << testing::PrintToString(c.before);
    }
}

TEST_F(FontRegistryFixture, TitleFolderPathsAreBounded)
{
    templatetest::WriteFile(fonts, L"c.ttf", templatetest::RenamedDejaVuSans("Qzvtsc"));
    // With 300 letters added the path is longer than MAX_PATH, which is 260. This path and the
    // empty one must be refused without writing a value.
    EXPECT_FALSE(RegisterFontsOfFolder(fonts.Path() + std::wstring(300, L'x'), target));
    EXPECT_FALSE(RegisterFontsOfFolder(L"", target));
    EXPECT_TRUE(Values().empty());
    EXPECT_TRUE(RegisterFontsOfFolder(fonts.Path(), target));
    EXPECT_EQ(Values().size(), 1u);
}

// The offset of a table's directory record, or 0.
size_t TableRecord(const std::string& font, const char* tag)
{
    // The casts keep bytes above 0x7F from being extended with their sign, which would spoil the
    // count.
    const size_t tables = static_cast<uint8_t>(font[4]) << 8 | static_cast<uint8_t>(font[5]);
    for (size_t i = 0; i < tables; ++i)
        if (font.compare(12 + 16 * i, 4, tag) == 0)
            return 12 + 16 * i;
    return 0;
}

void PutU32At(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Begins with a font that must pass, so that each later refusal can be put down to the one change
// made to it.
TEST(FontFileCheck, OnlyFontsWhoseTablesLieInsideTheFileAreSound)
{
    const std::string font = templatetest::RenamedDejaVuSans("Qzvtsf");
    ASSERT_GT(font.size(), 1000u);
    ASSERT_NE(TableRecord(font, "name"), 0u);
    EXPECT_TRUE(IsSoundFontData(font));

    const size_t name = TableRecord(font, "name");
    // The big-endian offset of the name table, needed below to reach a field inside the table
    // itself.
    const size_t nameOffset = static_cast<uint8_t>(font[name + 8]) << 24 | static_cast<uint8_t>(font[name + 9]) << 16 |
                              static_cast<uint8_t>(font[name + 10]) << 8 | static_cast<uint8_t>(font[name + 11]);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"nothing", ""},
        {"65535 tables in 12 bytes", std::string("\x00\x01\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 12)},
        {"no tables", std::string("\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12)},
        {"cut in half", font.substr(0, font.size() / 2)},
        {"not a font", std::string(4096, 'x')},
    };
    std::string tables = font;
    // The directory alone would now need 12 + 16 * 65535 = 1048572 bytes.
    tables[4] = tables[5] = '\xFF';
    cases.push_back({"more tables than the file holds", tables});
    std::string outside = font;
    // An offset this close to 2^32 also catches a check that adds offset and length in 32 bits,
    // where the sum can wrap round to a small number.
    PutU32At(outside, name + 8, 0xFFFFFF00u);
    cases.push_back({"name table outside", outside});
    std::string longer = font;
    // The table does not start at 0, so a length equal to the whole file must run past its end.
    PutU32At(longer, name + 12, static_cast<uint32_t>(font.size()));
    cases.push_back({"name table running past the end", longer});
    std::string nameless = font;
    // The tag keeps its four letters, so the layout stays as it was and only the lookup by name
    // fails.
    nameless.replace(name, 4, "nome");
    cases.push_back({"no name table", nameless});
    std::string strings = font;
    // Sets the start of the string storage, counted from the start of the table, to 65535.
    strings[nameOffset + 4] = strings[nameOffset + 5] = '\xFF';
    cases.push_back({"name strings outside their table", strings});
    for (const Case& c : cases)
        EXPECT_FALSE(IsSoundFontData(c.bytes)) << c.what;
}

TEST_F(FontRegistryFixture, ABrokenFontIsNeitherLoadedNorRegistered)
{
    templatetest::WriteFile(fonts, L"f.ttf", std::string("\x00\x01\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 12));
    EXPECT_TRUE(HoldsBrokenFont(fonts.Path()));
    EXPECT_EQ(ReadFontFamilyName(fonts.File(L"f.ttf")), L"");
    RegisterFonts(fonts.Path(), target);
    EXPECT_TRUE(Values().empty());
    EXPECT_TRUE(CTemplateFontTable::Instance().FilesOf(L"").empty());

    testsupport::ScratchFolder sound(L"sound fonts");
    templatetest::WriteFile(sound, L"g.ttf", templatetest::RenamedDejaVuSans("Qzvtsg"));
    // A text file beside the font is no font either, yet it must not make the folder count as
    // broken.
    templatetest::WriteFile(sound, L"notes.txt", "x");
    EXPECT_FALSE(HoldsBrokenFont(sound.Path()));
}

// Leaves no value of the test's family in the system's font list, also after a failed test.
class SystemFontListFixture : public FontFixture {
protected:
    // Removing the value beforehand clears what an aborted run may have left. When there is none
    // the call only returns an error, which is ignored.
    void SetUp() override { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSystemFontsKey, L"Qzvtsd Sans"); }
    void TearDown() override { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kSystemFontsKey, L"Qzvtsd Sans"); }
};

TEST_F(SystemFontListFixture, ARegisteredFontDrawsInTheSameRun)
{
    testsupport::ScratchFolder fonts(L"fonts");
    templatetest::WriteFile(fonts, L"d.ttf", templatetest::RenamedDejaVuSans("Qzvtsd"));
    // This has to be asked before registering; otherwise the later success could come from a
    // family that was known already.
    EXPECT_EQ(CTitleFontFamily::Find(L"Qzvtsd Sans", false), nullptr); // unknown before

    RegisterFonts(fonts.Path()); // the system's font list
    const auto family = CTitleFontFamily::Find(L"Qzvtsd Sans", false);
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->Name(), L"Qzvtsd Sans");
    EXPECT_NE(family->MakeFont(20.0f, 0), nullptr);

    wchar_t data[MAX_PATH] = {};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, kSystemFontsKey, L"Qzvtsd Sans", RRF_RT_REG_SZ, nullptr, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(data), fonts.File(L"d.ttf"));
}

TEST_F(FontFixture, AFontIsLoadedEvenWhenTheRegistryIsClosed)
{
    testsupport::ScratchFolder fonts(L"fonts");
    templatetest::WriteFile(fonts, L"e.ttf", templatetest::RenamedDejaVuSans("Qzvtse"));
    SFontRegistryTarget closed;
    // The test creates no such key, so the family has to become usable without help from the
    // registry.
    closed.subKey = L"SOFTWARE\\VostrelTests\\NoSuchKey\\Fonts";
    RegisterFonts(fonts.Path(), closed);
    const auto family = CTitleFontFamily::Find(L"Qzvtse Sans", false);
    ASSERT_NE(family, nullptr);
    EXPECT_NE(family->Source(), CTitleFontFamily::ESource::Fallback);
    // Asked for in capitals, although the font's own name is "Qzvtse Sans": the lookup ignores
    // case.
    const std::vector<std::wstring> files = CTemplateFontTable::Instance().FilesOf(L"QZVTSE SANS");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], fonts.File(L"e.ttf"));
}

} // namespace
