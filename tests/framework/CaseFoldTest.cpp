// Name comparison folds ASCII letters only, whatever locale the process has switched to.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "common/CaseFold.h"
#include "shell/framework/CommandTable.h"

namespace {

struct SComparison {
    const wchar_t* a;
    const wchar_t* b;
    bool equal;
};

// Switches the C library's locale the way the input history does, and back.
class CaseFoldTest : public testing::TestWithParam<SComparison> {
protected:
    void SetUp() override
    {
        const char* switched = std::setlocale(LC_ALL, "chinese-simplified");
        if (!switched)
            switched = std::setlocale(LC_ALL, ".936");
        ASSERT_NE(nullptr, switched) << "the process locale could not be switched";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(CaseFoldTest, ComparesNamesUnderTheChineseLocale)
{
    EXPECT_EQ(GetParam().equal, nsWin::EqualsNoCase(GetParam().a, GetParam().b));
    EXPECT_EQ(GetParam().equal, nsWin::CompareNoCase(GetParam().a, GetParam().b) == 0);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CaseFoldTest,
                         testing::Values(SComparison{L"BtnStart", L"btnstart", true},
                                         SComparison{L"POWER_OFF", L"power_off", true},
                                         SComparison{L"AZaz09", L"azAZ09", true}, SComparison{L"[", L"{", false},
                                         SComparison{L"@", L"`", false}, SComparison{L"_", L"\x7F", false},
                                         SComparison{L"\x00C4", L"\x00E4", false}, // A and a with diaeresis: not ASCII
                                         SComparison{L"\xFF21", L"\xFF41", false}, // full-width A and a
                                         SComparison{L"Btn", L"BtnStart", false}, SComparison{nullptr, L"", true}));

TEST_F(CaseFoldTest, OrdersByTheFoldedCharacters)
{
    EXPECT_LT(nsWin::CompareNoCase(L"apple", L"BANANA"), 0);
    EXPECT_GT(nsWin::CompareNoCase(L"Zebra", L"apple"), 0);
    EXPECT_LT(nsWin::CompareNoCase(L"Btn", L"btnStart"), 0);
}

TEST_F(CaseFoldTest, CommandLookupIgnoresCaseUnderTheChineseLocale)
{
    const CCommandTable table;
    EXPECT_EQ(22, table.FindIndex(L"BTNSTART"));
    EXPECT_EQ(9, table.FindIndex(L"power_OFF"));
    EXPECT_EQ(-1, table.FindIndex(L"BtnStart\xFF21"));
}

} // namespace
