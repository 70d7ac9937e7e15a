// Token, colour, clock and folder helpers.
#include "common/Helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::wstring> AllSkinTokens(std::wstring text)
{
    std::vector<std::wstring> tokens;
    while (!text.empty())
        tokens.push_back(ReadSkinToken(text));
    return tokens;
}

struct SkinTokenCase {
    const wchar_t* input;
    const wchar_t* token;
    const wchar_t* rest;
};

class ReadSkinTokenTest : public testing::TestWithParam<SkinTokenCase> {};

TEST_P(ReadSkinTokenTest, FirstTokenAndRest)
{
    std::wstring text = GetParam().input;
    EXPECT_EQ(ReadSkinToken(text), GetParam().token);
    EXPECT_EQ(text, GetParam().rest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadSkinTokenTest,
    testing::Values(SkinTokenCase{L"a, b ,c", L"a", L"b ,c"}, SkinTokenCase{L"x\\,y,z", L"x,y", L"z"},
                    SkinTokenCase{L"x\\,y", L"x,y", L""}, SkinTokenCase{L", a", L"", L"a"},
                    SkinTokenCase{L"\"Arial\",12", L"Arial", L"12"}, SkinTokenCase{L"\"a,b\"", L"\"a", L"b\""},
                    SkinTokenCase{L"\"", L"", L""}, SkinTokenCase{L"  padded  ", L"padded", L""},
                    SkinTokenCase{L"a,b\\,c", L"a", L"b\\,c"}, // escapes after the separator are left alone
                    SkinTokenCase{L"\t7 ,\r\n 8 \n", L"7", L"8"}, SkinTokenCase{L"", L"", L""}));

TEST(ReadSkinToken, WalksAListToTheEnd)
{
    EXPECT_EQ(AllSkinTokens(L"a, b ,c"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(AllSkinTokens(L"\"a,b\""), (std::vector<std::wstring>{L"\"a", L"b\""}));
}

TEST(SkinTokenReader, ReadsTheSameTokensAsReadSkinToken)
{
    for (const wchar_t* list : {L"a, b ,c", L"\"a,b\"", L"x\\,y, \"q\" ,\t7 ,\r\n 8 \n", L" , ,", L"  ", L"a\\\\,b"}) {
        std::vector<std::wstring> read;
        CSkinTokenReader reader(list);
        while (!reader.AtEnd())
            read.push_back(reader.Next());
        EXPECT_EQ(read, AllSkinTokens(list)) << testing::PrintToString(std::wstring(list));
    }
}

TEST(SkinTokenReader, ALongListCostsWorkInProportionToItsLength)
{
    std::wstring list;
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        list += std::to_wstring(i) + (i % 3 ? L", " : L"\\,x,");
    CSkinTokenReader reader(list);
    int read = 0;
    std::wstring last;
    while (!reader.AtEnd()) {
        last = reader.Next();
        ++read;
    }
    EXPECT_EQ(read, count);
    EXPECT_EQ(last, L"99999,x");
    EXPECT_LE(reader.Work(), 2 * list.size());
}

TEST(PopCommaToken, KeepsTokenUntrimmedAndTrimsRest)
{
    std::wstring text = L" 12 , 34";
    EXPECT_EQ(PopCommaToken(text), L" 12 ");
    EXPECT_EQ(text, L"34");
    EXPECT_EQ(PopCommaToken(text), L"34");
    EXPECT_EQ(text, L"");
    EXPECT_EQ(PopCommaToken(text), L"");
}

TEST(ParseColorRGB, Table)
{
    struct Case {
        const wchar_t* text;
        COLORREF color;
    } cases[] = {
        {L"255, 0,128", RGB(255, 0, 128)}, {L"10,20", RGB(10, 20, 0)}, {L"", RGB(0, 0, 0)},
        {L"256,257,-1", RGB(0, 1, 255)}, // low 8 bits of each number
        {L" 7x,  8 ,9", RGB(7, 8, 9)},     {L"a,b,c", RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(ParseColorRGB(text), c.color) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(FormatTimeHMS, Table)
{
    EXPECT_EQ(FormatTimeHMS(3725), L"01:02:05");
    EXPECT_EQ(FormatTimeHMS(-5), L"00:00:00");
    EXPECT_EQ(FormatTimeHMS(0), L"00:00:00");
    EXPECT_EQ(FormatTimeHMS(59), L"00:00:59");
    EXPECT_EQ(FormatTimeHMS(360000), L"100:00:00");
}

TEST(ModuleFolder, EndsWithBackslashAndHoldsThisProgram)
{
    const std::wstring folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(std::wstring(path).rfind(folder, 0), 0u);
    EXPECT_EQ(GetModulePath(L"silence.mp3"), folder + L"silence.mp3");
    EXPECT_EQ(GetModulePath(L""), folder);
}

TEST(FolderFromPath, WithoutBackslashIsEmpty)
{
    EXPECT_EQ(FolderFromPath(std::wstring(L"name.exe")), L"");
    EXPECT_EQ(FolderFromPath(std::wstring(L"C:\\a\\b.exe")), L"C:\\a\\");
    EXPECT_EQ(FolderFromPath(std::string("C:\\a\\b.exe")), "C:\\a\\");
}

} // namespace
