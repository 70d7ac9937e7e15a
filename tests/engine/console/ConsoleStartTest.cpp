// Bounded retries of child process starts: passing refusals are tried again, lasting ones are not.
#include "engine/console/ConsoleProcessStart.h"
#include "engine/production/DecodedSound.h"
#include "tests/engine/console/ConsoleTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SStartCase {
    const char* name;
    std::vector<DWORD> failures; // the errors of the first starts; a start after them succeeds
    bool started;
    int starts;
};

class StartRetry : public testing::TestWithParam<SStartCase> {};

TEST_P(StartRetry, TriesAgainOnlyWhatMayPass)
{
    const SStartCase& c = GetParam();
    int starts = 0;
    std::vector<std::wstring> logged;
    const BOOL started = StartRetrying(
        [&]() -> BOOL {
            const size_t index = static_cast<size_t>(starts++);
            if (index < c.failures.size()) {
                SetLastError(c.failures[index]);
                return FALSE;
            }
            return TRUE;
        },
        L"encoder\\ffmpeg -i x", {}, kConsoleStartAttempts, 1,
        [&](const std::wstring& line) { logged.push_back(line); });
    EXPECT_EQ(started != FALSE, c.started);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(logged.size(),
              c.failures.size() < static_cast<size_t>(c.starts) ? c.failures.size() : static_cast<size_t>(c.starts));
    if (!c.started) {
        EXPECT_EQ(GetLastError(), c.failures[static_cast<size_t>(c.starts) - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartRetry,
    testing::Values(SStartCase{"FirstStartWorks", {}, true, 1},
                    SStartCase{"WineUnderLoadTwice", {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR}, true, 3},
                    SStartCase{"MissingProgramAtOnce", {ERROR_FILE_NOT_FOUND}, false, 1},
                    SStartCase{"BoundedNumberOfStarts",
                               {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR, ERROR_NOT_ENOUGH_MEMORY,
                                ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR},
                               false,
                               kConsoleStartAttempts}),
    [](const testing::TestParamInfo<SStartCase>& info) { return std::string(info.param.name); });

TEST(StartRetryStop, AStoppingCallerGetsNoFurtherStart)
{
    int starts = 0;
    const BOOL started = StartRetrying(
        [&]() -> BOOL {
            ++starts;
            SetLastError(ERROR_INTERNAL_ERROR);
            return FALSE;
        },
        L"x", [] { return true; });
    EXPECT_FALSE(started);
    EXPECT_EQ(starts, 1);
}

TEST(StartRetry, LoaderDeathsAreToldFromProgramFailures)
{
    EXPECT_TRUE(IsLoaderFailureExitCode(0xC0000142));
    EXPECT_FALSE(IsLoaderFailureExitCode(1));   // the program ran and failed
    EXPECT_FALSE(IsLoaderFailureExitCode(127)); // the bridge found no host program
    EXPECT_FALSE(IsLoaderFailureExitCode(0));
}

// The file checks decode a little of a clip through the encoder: an encoder that died in its
// loader on a busy machine said nothing of the file, which must not be called damaged for it.
TEST(DecodedLength, AnEncoderThatDiesInItsLoaderIsAskedAgain)
{
    const testsupport::ScratchFolder folder(L"decoder deaths");
    const std::wstring counter = folder.File(L"deaths.txt");
    const std::wstring encoder = testsupport::ProgramFolder() + L"testtools\\consolechild.exe";
    const auto decodedWithDeaths = [&](int deaths) {
        testsupport::WriteBytes(counter, std::to_string(deaths));
        SetEnvironmentVariableW(L"CONSOLECHILD_DEATHS", counter.c_str());
        const int decoded = DecodedVideoMs(encoder, folder.File(L"clip.mp4"), 200);
        SetEnvironmentVariableW(L"CONSOLECHILD_DEATHS", nullptr);
        return decoded;
    };
    EXPECT_EQ(200, decodedWithDeaths(0));
    EXPECT_EQ(200, decodedWithDeaths(2)) << "two loader deaths, then the decode";
    EXPECT_EQ(-1, decodedWithDeaths(kConsoleStartAttempts)) << "no start ran: nothing can be judged";
}

} // namespace
