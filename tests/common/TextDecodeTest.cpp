// Text files by their byte-order marks: what each kind of file reads, and what it refuses.
#include "common/TextDecode.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nsWin::ETextBytes;

struct SDecodeCase {
    const char* what;
    std::string bytes;
    ETextBytes kind;
    bool accepted;
    std::wstring text;
};

class TextDecode : public testing::TestWithParam<SDecodeCase> {};

TEST_P(TextDecode, ReadsTheMarkOrTheKindsDefault)
{
    const SDecodeCase& c = GetParam();
    std::wstring text;
    std::wstring problem;
    EXPECT_EQ(nsWin::DecodeTextBytes(c.bytes, c.kind, text, problem), c.accepted) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(problem.empty(), c.accepted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextDecode,
    testing::Values(
        SDecodeCase{"utf-8 without mark", "a\xC3\xA4", ETextBytes::Utf8, true, L"a\u00E4"},
        SDecodeCase{"utf-8 with mark",
                    "\xEF\xBB\xBF"
                    "a\xC3\xA4",
                    ETextBytes::Utf8, true, L"a\u00E4"},
        SDecodeCase{"utf-8 mark only", "\xEF\xBB\xBF", ETextBytes::Utf8, true, L""},
        SDecodeCase{"empty", "", ETextBytes::Utf8, true, L""},
        SDecodeCase{"invalid utf-8", "a\xC3", ETextBytes::Utf8, false, L""},
        SDecodeCase{"utf-16 little endian",
                    std::string("\xFF\xFE"
                                "A\0\xE4\0",
                                6),
                    ETextBytes::Utf8, true, L"A\u00E4"},
        SDecodeCase{"utf-16 big endian", std::string("\xFE\xFF\0A\0\xE4", 6), ETextBytes::Utf8, true, L"A\u00E4"},
        SDecodeCase{"utf-16 of odd length",
                    std::string("\xFF\xFE"
                                "A\0B",
                                5),
                    ETextBytes::Utf8, false, L""},
        SDecodeCase{"ansi without mark", "abc", ETextBytes::AnsiCodePage, true, L"abc"},
        SDecodeCase{"ansi: utf-8 after a mark", "\xEF\xBB\xBF\xC3\xA4", ETextBytes::AnsiCodePage, true, L"\u00E4"},
        SDecodeCase{"ansi: bad utf-8 after a mark",
                    "\xEF\xBB\xBF"
                    "a\xC3",
                    ETextBytes::AnsiCodePage, true, L"a\uFFFD"},
        SDecodeCase{"ansi: odd utf-16 byte dropped",
                    std::string("\xFF\xFE"
                                "A\0B",
                                5),
                    ETextBytes::AnsiCodePage, true, L"A"}));

TEST(TextDecodeFile, ReadsWholeFilesUpToTheLimit)
{
    testsupport::ScratchFolder folder(L"textdecode");
    const std::wstring path = folder.File(L"t.txt");
    ASSERT_TRUE(testsupport::WriteBytes(path, "12345"));
    std::string bytes;
    EXPECT_EQ(nsWin::ReadFileBytes(path, 5, bytes), nsWin::EFileBytesRead::Ok);
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(nsWin::ReadFileBytes(path, 4, bytes), nsWin::EFileBytesRead::TooLarge);
    EXPECT_EQ(nsWin::ReadFileBytes(folder.File(L"none.txt"), 5, bytes), nsWin::EFileBytesRead::Missing);
}

} // namespace
