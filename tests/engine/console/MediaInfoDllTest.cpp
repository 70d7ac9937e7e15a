// CMediaInfoDll reading the duration of a clip made by the encoder bridge.
#include "engine/console/MediaInfoDll.h"

#include "engine/console/ConsoleProcess.h"
#include "tests/engine/console/ConsoleTestHelpers.h"
#include "tests/support/DamagedMedia.h"
#include "tests/support/HostTools.h"

#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testsupport::QuoteArgument;

// A two-second test clip under a name with a blank and a non-ASCII letter.
class MediaInfoDllTest : public testing::Test {
protected:
    void SetUp() override
    {
        consoletest::RequireProgramFile(L"MediaInfo.dll");
        consoletest::RequireProgramFile(L"encoder\\ffmpeg.exe");
        if (HasFatalFailure())
            return;
        const testsupport::ProgramRun made = testsupport::RunProgram(
            L"encoder\\ffmpeg.exe",
            L"-v error -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -y " + QuoteArgument(m_clip));
        ASSERT_TRUE(made.started && made.exitCode == 0) << made.output;
    }

    testsupport::ScratchFolder m_folder{L"mediainfo"};
    std::wstring m_clip = m_folder.File(L"clip \u00fc.mp4");
};

TEST_F(MediaInfoDllTest, DurationOfTheClipInMilliseconds)
{
    CMediaInfoDll info(m_clip.c_str());
    EXPECT_TRUE(info.IsOpened());
    EXPECT_NEAR(info.GetDuration(), 2000, 100);
}

TEST_F(MediaInfoDllTest, MissingFileIsNotOpenedAndLastsZero)
{
    CMediaInfoDll info(m_folder.File(L"missing.mp4").c_str());
    EXPECT_FALSE(info.IsOpened());
    EXPECT_EQ(info.GetDuration(), 0);
}

TEST_F(MediaInfoDllTest, OneHandleOpensAnotherFile)
{
    CMediaInfoDll info(m_folder.File(L"missing.mp4").c_str());
    ASSERT_TRUE(info.Load());
    EXPECT_TRUE(info.Open(m_clip.c_str()));
    EXPECT_NEAR(info.GetDuration(), 2000, 100);
}

TEST_F(MediaInfoDllTest, RelativePathMeansTheCurrentDirectory)
{
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(m_folder.Path().c_str()));
    CMediaInfoDll info(L"clip \u00fc.mp4");
    SetCurrentDirectoryW(previous);
    EXPECT_NEAR(info.GetDuration(), 2000, 100);
}

// Damaged clips handed to the library itself, past every check of the program: the library's
// work on them ends at its own bounds, the program's memory stays as it was, and the same handle
// then reads a good clip.

class MediaInfoDamagedClip : public MediaInfoDllTest, public testing::WithParamInterface<testsupport::SDamagedClip> {};

SIZE_T PeakWorkingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)) ? counters.PeakWorkingSetSize : 0;
}

TEST_P(MediaInfoDamagedClip, CostsTheProgramNothingAndTheHandleReadsOn)
{
    const std::wstring clip = m_folder.File(GetParam().file);
    ASSERT_TRUE(testsupport::MakeClipWithEntryCount(clip, GetParam().box, GetParam().count));
    const SIZE_T before = PeakWorkingSet();
    ASSERT_GT(before, 0u);
    CMediaInfoDll info(clip.c_str());
    EXPECT_EQ(0, info.GetDuration());
    EXPECT_LT(PeakWorkingSet(), before + (200u << 20)) << "the program's memory grew with the damaged clip";
    EXPECT_TRUE(info.Open(m_clip.c_str()));
    EXPECT_NEAR(info.GetDuration(), 2000, 100);
}

INSTANTIATE_TEST_SUITE_P(Clips, MediaInfoDamagedClip, testing::ValuesIn(testsupport::kDamagedClips),
                         [](const testing::TestParamInfo<testsupport::SDamagedClip>& info) {
                             return std::string(info.param.name);
                         });

// The library is looked for beside the program: a copy of the test child in a folder of its
// own reports the duration with what that folder holds as "MediaInfo.dll".
struct LibraryCase {
    const char* name;
    const wchar_t* libraryCopiedFrom; // relative to the program folder; null: no library
    bool expectDuration;
};

// Wine prefers a builtin module of the same name (the bridge) to any file called "MediaInfo.dll".
// A per-program setting for the copy of the test child makes it try the file first, as Windows
// does; the bridge's stand-in, which is no real library, still falls through to the bridge.
class CPreferLibraryFile {
public:
    static constexpr const wchar_t* kProgram = L"alonechild.exe";
    CPreferLibraryFile()
    {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"mediainfo", REG_SZ, L"native,builtin", sizeof(L"native,builtin"));
    }
    ~CPreferLibraryFile() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\alonechild.exe"); }
    CPreferLibraryFile(const CPreferLibraryFile&) = delete;
    CPreferLibraryFile& operator=(const CPreferLibraryFile&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Software\\Wine\\AppDefaults\\alonechild.exe\\DllOverrides";
};

class MediaInfoLibraryTest : public MediaInfoDllTest, public testing::WithParamInterface<LibraryCase> {};

TEST_P(MediaInfoLibraryTest, DurationDependsOnTheLibraryBesideTheProgram)
{
    const std::wstring program = testsupport::ProgramFolder();
    testsupport::ScratchFolder alone(L"alone");
    const std::wstring child = alone.File(CPreferLibraryFile::kProgram);
    ASSERT_TRUE(CopyFileW((program + L"testtools\\consolechild.exe").c_str(), child.c_str(), FALSE));
    if (GetParam().libraryCopiedFrom) {
        ASSERT_TRUE(
            CopyFileW((program + GetParam().libraryCopiedFrom).c_str(), alone.File(L"MediaInfo.dll").c_str(), FALSE));
    }

    CPreferLibraryFile preferFile;
    CConsoleProcess process;
    ASSERT_TRUE(process.Create((QuoteArgument(child) + L" duration " + QuoteArgument(m_clip)).c_str(), 0));
    const int duration = std::atoi(consoletest::ReadOneLine(process).c_str());
    process.Close();
    if (GetParam().expectDuration)
        EXPECT_NEAR(duration, 2000, 100);
    else
        EXPECT_EQ(duration, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MediaInfoLibraryTest,
                         testing::Values(LibraryCase{"Missing", nullptr, false},
                                         LibraryCase{"WithoutEntryPoints", L"testtools\\unrelatedlibrary.dll", false},
                                         LibraryCase{"Bridge", L"MediaInfo.dll", true}),
                         [](const testing::TestParamInfo<LibraryCase>& info) { return std::string(info.param.name); });

} // namespace
