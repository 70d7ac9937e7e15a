// The settings file: names, persistence, and files that cannot be read as settings.
#include <gtest/gtest.h>

#include <string>

#include "modules/Setkeeper/SettingsStore.h"
#include "modules/Setkeeper/TextFile.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace {

using moduletest::CRecordingOutput;

// Tests CSettingsStore against real files in a scratch folder. A store reads its file, answers Get
// without regard to letter case and writes each Set through at once, so a second store on the same
// path shows what reached the disk. Complaints go to the recording output, and the tests count its
// lines: none for a missing or readable file, one for a malformed or unwritable one.
// MalformedSettingsTest runs the same steps over a list of broken contents.
class SettingsStoreTest : public testing::Test {
protected:
    std::wstring Path() const { return folder.File(L"Settings.ini"); }

    testsupport::ScratchFolder folder{L"store"};
    CRecordingOutput output;
};

TEST_F(SettingsStoreTest, AMissingFileHasNoSettingsAndWritesNoLine)
{
    CSettingsStore store(Path(), output);
    EXPECT_FALSE(store.Get(L"LastFolder"));
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SettingsStoreTest, ValuesAreWrittenThroughAndReadBackByAnotherStoreWithNamesIgnoringCase)
{
    {
        // The block ends the first store, so the values below can only come from the file.
        CSettingsStore store(Path(), output);
        EXPECT_EQ(S_OK, store.Set(L"LastFolder", L"C:\\Pictures\\new"));
        EXPECT_EQ(S_OK, store.Set(L"NextSkp", L"1"));
        // The same name in other letters replaces the first value. The value holds an equals sign
        // itself, so a line must be split at its first one.
        EXPECT_EQ(S_OK, store.Set(L"lastfolder", L"D:\\Other = folder"));
    }
    CSettingsStore again(Path(), output);
    EXPECT_EQ(L"D:\\Other = folder", again.Get(L"LASTFOLDER").value_or(L"-"));
    EXPECT_EQ(L"1", again.Get(L"NextSkp").value_or(L"-"));
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SettingsStoreTest, TheFileIsPlainTextWithOneSection)
{
    CSettingsStore store(Path(), output);
    ASSERT_EQ(S_OK, store.Set(L"CurrentSkinPath", L"C:\\Skins\\Default\\"));
    const std::string bytes = testsupport::ReadBytes(Path());
    // Backslashes are doubled in the file: C:\Skins is stored with two of them. The literal here
    // doubles each once more for the compiler.
    EXPECT_NE(std::string::npos, bytes.find("[Settings]\r\nCurrentSkinPath=C:\\\\Skins\\\\Default\\\\\r\n")) << bytes;
}

