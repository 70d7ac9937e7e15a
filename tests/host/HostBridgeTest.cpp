// The host bridges as Windows programs: their stand-ins are in place, exit codes and standard
// input and output pass through unchanged, arguments are split by Windows rules and Windows
// paths in them reach the host program as host paths.
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::ProgramRun;
using testsupport::QuoteArgument;

TEST(HostBridgeFiles, EveryStandInIsInTheProgramFolder)
{
    for (const wchar_t* file : {L"encoder\\ffmpeg.exe", L"encoder\\sox.exe", L"player\\slaveplay.exe", L"MediaInfo.dll",
                                L"testtools\\ffprobe.exe", L"testtools\\hostsh.exe"})
        EXPECT_TRUE(testsupport::ProgramFilePresent(file));
}

class HostShellTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::ProgramFilePresent(L"testtools\\hostsh.exe")); }

    // The host shell runs `script` with the rest of the command line as its "$@".
    static ProgramRun Shell(const std::wstring& script, const std::wstring& arguments = {},
                            const std::string& input = {})
    {
        const ProgramRun run = testsupport::RunProgram(L"testtools\\hostsh.exe",
                                                       L"-c " + QuoteArgument(script) + L" sh " + arguments, input);
        EXPECT_TRUE(run.started) << "error " << run.error;
        return run;
    }
};

struct ExitCase {
    const wchar_t* script;
    DWORD exitCode;
};

class BridgeExitCodeTest : public HostShellTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(BridgeExitCodeTest, HostExitCodeIsTheBridgesExitCode)
{
    EXPECT_EQ(Shell(GetParam().script).exitCode, GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Table, BridgeExitCodeTest,
                         testing::Values(ExitCase{L"exit 0", 0}, ExitCase{L"exit 7", 7}, ExitCase{L"exit 255", 255},
                                         ExitCase{L"kill -9 $$", 128 + 9}));

struct SplitCase {
    const wchar_t* arguments; // as they stand on the Windows command line
    const char* received;     // what the host program got, each argument in brackets (UTF-8)
};

class BridgeArgumentTest : public HostShellTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(BridgeArgumentTest, ArgumentsAreSplitByWindowsRules)
{
    EXPECT_EQ(Shell(L"printf '[%s]' \"$@\"", GetParam().arguments).output, GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(Table, BridgeArgumentTest,
                         testing::Values(SplitCase{L"a  \"b c\"\td", "[a][b c][d]"}, SplitCase{L"\"a\\\"b\"", "[a\"b]"},
                                         SplitCase{L"a\\\\\"b c\"", "[a\\b c]"},
                                         SplitCase{L"a\\b c\\\\", "[a\\b][c\\\\]"}, SplitCase{L"\"\" x", "[][x]"},
                                         SplitCase{L"\"a\"\"b\"", "[a\"b]"},
                                         SplitCase{L"\u00fc\u20ac 100%", "[\xc3\xbc\xe2\x82\xac][100%]"},
                                         SplitCase{L"key=C:\\x rel\\file -", "[key=C:\\x][rel\\file][-]"}));

TEST_F(HostShellTest, OutputBytesAndBareCarriageReturnsPassUnchanged)
{
    const ProgramRun run = Shell(L"printf 'a\\rb\\r\\nc\\n\\001\\377'");
    EXPECT_EQ(run.output, std::string("a\rb\r\nc\n\x01\xff"));
}

TEST_F(HostShellTest, StandardErrorSharesTheOutput)
{
    EXPECT_EQ(Shell(L"echo out; echo err >&2; echo again").output, "out\nerr\nagain\n");
}

TEST_F(HostShellTest, StandardInputIsFedThrough)
{
    EXPECT_EQ(Shell(L"read first; cat; echo \"got $first\"", {}, "one\ntwo\n").output, "two\ngot one\n");
}

// Files in a folder whose name has blanks, a non-ASCII letter and a percent sign.
class BridgePathTest : public HostShellTest {
protected:
    void SetUp() override
    {
        HostShellTest::SetUp();
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr));
    }

    static std::wstring WithForwardSlashes(std::wstring path)
    {
        std::replace(path.begin(), path.end(), L'\\', L'/');
        return path;
    }

    testsupport::ScratchFolder m_scratch{L"paths"};
    std::wstring m_folder = m_scratch.File(L"a b \u00e4\u00df 100%\\");
};

TEST_F(BridgePathTest, ExistingFilesAreReadInBothSlashForms)
{
    const std::wstring file = m_folder + L"in put \u00fc.txt";
    ASSERT_TRUE(testsupport::WriteBytes(file, "hello"));
    EXPECT_EQ(Shell(L"cat \"$1\"", QuoteArgument(file)).output, "hello");
    EXPECT_EQ(Shell(L"cat \"$1\"", QuoteArgument(WithForwardSlashes(file))).output, "hello");
}

TEST_F(BridgePathTest, NewFilesAndFoldersAreCreatedWhereWindowsSeesThem)
{
    const std::wstring file = m_folder + L"new \u00fc\\sub\\out 1%.txt";
    const ProgramRun run = Shell(L"mkdir -p \"$(dirname \"$1\")\" && printf made > \"$1\"", QuoteArgument(file));
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(testsupport::ReadBytes(file), "made");
}

TEST_F(BridgePathTest, EveryPartOfAConcatListIsConverted)
{
    ASSERT_TRUE(testsupport::WriteBytes(m_folder + L"a.txt", "one"));
    ASSERT_TRUE(testsupport::WriteBytes(m_folder + L"b \u00e9.txt", "two"));
    const std::wstring list = L"concat:" + m_folder + L"a.txt|" + m_folder + L"b \u00e9.txt";
    EXPECT_EQ(Shell(L"s=${1#concat:}; IFS='|'; for f in $s; do cat \"$f\"; done", QuoteArgument(list)).output,
              "onetwo");
}

TEST_F(BridgePathTest, RelativePathsMeanTheCurrentDirectory)
{
    ASSERT_TRUE(testsupport::WriteBytes(m_folder + L"relative.txt", "here"));
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(m_folder.c_str()));
    const ProgramRun run = Shell(L"cat relative.txt");
    SetCurrentDirectoryW(previous);
    EXPECT_EQ(run.output, "here");
}

} // namespace
