// CConsoleProcess with a test child that prints exact bytes.
#include "engine/console/ConsoleProcess.h"

#include "tests/engine/console/ConsoleTestHelpers.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

using consoletest::Child;
using consoletest::ReadOneLine;

namespace {

class ConsoleProcessTest : public testing::Test {
protected:
    void SetUp() override { consoletest::RequireProgramFile(L"testtools\\consolechild.exe"); }
};

TEST_F(ConsoleProcessTest, CarriageReturnsAndLineFeedsEndLinesWithoutWaiting)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"bytes crlf").c_str(), IDLE_PRIORITY_CLASS));
    ASSERT_TRUE(consoletest::WaitForOutput(process));
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "a");
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "b");
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "c");
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "<none>");
}

TEST_F(ConsoleProcessTest, ALastLineWithoutItsEndCountsOnceTheChildEnded)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"unended").c_str(), 0));
    ASSERT_EQ(WaitForSingleObject(process.GetProcessHandle(), 60000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ASSERT_TRUE(GetExitCodeProcess(process.GetProcessHandle(), &exitCode));
    ASSERT_EQ(exitCode, 0u);
    // The child it left holds the pipe open: only the end of the child tells the line is whole.
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "first");
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "last");
    EXPECT_EQ(ReadOneLine(process, 8192, TRUE), "<none>");
    process.CloseInput(); // the waiting child reads the end of its input and ends
    process.Close();
}

TEST_F(ConsoleProcessTest, LongLineIsCutAfter4096Bytes)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"bytes long").c_str(), 0));
    EXPECT_EQ(ReadOneLine(process), std::string(4096, 'x'));
    EXPECT_EQ(ReadOneLine(process), std::string(904, 'x'));
    EXPECT_EQ(ReadOneLine(process), "<none>");
}

TEST_F(ConsoleProcessTest, BufferOfOneByteGetsAnEmptyLine)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"bytes crlf").c_str(), 0));
    char buffer[1] = {'?'};
    EXPECT_EQ(process.ReadLine(buffer, 1, FALSE), 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(ReadOneLine(process), "b"); // the cut line was consumed whole
}

TEST_F(ConsoleProcessTest, SecondCreateIsRefusedUntilClose)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"exit 0").c_str(), 0));
    EXPECT_FALSE(process.Create(Child(L"exit 0").c_str(), 0));
    process.Close();
    EXPECT_TRUE(process.Create(Child(L"exit 0").c_str(), 0));
}

TEST_F(ConsoleProcessTest, MissingProgramFailsWithTheSystemError)
{
    CConsoleProcess process;
    EXPECT_FALSE(process.Create(L"testtools\\no-such-program --x", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(process.GetProcessHandle(), nullptr);
    EXPECT_EQ(ReadOneLine(process), "<none>");
    EXPECT_TRUE(process.Create(Child(L"exit 0").c_str(), 0));
}

TEST_F(ConsoleProcessTest, ExitCodeOfTheChildIsKept)
{
    CConsoleProcess process;
    ASSERT_TRUE(process.Create(Child(L"exit 42").c_str(), 0));
    ASSERT_EQ(WaitForSingleObject(process.GetProcessHandle(), testsupport::kPatientWaitMs), WAIT_OBJECT_0)
        << "the child did not end";
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process.GetProcessHandle(), &code));
    EXPECT_EQ(code, 42u);
}

TEST_F(ConsoleProcessTest, TerminateKillsOnlyARunningChild)
{
    CConsoleProcess running;
    ASSERT_TRUE(running.Create(Child(L"wait").c_str(), 0));
    EXPECT_TRUE(running.Terminate());
    EXPECT_EQ(running.GetProcessHandle(), nullptr);
    EXPECT_FALSE(running.Terminate());

    CConsoleProcess ended;
    ASSERT_TRUE(ended.Create(Child(L"exit 0").c_str(), 0));
    ASSERT_EQ(WaitForSingleObject(ended.GetProcessHandle(), testsupport::kPatientWaitMs), WAIT_OBJECT_0)
        << "the child did not end";
    EXPECT_FALSE(ended.Terminate());
}

