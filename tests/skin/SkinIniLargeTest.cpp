// A large skin file is parsed once and looked up by section name, and a change to the file is seen.
#include "skin/SkinIniFile.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kSections = 10000;

std::string LargeSkin(int sections, const std::string& lastValue)
{
    std::string text;
    for (int i = 0; i < sections; ++i) {
        const std::string n = std::to_string(i);
        text += "[Dialog" + n + "]\r\n1=BTN" + n + ",0,0,10,10\r\nWidth=" + n + "\r\n";
    }
    text += "[dialog17]\r\nWidth=repeated\r\n"; // a repeated name adds nothing
    return text + "[Last]\r\nValue=" + lastValue + "\r\n";
}

class SkinIniLarge : public testing::Test {
protected:
    testsupport::ScratchFolder folder{L"skinilarge"};
};

TEST_F(SkinIniLarge, ParsesOnceAndLooksSectionsUpByName)
{
    const std::wstring path = folder.File(L"large.ini");
    const std::string text = LargeSkin(kSections, "first");
    ASSERT_TRUE(testsupport::WriteBytes(path, text));
    const CSkinIniFile ini(path);
    for (int i = 0; i < kSections; i += 7) {
        const std::wstring n = std::to_wstring(i);
        ASSERT_EQ(ini.GetInt(L"DIALOG" + n, L"width", -1), i);
        std::vector<std::wstring> lines;
        ASSERT_TRUE(ini.ReadSection(L"Dialog" + n, lines));
        ASSERT_EQ(CSkinIniFile::GetSectionValue(lines, L"1", L""), L"BTN" + n + L",0,0,10,10");
    }
    EXPECT_EQ(ini.GetInt(L"Dialog17", L"Width", -1), 17);
    EXPECT_EQ(ini.GetString(L"Last", L"Value", L""), L"first");
    EXPECT_EQ(ini.GetString(L"Nowhere", L"Value", L"none"), L"none");
    EXPECT_EQ(ini.GetParseCount(), 1u);
    EXPECT_LE(ini.GetParseWork(), 2 * text.size());
}

TEST_F(SkinIniLarge, AChangedFileIsReadAgain)
{
    const std::wstring path = folder.File(L"changing.ini");
    ASSERT_TRUE(testsupport::WriteBytes(path, LargeSkin(10, "first")));
    const CSkinIniFile ini(path);
    EXPECT_EQ(ini.GetString(L"Last", L"Value", L""), L"first");
    EXPECT_EQ(ini.GetString(L"Dialog3", L"Width", L""), L"3");
    EXPECT_EQ(ini.GetParseCount(), 1u);

    ASSERT_TRUE(testsupport::WriteBytes(path, LargeSkin(10, "second, longer")));
    EXPECT_EQ(ini.GetString(L"Last", L"Value", L""), L"second, longer");
    EXPECT_EQ(ini.GetParseCount(), 2u);

    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_EQ(ini.GetString(L"Last", L"Value", L"gone"), L"gone");
}

} // namespace
