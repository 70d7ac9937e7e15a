// The input history file: order, duplicates, the limit of ten, code page 936 both ways, letters
// the code page cannot hold, and no change of the process's C locale.
#include "skin/InputHistory.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace {

using nsSkin::LoadInputHistory;
using nsSkin::SaveInputHistory;

// Gives each test a history file in a scratch folder. Load writes raw bytes, so a test decides the
// exact encoding and line ends, and returns what the loader makes of them.
class InputHistory : public testing::Test {
protected:
    std::vector<std::wstring> Load(const std::string& bytes)
    {
        EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
        std::vector<std::wstring> items;
        EXPECT_TRUE(LoadInputHistory(path, items));
        return items;
    }

    testsupport::ScratchFolder folder{L"inputhistory"};
    // Built from folder, which must therefore stay declared above it.
    std::wstring path = folder.File(L"HistroyRecord.bin");
};

TEST_F(InputHistory, LastLineComesFirstAndDuplicatesKeepTheLaterLine)
{
    // The file runs from oldest to newest and the list the other way round. The last "a" comes
    // first, then "b", and the first "a" is dropped as a duplicate.
    EXPECT_EQ(Load("a\r\nb\r\na\r\n"), (std::vector<std::wstring>{L"a", L"b"}));
    // The empty line gives no entry. "Trip" and "trip" count as the same text, and the later
    // spelling stays.
    EXPECT_EQ(Load("Trip\r\n\r\ntrip\r\nBeach\n"), (std::vector<std::wstring>{L"Beach", L"trip"}));
}

TEST_F(InputHistory, TwelveLinesLoadTheirLastTenNewestFirst)
{
    std::string bytes;
    for (int i = 1; i <= 12; ++i)
        bytes += "line" + std::to_string(i) + "\r\n";
    const std::vector<std::wstring> items = Load(bytes);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), L"line12");
    EXPECT_EQ(items.back(), L"line3");
}

TEST_F(InputHistory, AHundredThousandLinesCostOnlyTheLastOnes)
{
    std::string bytes;
    // Every seventh line repeats "entry7". Among the last ten lines only number 99995 is one, so
    // those ten lines already give ten different entries.
    for (int i = 1; i <= 100000; ++i)
        bytes += "entry" + std::to_string(i % 7 == 0 ? 7 : i) + "\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
    std::vector<std::wstring> items;
    // Filled by the loader with the amount of work it did, which lets the test check the cost
    // without measuring time.
    size_t work = 0;
    ASSERT_TRUE(LoadInputHistory(path, items, &work));
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), L"entry100000");
    EXPECT_EQ(items[1], L"entry99999");
    EXPECT_LE(work, 20u); // the last lines, not every line
}

TEST_F(InputHistory, CodePage936NamesAndOtherScriptsRoundTrip)
{
    // "旅行" (trip) and "假日" (holiday) in code page 936, as the file holds them.
    const std::vector<std::wstring> items = Load("\xC2\xC3\xD0\xD0\r\n\xBC\xD9\xC8\xD5\r\n");
    // The second line of the file is the newer one, so its text comes first.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"\x5047\x65E5", L"\x65C5\x884C"}));
    // Newest first, as the list is kept. The Cyrillic and Greek letters also have codes in page
    // 936, so they survive the round trip.
    const std::vector<std::wstring> written{L"\x65C5\x884C", L"\x041F\x0440\x0430\x0433\x0430", L"\x03B1\x03B2\x03B3",
                                            L"plain"};
    ASSERT_TRUE(SaveInputHistory(path, written));
    const std::string bytes = testsupport::ReadBytes(path);
    // Six bytes: two characters of two bytes each, then the line end. They belong to written[0],
    // because saving turns the order round.
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "\xC2\xC3\xD0\xD0\r\n"); // the newest entry is the last line
    std::vector<std::wstring> reloaded;
    ASSERT_TRUE(LoadInputHistory(path, reloaded));
    EXPECT_EQ(reloaded, written);
}

TEST_F(InputHistory, EntriesTheCodePageCannotHoldAreLeftOutNotDamaged)
{
    // The emoji has no code in page 936. Its whole entry is skipped instead of being saved with a
    // substitute character, and the save still succeeds.
    ASSERT_TRUE(SaveInputHistory(path, {L"ok", L"caf\x00E9 \xD83D\xDE00", L"fine"}));
    std::vector<std::wstring> reloaded;
    ASSERT_TRUE(LoadInputHistory(path, reloaded));
    EXPECT_EQ(reloaded, (std::vector<std::wstring>{L"ok", L"fine"}));
}

TEST_F(InputHistory, NewEntriesGoFirstWithoutDuplicatesAndTheListStaysAtTen)
{
    std::vector<std::wstring> items;
    // Twelve names for ten places: name0 and name1, the oldest, fall off the end.
    for (int i = 0; i < 12; ++i)
        nsSkin::AddInputHistoryEntry(items, L"name" + std::to_wstring(i));
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items.front(), L"name11");
    // name5 is still in the list and differs only in case, so the new spelling replaces it and
    // moves to the front.
    nsSkin::AddInputHistoryEntry(items, L"NAME5");
    EXPECT_EQ(items.front(), L"NAME5");
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const std::wstring& s) { return nsSkin::EqualsIgnoringCase(s, L"name5"); }),
              1);
    // Case is folded for every script, not only for ASCII letters.
    nsSkin::AddInputHistoryEntry(items, L"\x041F\x0420\x0418");
    // The lower-case form of the word added just before, which must replace it instead of standing
    // beside it.
    nsSkin::AddInputHistoryEntry(items, L"\x043F\x0440\x0438");
    EXPECT_EQ(items.front(), L"\x043F\x0440\x0438");
    EXPECT_NE(items[1], L"\x041F\x0420\x0418");
}

