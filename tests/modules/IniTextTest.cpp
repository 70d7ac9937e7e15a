// The sectioned text of the settings and language files.
#include <gtest/gtest.h>

#include <string>

#include "modules/Setkeeper/IniText.h"

namespace {

TEST(IniTextTest, ReadsSectionsEntriesAndSkipsCommentsAndBlankLines)
{
    const SIniParse parse = ParseIniText(L"; comment\r\n# another\n\n[One]\n a = 1 \nb=\n[ Two ]\nc=x=y\n");
    ASSERT_TRUE(parse.ok);
    ASSERT_EQ(2u, parse.sections.size());
    EXPECT_EQ(L"One", parse.sections[0].name);
    ASSERT_EQ(2u, parse.sections[0].entries.size());
    EXPECT_EQ(L"a", parse.sections[0].entries[0].key);
    EXPECT_EQ(L"1", parse.sections[0].entries[0].value);
    EXPECT_EQ(L"", parse.sections[0].entries[1].value);
    EXPECT_EQ(L"Two", parse.sections[1].name);
    EXPECT_EQ(L"x=y", parse.sections[1].entries[0].value) << "only the first = separates";
}

struct SMalformed {
    const wchar_t* text;
    int line;
};

class MalformedIniTest : public testing::TestWithParam<SMalformed> {};

TEST_P(MalformedIniTest, ReportsTheFirstBadLine)
{
    const SIniParse parse = ParseIniText(GetParam().text);
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(GetParam().line, parse.errorLine);
    EXPECT_FALSE(parse.problem.empty());
    EXPECT_TRUE(parse.sections.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedIniTest,
                         testing::Values(SMalformed{L"a=1\n[S]\n", 1}, SMalformed{L"[S]\njust words\n", 2},
                                         SMalformed{L"[S\nx=1\n", 1}, SMalformed{L"[]\n", 1},
                                         SMalformed{L"[S]\n=value\n", 2}, SMalformed{L"[S]\nk\\=v\n", 2}));

struct SRoundTrip {
    const wchar_t* text;
};

class IniEscapeTest : public testing::TestWithParam<SRoundTrip> {};

TEST_P(IniEscapeTest, WhatTheWriterEscapesReadsBackUnchanged)
{
    const std::wstring original = GetParam().text;
    const std::wstring line = L"[S]\n" + EscapeIniKey(original) + L"=" + EscapeIniValue(original) + L"\n";
    const SIniParse parse = ParseIniText(line);
    ASSERT_TRUE(parse.ok) << parse.problem;
    ASSERT_EQ(1u, parse.sections[0].entries.size());
    EXPECT_EQ(original, parse.sections[0].entries[0].key);
    EXPECT_EQ(original, parse.sections[0].entries[0].value);
}

INSTANTIATE_TEST_SUITE_P(Texts, IniEscapeTest,
                         testing::Values(SRoundTrip{L"C:\\new\\table"}, SRoundTrip{L"a=b"}, SRoundTrip{L" padded "},
                                         SRoundTrip{L"two\nlines\r\n"}, SRoundTrip{L";not a comment"},
                                         SRoundTrip{L"[not a section]"}, SRoundTrip{L"#hash"}, SRoundTrip{L"tab\there"},
                                         SRoundTrip{L"trailing\\"}, SRoundTrip{L"Gr\x00F6\x00DFe \x4E2D\x6587"}));

TEST(IniTextTest, HandWrittenBackslashesStandForThemselves)
{
    EXPECT_EQ(L"C:\\Data\\x", UnescapeIniText(L"C:\\Data\\x"));
    EXPECT_EQ(L"a\nb", UnescapeIniText(L"a\\nb"));
    EXPECT_EQ(L"end\\", UnescapeIniText(L"end\\"));
}

} // namespace
