// Text conversions and path joins.
#include "common/Path.h"
#include "common/StringConv.h"

#include <gtest/gtest.h>

namespace {

TEST(StringConv, Utf8RoundTripKeepsNonAscii)
{
    const std::wstring text = L"Zo\u00eb \u65e5\u672c %d.jpg";
    EXPECT_EQ(nsWin::Utf8ToWide(nsWin::WideToUtf8(text)), text);
    EXPECT_EQ(nsWin::WideToUtf8(L""), "");
    EXPECT_EQ(nsWin::WideToUtf8(L"\u00e9"), "\xc3\xa9");
}

TEST(StringConv, CopyBoundedCutsAndTerminates)
{
    wchar_t small[4];
    nsWin::CopyBounded(small, 4, L"abcdef");
    EXPECT_STREQ(small, L"abc");
    char narrow[3];
    nsWin::CopyBounded(narrow, 3, "xy");
    EXPECT_STREQ(narrow, "xy");
    nsWin::CopyBounded(narrow, 1, "xy");
    EXPECT_STREQ(narrow, "");
}

TEST(Path, Table)
{
    EXPECT_EQ(nsWin::JoinPath(L"C:\\a", L"b.txt"), L"C:\\a\\b.txt");
    EXPECT_EQ(nsWin::JoinPath(L"C:\\a\\", L"\\b.txt"), L"C:\\a\\b.txt");
    EXPECT_EQ(nsWin::JoinPath(L"", L"b.txt"), L"b.txt");
    EXPECT_EQ(nsWin::WithTrailingBackslash(L"C:\\a"), L"C:\\a\\");
    EXPECT_EQ(nsWin::WithTrailingBackslash(L""), L"");
    EXPECT_EQ(nsWin::FolderOf(L"C:\\a\\b.txt"), L"C:\\a\\");
    EXPECT_EQ(nsWin::FolderOf(L"b.txt"), L"");
    EXPECT_EQ(nsWin::FileNameOf(L"C:/a/b.txt"), L"b.txt");
    EXPECT_EQ(nsWin::ExtensionOf(L"C:\\a.b\\c.JPG"), L"JPG");
    EXPECT_EQ(nsWin::ExtensionOf(L"C:\\a.b\\c"), L"");
}

} // namespace