// Guards against a search through all the earlier entries for each line read, which would take
// hundreds of millions of steps here.
TEST_F(SettingsStoreTest, ManySettingsAreReadWithOneLookupEach)
{
    const int count = 30000;
    std::string text = "[Settings]\n";
    for (int i = 0; i < count; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "KEY7=seven\n"; // the last of two lines wins
    ASSERT_TRUE(testsupport::WriteBytes(Path(), text));
    CSettingsStore store(Path(), output);
    EXPECT_EQ(L"29999", store.Get(L"key29999").value_or(L"-"));
    EXPECT_EQ(L"seven", store.Get(L"Key7").value_or(L"-"));
    // 30000 keys, the repeated KEY7 and the two reads above make 30003 lookups at most.
    EXPECT_LE(store.GetLookupCount(), static_cast<size_t>(count) + 3);
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SettingsStoreTest, AUtf16FileWithItsMarkIsRead)
{
    const std::wstring text = L"[Settings]\r\nLastFolder=C:\\Bilder \u00E4\r\n";
    std::string bytes = "\xFF\xFE";
    // Low byte first, as the mark FF FE announces: U+00E4 is written as E4 00.
    for (wchar_t c : text)
        bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    ASSERT_TRUE(testsupport::WriteBytes(Path(), bytes));
    CSettingsStore store(Path(), output);
    EXPECT_EQ(L"C:\\Bilder \u00E4", store.Get(L"LastFolder").value_or(L"-"));
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SettingsStoreTest, AnEmptyNameIsRefused)
{
    CSettingsStore store(Path(), output);
    EXPECT_EQ(E_INVALIDARG, store.Set(L"", L"x"));
}

// One broken file and the words that name it when a check fails. The bytes are a C string, so they
// cannot contain a zero byte.
struct SBadFile {
    const char* bytes;
    const char* what;
};

class MalformedSettingsTest : public SettingsStoreTest, public testing::WithParamInterface<SBadFile> {};

TEST_P(MalformedSettingsTest, GivesDefaultsAClearLineAndKeepsTheFileAside)
{
    ASSERT_TRUE(testsupport::WriteBytes(Path(), GetParam().bytes));
    CSettingsStore store(Path(), output);
    // Gives no value even where the broken file has a NextSkp line: nothing is taken over from a
    // file that is refused.
    EXPECT_FALSE(store.Get(L"NextSkp")) << GetParam().what;
    ASSERT_EQ(1u, output.lines.size());
    EXPECT_EQ(0u, output.lines[0].find(L"Setkeeper: the settings file \"" + Path() + L"\" is malformed ("));
    EXPECT_NE(std::wstring::npos, output.lines[0].find(L"defaults are used"));
    // The file is moved and not copied: its bytes are found unchanged under ".bad", and its old
    // path is free for the fresh file.
    EXPECT_EQ(GetParam().bytes, testsupport::ReadBytes(Path() + L".bad"));
    EXPECT_FALSE(testsupport::FileExists(Path()));

    EXPECT_EQ(S_OK, store.Set(L"NextSkp", L"1")) << "the next change writes a fresh file";
    CSettingsStore again(Path(), output);
    EXPECT_EQ(L"1", again.Get(L"NextSkp").value_or(L"-"));
}

// The first case has the UTF-16 mark but only one byte after it, half a character. In the second,
// C3 opens a two-byte sequence that 28 cannot continue.
INSTANTIATE_TEST_SUITE_P(Files, MalformedSettingsTest,
                         testing::Values(SBadFile{"\xFF\xFE[", "a UTF-16 byte-order mark"},
                                         SBadFile{"[Settings]\nNextSkp=\xC3\x28\n", "invalid UTF-8"},
                                         SBadFile{"NextSkp=1\n", "an entry before any section"},
                                         SBadFile{"[Settings]\nNextSkp 1\n", "a line without ="},
                                         SBadFile{"[Settings\nNextSkp=1\n", "a broken section header"},
                                         SBadFile{"\x89PNG\r\n\x1A\n", "a picture"}));

TEST_F(SettingsStoreTest, ALaterVersionsSectionsAreIgnored)
{
    // NextSkp stands under a foreign section only, so it must not be found, and the unknown
    // section is no reason to call the file malformed.
    ASSERT_TRUE(testsupport::WriteBytes(Path(), "[Future]\nNextSkp=9\n[Settings]\nLastThumbnail=4\n"));
    CSettingsStore store(Path(), output);
    EXPECT_FALSE(store.Get(L"NextSkp"));
    EXPECT_EQ(L"4", store.Get(L"LastThumbnail").value_or(L"-"));
    EXPECT_TRUE(output.lines.empty());
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenKeepsTheValueForThisRunAndSaysSo)
{
    // A file stands where the settings folder would have to be, so the folder cannot be made and
    // the write must fail.
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"blocker"), "a file where a folder should be"));
    CSettingsStore store(folder.File(L"blocker\\Settings.ini"), output);
    EXPECT_TRUE(FAILED(store.Set(L"NextSkp", L"1")));
    // The value is kept in memory although Set has reported the failure.
    EXPECT_EQ(L"1", store.Get(L"NextSkp").value_or(L"-"));
    ASSERT_EQ(1u, output.lines.size());
    EXPECT_EQ(0u, output.lines[0].find(L"Setkeeper: cannot write the settings file"));
}

} // namespace
