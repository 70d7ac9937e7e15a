// The MP4/MOV tables checked against the file before a media library reads them.
#include <gtest/gtest.h>

#include <string>

#include "common/MediaContainerCheck.h"
#include "tests/support/DamagedMedia.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::Big32Bytes;
using testsupport::IsoBox;
using testsupport::IsoFullBox;
using testsupport::SmallMp4;

const std::wstring kOverclaim = L"it is damaged: its index claims more than the file holds";

std::string WithBoxReplaced(std::string file, const char* type, const std::string& box)
{
    const size_t at = testsupport::FindBox(file, type);
    const uint32_t size = uint32_t(uint8_t(file[at])) << 24 | uint32_t(uint8_t(file[at + 1])) << 16 |
                          uint32_t(uint8_t(file[at + 2])) << 8 | uint8_t(file[at + 3]);
    return file.replace(at, size, box);
}

// Inside the 'moov' of SmallMp4, the parents' sizes grow with the box put in: rebuilt by hand.
std::string Mp4WithTable(const std::string& table)
{
    const std::string stbl = IsoBox("stbl", table);
    return IsoBox("ftyp", "isom" + Big32Bytes(0)) +
           IsoBox("moov", IsoBox("trak", IsoBox("mdia", IsoBox("minf", stbl)))) + IsoBox("mdat", "data");
}

struct SContainerCase {
    const char* what;
    std::string bytes;
    bool damaged;
};

TEST(MediaContainerCheck, TablesThatClaimMoreThanTheFileAreDamaged)
{
    const std::string good = SmallMp4(1, 1);
    const std::string cutInsideIndex = good.substr(0, testsupport::FindBox(good, "mdat") - 20);
    const std::string cutInsideData = good.substr(0, good.size() - 6);
    const std::string trun =
        IsoFullBox("trun", 0, 0x301, Big32Bytes(0x40000000) + Big32Bytes(0) + std::string(8, '\0'));
    const SContainerCase cases[] = {
        {"a whole small MP4", good, false},
        {"an MP4 padded to 1.6 KB", SmallMp4(1, 1, 1600), false},
        {"an edit list of 0xFFFFFFFF entries in 1.6 KB", SmallMp4(0xFFFFFFFFu, 1, 1600), true},
        {"an edit list of two entries holding one", SmallMp4(2, 1), true},
        {"a time-to-sample table of 0x80000000 entries", SmallMp4(1, 0x80000000u), true},
        {"an index cut short", cutInsideIndex, true},
        {"sample data cut short", cutInsideData, false},
        {"a box smaller than its header", WithBoxReplaced(good, "elst", Big32Bytes(4) + "elst"), true},
        {"a chunk table of 1000 offsets holding one",
         Mp4WithTable(IsoFullBox("stco", 0, 0, Big32Bytes(1000) + Big32Bytes(8))), true},
        {"a 64-bit chunk table", Mp4WithTable(IsoFullBox("co64", 0, 0, Big32Bytes(1) + std::string(8, '\0'))), false},
        {"one size for every sample of many",
         Mp4WithTable(IsoFullBox("stsz", 0, 0, Big32Bytes(1024) + Big32Bytes(0x7FFFFFFF))), false},
        {"a size table of many samples holding one",
         Mp4WithTable(IsoFullBox("stsz", 0, 0, Big32Bytes(0) + Big32Bytes(0x7FFFFFFF) + Big32Bytes(5))), true},
        {"a sample-to-chunk table of 0x10000000 entries",
         Mp4WithTable(IsoFullBox("stsc", 0, 0, Big32Bytes(0x10000000) + std::string(12, '\0'))), true},
        {"a version-1 edit list of 12-byte entries",
         Mp4WithTable(IsoBox("edts", IsoFullBox("elst", 1, 0, Big32Bytes(1) + std::string(12, '\0')))), true},
        {"a fragment run of a billion samples",
         IsoBox("ftyp", "isom" + Big32Bytes(0)) + IsoBox("moof", IsoBox("traf", trun)), true},
        {"data to the end of the file (size 0)",
         IsoBox("ftyp", "isom" + Big32Bytes(0)) + Big32Bytes(0) + "mdat" + "frames", false},
        {"data of a 64-bit size cut short",
         IsoBox("ftyp", "isom" + Big32Bytes(0)) + Big32Bytes(1) + "mdat" + Big32Bytes(1) + Big32Bytes(0) + "x", false},
        {"an index whose 64-bit size passes the file",
         IsoBox("ftyp", "isom" + Big32Bytes(0)) + Big32Bytes(1) + "moov" + Big32Bytes(0) + Big32Bytes(4096), true},
        {"a RIFF file (not this family)", "RIFF" + Big32Bytes(0xFFFFFFFF) + "AVI LIST", false},
        {"words", "just some words, not a clip", false},
        {"nothing", "", false},
    };
    for (const SContainerCase& c : cases) {
        const wchar_t* problem = MediaContainerProblem(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(problem != nullptr, c.damaged) << c.what;
        if (problem) {
            EXPECT_EQ(kOverclaim, problem) << c.what;
        }
    }
}

TEST(MediaContainerCheck, TheDamagedClipOnDiskIsRefusedAndTheGoodOneNot)
{
    testsupport::ScratchFolder folder(L"container check");
    const std::wstring bomb = folder.File(L"edit list \u00fc.mp4");
    const std::wstring good = folder.File(L"good.mp4");
    const std::string bytes = SmallMp4(0xFFFFFFFFu, 1, 1600);
    ASSERT_EQ(1600u, bytes.size());
    ASSERT_TRUE(testsupport::WriteBytes(bomb, bytes));
    ASSERT_TRUE(testsupport::WriteBytes(good, SmallMp4(1, 1, 1600)));
    const wchar_t* problem = MediaContainerProblem(bomb.c_str());
    ASSERT_NE(nullptr, problem);
    EXPECT_EQ(kOverclaim, problem);
    EXPECT_EQ(nullptr, MediaContainerProblem(good.c_str()));
    EXPECT_EQ(nullptr, MediaContainerProblem(folder.File(L"missing.mp4").c_str()));
    EXPECT_EQ(nullptr, MediaContainerProblem(static_cast<const wchar_t*>(nullptr)));
}

} // namespace