// Close gives up our pipe ends before it waits: neither of these children could end otherwise.
TEST_F(ConsoleProcessTest, CloseReturnsForChildrenBlockedOnTheirPipes)
{
    CConsoleProcess reader;
    ASSERT_TRUE(reader.Create(Child(L"wait").c_str(), 0));
    reader.Close();
    EXPECT_EQ(reader.GetProcessHandle(), nullptr);

    CConsoleProcess writer;
    ASSERT_TRUE(writer.Create(Child(L"bytes flood").c_str(), 0));
    writer.Close();
    EXPECT_EQ(writer.GetProcessHandle(), nullptr);
}

// A child started later must not hold the pipes of one started earlier: the first child
// sees the end of its input as soon as its own owner closes it.
TEST_F(ConsoleProcessTest, LaterChildDoesNotHoldTheEarlierChildsPipes)
{
    CConsoleProcess first;
    CConsoleProcess second;
    ASSERT_TRUE(first.Create(Child(L"wait").c_str(), 0));
    ASSERT_TRUE(second.Create(Child(L"wait").c_str(), 0));

    first.CloseInput();
    std::string line = "<none>";
    for (int i = 0; i < 400 && line == "<none>"; ++i) {
        line = ReadOneLine(first, 8192, TRUE);
        if (line == "<none>")
            Sleep(50);
    }
    EXPECT_EQ(line, "eof") << "the first child never saw the end of its input";
    // With the fault each child would also hold its own input open: no waiting here.
    second.Terminate();
    first.Terminate();
}

// Every line a child wrote before it ended is read, however its end falls between two looks at
// the pipe: the child writes more than the pipe holds and ends at once, so the reader is still
// busy with its output when it goes. Read without waiting (as the encoder runs do: a look at the
// pipe, then at the child) and blocking (as the one-shot queries do).
struct SEndRace {
    const char* name;
    BOOL noWait;
};

class ConsoleEndRace : public testing::TestWithParam<SEndRace> {
protected:
    void SetUp() override { consoletest::RequireProgramFile(L"testtools\\consolechild.exe"); }
};

TEST_P(ConsoleEndRace, EveryLineWrittenBeforeTheEndIsRead)
{
    constexpr int kLines = 3000;
    constexpr int kRuns = 6;
    for (int run = 0; run < kRuns; ++run) {
        CConsoleProcess process;
        ASSERT_TRUE(process.Create(Child(L"lines " + std::to_wstring(kLines)).c_str(), 0)) << GetLastError();
        int read = 0;
        std::string last;
        bool inOrder = true;
        char line[256];
        // Bounded by the child's end: a run that outlives it by far fails below.
        const ULONGLONG end = GetTickCount64() + testsupport::kPatientWaitMs;
        while (GetTickCount64() < end) {
            if (process.ReadLine(line, sizeof(line), GetParam().noWait)) {
                inOrder = inOrder && std::string(line) == "line " + std::to_string(read);
                last = line;
                ++read;
                continue;
            }
            if (!GetParam().noWait)
                break;
            if (WaitForSingleObject(process.GetProcessHandle(), 1) == WAIT_TIMEOUT)
                continue;
            if (!process.ReadLine(line, sizeof(line), TRUE))
                break;
            inOrder = inOrder && std::string(line) == "line " + std::to_string(read);
            last = line;
            ++read;
        }
        EXPECT_EQ(read, kLines) << "run " << run << ": the last line read was \"" << last << "\"";
        EXPECT_TRUE(inOrder) << "run " << run;
        process.Close();
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, ConsoleEndRace,
                         testing::Values(SEndRace{"WithoutWaiting", TRUE}, SEndRace{"Blocking", FALSE}),
                         [](const testing::TestParamInfo<SEndRace>& info) { return info.param.name; });

} // namespace