// One file and the entries expected from it, newest first. The name becomes part of the test's
// name, so it may hold only characters that gtest allows there.
struct SCleanCase {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> items;
};

class InputHistoryLines : public testing::TestWithParam<SCleanCase> {
protected:
    testsupport::ScratchFolder folder{L"inputhistorylines"};
    std::wstring path = folder.File(L"HistroyRecord.bin");
};

TEST_P(InputHistoryLines, KeepNoControlCharactersAndNoMoreThanAnEditHolds)
{
    ASSERT_TRUE(testsupport::WriteBytes(path, GetParam().bytes));
    std::vector<std::wstring> items;
    ASSERT_TRUE(LoadInputHistory(path, items));
    ASSERT_EQ(items.size(), GetParam().items.size());
    // Compared with == inside EXPECT_TRUE so that a mismatch prints the two lengths; EXPECT_EQ
    // would print the long texts themselves.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_TRUE(items[i] == GetParam().items[i]) << "entry " << i << " of " << items[i].size() << " characters, "
                                                     << GetParam().items[i].size() << " expected";
}

const std::string kTenMegabytes(10 * 1024 * 1024, 'w');
// What is left of the ten-megabyte line after it is cut to the entry limit.
const std::wstring kEditFull(nsSkin::kInputHistoryEntryLimit, L'w');

// A lone CR, a lone LF and CR LF each end one line, and a last line without an end still counts.
// In the control character case the tab and \x01 vanish from inside "table", while the line of
// \x1b\x7f becomes empty and gives no entry.
INSTANTIATE_TEST_SUITE_P(
    Table, InputHistoryLines,
    testing::Values(SCleanCase{"CarriageReturnsOnly", "one\rtwo\rthree\r", {L"three", L"two", L"one"}},
                    SCleanCase{"MixedLineEnds", "one\r\ntwo\nthree\rfour", {L"four", L"three", L"two", L"one"}},
                    SCleanCase{
                        "ControlCharactersDropped", "ta\tb\x01le\r\n\x1b\x7f\r\nbell\x07\r\n", {L"bell", L"table"}},
                    SCleanCase{"TenMegabyteLine", "short\r\n" + kTenMegabytes + "\r\n", {kEditFull, L"short"}},
                    SCleanCase{"TenMegabytesWithoutAnEnd", kTenMegabytes, {kEditFull}},
                    // Two bytes a character in the code page: the cut counts characters, not bytes.
                    SCleanCase{"LongLineOfWideCharacters",
                               [] {
                                   std::string line;
                                   // Five characters more than an entry holds, so exactly those
                                   // five must be cut.
                                   for (size_t i = 0; i < nsSkin::kInputHistoryEntryLimit + 5; ++i)
                                       line += "\xC2\xC3";
                                   return line + "\r\n";
                               }(),
                               {std::wstring(nsSkin::kInputHistoryEntryLimit, L'\x65C5')}}),
    [](const testing::TestParamInfo<SCleanCase>& info) { return info.param.name; });

TEST(InputHistoryEntries, AddedTextsAreCleanedAsLoadedOnes)
{
    std::vector<std::wstring> items;
    // In an added text CR and LF do not separate entries; they are dropped like the tab, which
    // leaves the single entry "abc".
    nsSkin::AddInputHistoryEntry(items, L"a\tb\r\nc");
    // Nothing remains once the control characters are gone, so no entry is added and the size
    // below is 2, not 3.
    nsSkin::AddInputHistoryEntry(items, L"\r\n\x01");
    // One unit longer than the limit allows, with the pair's first half in the last permitted
    // place. Cutting right at the limit would leave that half alone, so the whole pair goes.
    nsSkin::AddInputHistoryEntry(items, std::wstring(nsSkin::kInputHistoryEntryLimit - 1, L'x') + L"\xD83D\xDE00");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], L"abc");
    // A character of two halves is not cut in two.
    EXPECT_EQ(items[0], std::wstring(nsSkin::kInputHistoryEntryLimit - 1, L'x'));
}

TEST_F(InputHistory, MissingFileGivesAnEmptyListAndTheLocaleStays)
{
    // A null argument only asks for the locale. The answer is copied into a string because a later
    // setlocale call may overwrite the buffer it points to.
    const std::string before = setlocale(LC_ALL, nullptr);
    // The old entry shows that a failed load empties the list instead of leaving it as it was.
    std::vector<std::wstring> items{L"old"};
    EXPECT_FALSE(LoadInputHistory(folder.File(L"none.bin"), items));
    EXPECT_TRUE(items.empty());
    // Saving does not create a missing folder; it reports failure.
    EXPECT_FALSE(SaveInputHistory(folder.File(L"no-such-folder\\HistroyRecord.bin"), {L"x"}));
    // One load and one save with text, so that both directions of the conversion have run before
    // the locale is compared.
    Load("a\r\n");
    ASSERT_TRUE(SaveInputHistory(path, {L"\x65C5"}));
    EXPECT_EQ(before, setlocale(LC_ALL, nullptr));
}

} // namespace
