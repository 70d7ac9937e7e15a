#include "media/GdiPlusFile.h"
#include "media/MediaExtensionTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(MediaExtensionTable, HoldsFortySixRowsInStoredOrder)
{
    ASSERT_EQ(kMediaExtensionCount, 46u);
    EXPECT_STREQ(kMediaExtensionTable[0].extension, L".bmp");
    EXPECT_STREQ(kMediaExtensionTable[18].extension, L".mpeg");
    EXPECT_EQ(kMediaExtensionTable[18].code, 25);
    EXPECT_STREQ(kMediaExtensionTable[41].extension, L".MP3");
    EXPECT_EQ(kMediaExtensionTable[41].code, 40);
    // The music the music strip plays besides MP3 comes after the rows every caller knew.
    EXPECT_STREQ(kMediaExtensionTable[42].extension, L".OGG");
    EXPECT_STREQ(kMediaExtensionTable[45].extension, L".M4A");
    for (const SMediaExtension& row : kMediaExtensionTable) {
        EXPECT_NE(row.code, 6) << row.extension;
        EXPECT_NE(row.code, 17) << row.extension;
    }
}

struct SMatchCase {
    const wchar_t* text;
    int code;
    int kind;
};

class MediaMatch : public testing::TestWithParam<SMatchCase> {};

TEST_P(MediaMatch, ExtensionAloneGivesCodeAndKind)
{
    const SMatchCase& c = GetParam();
    CGdiPlusFile file;
    EXPECT_EQ(file.MatchName(c.text), c.code != 0) << c.text;
    EXPECT_EQ(file.GetTypeCode(), c.code) << c.text;
    EXPECT_EQ(file.GetKind(), c.kind) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaMatch,
    testing::Values(SMatchCase{L"C:\\photos.2010\\IMG", 0, -1}, SMatchCase{L"C:\\a\\B.JPG", 2, 0},
                    SMatchCase{L"x.Jpeg", 2, 0}, SMatchCase{L"x.jpe", 2, 0}, SMatchCase{L"song.mp3", 40, 2},
                    SMatchCase{L"clip.ts", 39, 1}, SMatchCase{L"clip.mpeg", 25, 1}, SMatchCase{L"clip.mpv2", 25, 1},
                    SMatchCase{L".mp4", 0, -1}, SMatchCase{L"C:\\v\\.mp4", 9, 1}, SMatchCase{L"noext", 0, -1},
                    SMatchCase{L"a.bmp", 1, 0}, SMatchCase{L"a.gif", 3, 0}, SMatchCase{L"a.PNG", 4, 0},
                    SMatchCase{L"a.tiff", 5, 0}, SMatchCase{L"a.wmf", 7, 0}, SMatchCase{L"a.emf", 8, 0},
                    SMatchCase{L"a.avi", 10, 1}, SMatchCase{L"a.dvr-ms", 32, 1}, SMatchCase{L"a.webm", 33, 1},
                    SMatchCase{L"a.mp3.txt", 0, -1}, SMatchCase{L"a.", 0, -1}, SMatchCase{L"", 0, -1},
                    SMatchCase{L"song.ogg", 41, 2}, SMatchCase{L"song.Flac", 42, 2}, SMatchCase{L"song.WAV", 43, 2},
                    SMatchCase{L"song.m4a", 44, 2}, SMatchCase{L"photo.heic", 0, -1}));

TEST(MediaMatch, UnknownExtensionClearsAnEarlierCode)
{
    CGdiPlusFile file;
    EXPECT_TRUE(file.MatchName(L"a.jpg"));
    EXPECT_FALSE(file.MatchName(L"a.txt"));
    EXPECT_EQ(file.GetTypeCode(), 0);
    EXPECT_FALSE(file.MatchName(nullptr));
}

TEST(MediaKind, CodesMapToKinds)
{
    EXPECT_EQ(MediaKindOfCode(0), -1);
    for (int code = 1; code <= 8; ++code)
        EXPECT_EQ(MediaKindOfCode(code), 0) << code;
    EXPECT_EQ(MediaKindOfCode(9), 1);
    EXPECT_EQ(MediaKindOfCode(39), 1);
    for (int code = 40; code <= 44; ++code)
        EXPECT_EQ(MediaKindOfCode(code), 2) << code;
}

// Every dialog that offers music offers what the music strip takes, from the one table.
TEST(MediaKind, MusicPatternsAreTheTablesMusic)
{
    EXPECT_EQ(MusicFilePatterns(), L"*.mp3;*.ogg;*.flac;*.wav;*.m4a");
}

TEST(GdiPlusFilePath, SetFileNameRefusesEmptyAndTooLongPaths)
{
    CGdiPlusFile file;
    EXPECT_STREQ(file.GetFileName(), L"");
    EXPECT_TRUE(file.SetFileName(L"C:\\a.jpg"));
    EXPECT_FALSE(file.SetFileName(L""));
    EXPECT_FALSE(file.SetFileName(nullptr));
    EXPECT_STREQ(file.GetFileName(), L"C:\\a.jpg");
    const std::wstring longest = L"C:\\" + std::wstring(252, L'x') + L".jpg"; // 259 characters
    EXPECT_TRUE(file.SetFileName(longest.c_str()));
    EXPECT_EQ(file.GetFileName(), longest);
    EXPECT_FALSE(file.SetFileName((longest + L"g").c_str()));
    EXPECT_EQ(file.GetFileName(), longest);
}

TEST(GdiPlusFilePath, CloneCarriesPathAndCode)
{
    CGdiPlusFile file;
    file.MatchName(L"b.mp3");
    file.SetFileName(L"C:\\m\\b.mp3");
    IMediaFile* copy = file.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetFileName(), L"C:\\m\\b.mp3");
    EXPECT_EQ(copy->GetKind(), 2);
    file.SetFileName(L"C:\\other.jpg");
    EXPECT_STREQ(copy->GetFileName(), L"C:\\m\\b.mp3");
    delete copy;
    EXPECT_EQ(file.ReservedQuery(5), 0);
}
