// Value syntax of the skin file, as tables of cases.
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

#include "common/Helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nsSkin::ParseSkinInt;
using nsSkin::ReadSkinNumber;

TEST(SkinValues, Tokens)
{
    const struct {
        std::wstring value;
        std::vector<std::wstring> tokens;
    } cases[] = {
        {L"a\\,b,c", {L"a,b", L"c"}},
        {L" one , two ,three", {L"one", L"two", L"three"}},
        {L"\"quoted, cut\"", {L"\"quoted", L"cut\""}}, // quotes do not protect commas
        {L"\"x\",y", {L"x", L"y"}},
        {L"last", {L"last", L""}},
        {L"", {L"", L""}},
    };
    for (const auto& c : cases) {
        std::wstring value = c.value;
        for (const auto& expected : c.tokens)
            EXPECT_EQ(ReadSkinToken(value), expected) << c.value.c_str();
    }
}

TEST(SkinValues, Numbers)
{
    const struct {
        std::wstring token;
        int number;
    } cases[] = {
        {L"12", 12},
        {L"-7", -7},
        {L"+3", 3},
        {L"  42", 42},
        {L"12px", 12},
        {L"", 0},
        {L"abc", 0},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSkinNumber(c.token), c.number) << c.token.c_str();
}

TEST(SkinValues, CNotationNumbers)
{
    const struct {
        std::wstring token;
        int number;
    } cases[] = {
        {L"0x25", 37}, {L"045", 37}, {L"37", 37},   {L"-0x10", -16}, {L"0", 0},
        {L"0x", 0},    {L"08", 8},   {L"0X1f", 31}, {L"0xAB", 171},  {L"-12", -12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSkinInt(c.token), c.number) << c.token.c_str();
}

TEST(SkinValues, Rectangles)
{
    const struct {
        std::wstring value;
        RECT rect;
    } cases[] = {
        {L"10, 20 ,30,40", {10, 20, 40, 60}},
        {L"10,20", {10, 20, 10, 20}},
        {L"", {0, 0, 0, 0}},
        {L"-5,5,10,10,extra", {-5, 5, 5, 15}},
    };
    for (const auto& c : cases) {
        std::wstring value = c.value;
        const RECT rect = nsSkin::ReadSkinRect(value);
        EXPECT_TRUE(EqualRect(&rect, &c.rect)) << c.value.c_str();
    }
}

TEST(SkinValues, Colours)
{
    const struct {
        std::wstring value;
        COLORREF colour;
    } cases[] = {
        {L"255,0,0", RGB(255, 0, 0)}, {L"256,0,0", RGB(0, 0, 0)},  {L"10, 20 ,30,40", RGB(10, 20, 30)},
        {L"0,255", RGB(0, 255, 0)},   {L"-1,0,0", RGB(255, 0, 0)},
    };
    for (const auto& c : cases) {
        std::wstring value = c.value;
        EXPECT_EQ(nsSkin::ReadSkinColor(value), c.colour) << c.value.c_str();
    }
}

TEST(SkinValues, SkinFolder)
{
    EXPECT_EQ(nsSkin::GetSkinFolder(L"C:\\Skins\\Blue\\skin.ini"), L"C:\\Skins\\Blue\\");
    EXPECT_EQ(nsSkin::GetSkinFolder(L"C:\\Skins\\Blue\\"), L"C:\\Skins\\Blue\\");
    EXPECT_EQ(nsSkin::GetSkinFolder(L"C:\\Skins\\Blue\\skin.ini") + L"img\\bk.png", L"C:\\Skins\\Blue\\img\\bk.png");
}

std::vector<int> Walk(bool untilGap, const std::vector<std::wstring>& lines)
{
    std::vector<int> numbers;
    const auto visit = [&](int number, std::wstring) { numbers.push_back(number); };
    if (untilGap)
        nsSkin::WalkSkinEntriesUntilGap(lines, visit);
    else
        nsSkin::WalkSkinEntriesOverLineCount(lines, visit);
    return numbers;
}

TEST(SkinValues, NumberedSectionWalks)
{
    const struct {
        std::vector<std::wstring> lines;
        std::vector<int> untilGap;
        std::vector<int> overLineCount;
    } cases[] = {
        {{L"1=a", L"3=c"}, {1}, {1}},
        {{L"1=a", L"2=b", L"4=d"}, {1, 2}, {1, 2}},
        {{L"1=a", L"2=", L"3=c", L"x=y"}, {1}, {1, 3}},
        {{L"2=b", L"1=a", L"3=c"}, {1, 2, 3}, {1, 2, 3}},
        {{L"1 =a", L"2=b"}, {}, {2}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(true, c.lines), c.untilGap);
        EXPECT_EQ(Walk(false, c.lines), c.overLineCount);
    }
}

TEST(SkinValues, SectionValuesMatchTheKeyExactly)
{
    const std::vector<std::wstring> lines{L"Main=x.png", L"main=y.png", L"Over =z.png", L"Down= d.png "};
    EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"Main", L""), L"x.png");
    EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"main", L""), L"y.png");
    EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"MAIN", L"none"), L"none");
    EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"Over", L""), L"");
    EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"Down", L""), L" d.png "); // not trimmed
}

} // namespace
