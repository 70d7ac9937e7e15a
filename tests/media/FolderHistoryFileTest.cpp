// The folder history file read in one pass: counts it cannot back, values it must not take, and
// the key one folder has in all its spellings.
#include "media/FolderHistoryFile.h"

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

namespace {

// Little-endian UTF-16 behind its byte order mark. The text goes in by its size, so a zero inside
// it reaches the file.
std::string Utf16File(const std::wstring& text)
{
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes;
}

class FolderHistoryFile : public testing::Test {
protected:
    // Each call uses the same file name, so a path from an earlier call leads to the newest text.
    std::wstring Write(const std::wstring& text)
    {
        const std::wstring path = folder.File(L"MediaFileInfo.ini");
        EXPECT_TRUE(testsupport::WriteBytes(path, Utf16File(text)));
        return path;
    }
    testsupport::ScratchFolder folder{L"folder history file"};
};

TEST_F(FolderHistoryFile, AHugeCountCostsOnlyTheLinesThereAre)
{
    // The largest 32-bit signed count over two lines: a reader that looped or reserved by the
    // count would fail the work bound below.
    const std::wstring path = Write(L"[ImageList]\r\nCount=2147483647\r\n1=C:\\one\r\n2=C:\\two\r\n");
    size_t work = 0;
    EXPECT_EQ(ReadFolderHistory(path, &work), (std::vector<std::wstring>{L"C:\\one", L"C:\\two"}));
    EXPECT_LT(work, 100u);
    // A negative count gives an empty list even though a folder line follows.
    EXPECT_TRUE(ReadFolderHistory(Write(L"[ImageList]\r\nCount=-5\r\n1=C:\\one\r\n")).empty());
    EXPECT_TRUE(ReadFolderHistory(folder.File(L"missing.ini")).empty());
}

TEST_F(FolderHistoryFile, ValuesThatNameAnotherFolderOrWereCutAreLeftOut)
{
    // Joined from pieces, because a literal turned into a wstring would end at the zero.
    const std::wstring nul = std::wstring(L"4=C:\\held") + L'\0' + L"back\r\n";
    // Keys match in either case, and lines of another section do not count. Rows 2 and 3 hold dot
    // parts, row 5 has 303 characters, and row 6 is empty.
    const std::wstring path = Write(L"[Other]\r\n1=C:\\elsewhere\r\n[ImageList]\r\ncount=9\r\n1=C:\\kept\r\n"
                                    L"2=C:\\a\\..\\b\r\n3=C:\\a\\.\\b\r\n" +
                                    nul + L"5=C:\\" + std::wstring(300, L'x') +
                                    L"\r\n6=\r\n7=C:\\also kept\r\n7=C:\\second seven\r\n9= C:\\last \r\n");
    // Missing or refused rows leave no gap and do not stop the reading. The first of two sevens
    // wins, and blanks around a value are trimmed.
    EXPECT_EQ(ReadFolderHistory(path), (std::vector<std::wstring>{L"C:\\kept", L"C:\\also kept", L"C:\\last"}));
}

TEST_F(FolderHistoryFile, AFileBeyondTheBoundIsReadToItsLastWholeLineThere)
{
    // The bound falls inside the third folder's line: that line, cut, would name another folder.
    const std::wstring head = L"[ImageList]\r\nCount=4\r\n1=C:\\first\r\n";
    const std::wstring second = L"2=C:\\second\r\n";
    const std::wstring third = L"3=C:\\" + std::wstring(200, L'x') + L"\r\n";
    // The byte order mark takes two bytes of the bound.
    const size_t bound = (kMaxFolderHistoryBytes - 2) / sizeof(wchar_t); // characters after the mark
    // The 9 stands for "filler=" and the line end. The second folder thus ends 100 characters
    // before the bound, and the third, 207 characters long, ends 107 after it.
    const std::wstring filler =
        L"filler=" + std::wstring(bound - head.size() - second.size() - 100 - 9, L'f') + L"\r\n";
    const std::wstring text = head + filler + second + third + L"4=C:\\fourth\r\n";
    // These two checks hold the layout in place if the bound or the lines change; without them the
    // test could pass without cutting a line.
    ASSERT_GT(head.size() + filler.size() + second.size() + third.size(), bound);
    ASSERT_LT(head.size() + filler.size() + second.size(), bound);
    bool countGiven = false;
    EXPECT_EQ(ReadFolderHistory(Write(text), nullptr, &countGiven),
              (std::vector<std::wstring>{L"C:\\first", L"C:\\second"}));
    // The count line lies in the part that was read, so it is reported although the file was cut.
    EXPECT_TRUE(countGiven);
}

TEST_F(FolderHistoryFile, AtMostTheRowBoundIsTaken)
{
    std::wstring text = L"[ImageList]\r\nCount=4000\r\n";
    for (int k = 1; k <= 4000; ++k)
        text += std::to_wstring(k) + L"=C:\\f" + std::to_wstring(k) + L"\r\n";
    const std::vector<std::wstring> read = ReadFolderHistory(Write(text));
    // The 4000 rows have to exceed the row bound for this to test anything. The rows kept are the
    // first ones, as the front and back show.
    ASSERT_EQ(read.size(), kMaxFolderHistoryRows);
    EXPECT_EQ(read.front(), L"C:\\f1");
    EXPECT_EQ(read.back(), L"C:\\f" + std::to_wstring(kMaxFolderHistoryRows));
}

TEST(FolderKeys, OneFolderInEverySpellingHasOneKey)
{
    const std::wstring key = FolderKey(L"C:\\Pictures\\Trip");
    for (const wchar_t* spelling :
         {L"c:\\pictures\\trip", L"C:/Pictures/Trip", L"C:\\Pictures\\Trip\\", L"C:\\PICTURES\\TRIP\\\\"})
        EXPECT_EQ(FolderKey(spelling), key) << std::string(spelling, spelling + wcslen(spelling)).c_str();
    EXPECT_NE(FolderKey(L"C:\\Pictures\\Trips"), key);
    // A root keeps its backslash: "C:" alone would mean the current folder of that drive.
    EXPECT_EQ(FolderKey(L"C:\\"), L"C:\\");
}

} // namespace
