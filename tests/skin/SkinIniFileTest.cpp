// The skin file reader reads hand-written files in ASCII and UTF-16 the way the Windows profile
// functions do.
#include "skin/SkinIniFile.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf16(const std::wstring& text, bool bigEndian)
{
    std::string bytes = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>((c >> 8) & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::wstring kSkin = L"; a comment before everything\r\n"
                           L"orphan=ignored\r\n"
                           L"[SKININFO]\r\n"
                           L"ImageList = images.png \r\n"
                           L"Quoted=\" spaced \"\r\n"
                           L"Single='x'\r\n"
                           L"Count=42\r\n"
                           L"Negative=-5\r\n"
                           L"Junk=12px\r\n"
                           L"Empty=\r\n"
                           L"\r\n"
                           L"[ Main ]\n"
                           L"  1=first\n"
                           L"; 2=commented\n"
                           L"key =spaced key\n"
                           L"Dup=one\n"
                           L"dup=two\n"
                           L"[main]\n"
                           L"3=from a repeated section\n"
                           L"[Other]\r"
                           L"A=1\r";

class SkinIniFile : public testing::Test {
protected:
    testsupport::ScratchFolder folder{L"skinini"};
};

TEST_F(SkinIniFile, ReadsAsciiAndUtf16Alike)
{
    std::string ascii;
    for (wchar_t c : kSkin)
        ascii += static_cast<char>(c);
    const struct {
        const wchar_t* name;
        std::string bytes;
    } files[] = {
        {L"ascii.ini", ascii},
        {L"utf16le.ini", Utf16(kSkin, false)},
        {L"utf16be.ini", Utf16(kSkin, true)},
        {L"utf8bom.ini", "\xEF\xBB\xBF" + ascii},
    };
    for (const auto& file : files) {
        const std::wstring path = folder.File(file.name);
        ASSERT_TRUE(testsupport::WriteBytes(path, file.bytes));
        const CSkinIniFile ini(path);
        EXPECT_EQ(ini.GetString(L"SKININFO", L"ImageList", L""), L"images.png");
        EXPECT_EQ(ini.GetString(L"skininfo", L"imagelist", L""), L"images.png");
        EXPECT_EQ(ini.GetString(L"SKININFO", L"Quoted", L""), L" spaced ");
        EXPECT_EQ(ini.GetString(L"SKININFO", L"Single", L""), L"x");
        EXPECT_EQ(ini.GetString(L"SKININFO", L"Missing", L"dflt"), L"dflt");
        EXPECT_EQ(ini.GetString(L"NoSuchSection", L"ImageList", L""), L"");
        EXPECT_EQ(ini.GetInt(L"SKININFO", L"Count", 7), 42);
        EXPECT_EQ(ini.GetInt(L"SKININFO", L"Negative", 7), -5);
        EXPECT_EQ(ini.GetInt(L"SKININFO", L"Junk", 7), 12);
        EXPECT_EQ(ini.GetInt(L"SKININFO", L"Empty", 7), 7);
        EXPECT_EQ(ini.GetInt(L"SKININFO", L"Missing", 7), 7);
        EXPECT_EQ(ini.GetString(L"Main", L"key", L""), L"spaced key");
        EXPECT_EQ(ini.GetString(L"Main", L"DUP", L""), L"one");
        EXPECT_EQ(ini.GetString(L"Other", L"A", L""), L"1");

        std::vector<std::wstring> lines;
        ASSERT_TRUE(ini.ReadSection(L"main", lines));
        // File order, leading blanks gone, comments left out, the repeated section ignored, and
        // the blank before "=" kept (so "key" does not match it by the exact rule).
        const std::vector<std::wstring> expected{L"1=first", L"key =spaced key", L"Dup=one", L"dup=two"};
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(CSkinIniFile::GetSectionValue(lines, L"key", L""), L"");
        EXPECT_FALSE(ini.ReadSection(L"Nothing", lines));
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(SkinIniFile, AMissingFileGivesTheDefaults)
{
    const CSkinIniFile ini(folder.File(L"none.ini"));
    std::vector<std::wstring> lines{L"stale"};
    EXPECT_FALSE(ini.ReadSection(L"SKININFO", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ini.GetString(L"SKININFO", L"ImageList", L""), L"");
    EXPECT_EQ(ini.GetInt(L"SKININFO", L"Count", 3), 3);
}

TEST_F(SkinIniFile, KeepsToTheBufferLimits)
{
    std::string text = "[Big]\r\nLong=" + std::string(5000, 'v') + "\r\n";
    for (int i = 1; i <= 400; ++i)
        text += std::to_string(i) + "=" + std::string(50, 'x') + "\r\n";
    const std::wstring path = folder.File(L"big.ini");
    ASSERT_TRUE(testsupport::WriteBytes(path, text));
    const CSkinIniFile ini(path);
    EXPECT_EQ(ini.GetString(L"Big", L"Long", L"").size(), 4095u);
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ini.ReadSection(L"Big", lines));
    size_t used = 1;
    for (const auto& line : lines)
        used += line.size() + 1;
    EXPECT_LE(used, CSkinIniFile::kSectionBufferCharacters);
    EXPECT_LT(lines.size(), 401u);
    EXPECT_GT(lines.size(), 150u);
    EXPECT_EQ(lines[1].substr(0, 2), L"1=");
}

} // namespace
