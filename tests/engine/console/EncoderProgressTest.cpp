// CConsoleProcess driving the real encoder through its host bridge: progress lines arrive one
// at a time while it encodes, and terminating it leaves no encoder behind on the host.
#include "engine/console/ConsoleProcess.h"

#include "tests/engine/console/ConsoleTestHelpers.h"
#include "tests/support/HostTools.h"

#include "common/StringConv.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

namespace {

class EncoderProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        consoletest::RequireProgramFile(L"encoder\\ffmpeg.exe");
        consoletest::RequireProgramFile(L"testtools\\hostsh.exe");
    }

    // A long test pattern encoded at its own pace (-re), so the encoder runs while we read.
    std::wstring PacedEncode(const std::wstring& output) const
    {
        return L"encoder\\ffmpeg -hide_banner -re -f lavfi -i testsrc=size=160x120:rate=25:duration=20 "
               L"-stats_period 0.2 -y " +
               testsupport::QuoteArgument(output);
    }

    // Lines until one that starts with "frame="; "<none>" when the output ended first.
    static std::string NextProgressLine(CConsoleProcess& encoder)
    {
        for (;;) {
            const std::string line = consoletest::ReadOneLine(encoder);
            if (line == "<none>" || line.rfind("frame=", 0) == 0)
                return line;
        }
    }

    testsupport::ScratchFolder m_folder{L"encoder"};
};

TEST_F(EncoderProgressTest, ProgressLinesArriveOneAtATimeWhileEncoding)
{
    CConsoleProcess encoder;
    ASSERT_TRUE(encoder.Create(PacedEncode(m_folder.File(L"progress.ts")).c_str(), IDLE_PRIORITY_CLASS))
        << GetLastError();
    const std::string first = NextProgressLine(encoder);
    const std::string second = NextProgressLine(encoder);
    EXPECT_EQ(WaitForSingleObject(encoder.GetProcessHandle(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the lines came only when the encoder ended";
    for (const std::string& line : {first, second}) {
        ASSERT_EQ(line.rfind("frame=", 0), 0u) << line;
        EXPECT_EQ(line.find("frame=", 1), std::string::npos) << "several progress lines in one: " << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        EXPECT_NE(line.find("time="), std::string::npos) << line;
    }
    EXPECT_TRUE(encoder.Terminate());
}

TEST_F(EncoderProgressTest, TerminateLeavesNoHostEncoder)
{
    // A name no other encoder uses, to find this one among the host's processes.
    const std::wstring name =
        L"terminate-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) + L".ts";
    const std::string token = nsWin::WideToUtf8(name);
    CConsoleProcess encoder;
    ASSERT_TRUE(encoder.Create(PacedEncode(m_folder.File(name)).c_str(), IDLE_PRIORITY_CLASS)) << GetLastError();
    ASSERT_EQ(NextProgressLine(encoder).rfind("frame=", 0), 0u);
    EXPECT_EQ(testsupport::HostProcessIds("ffmpeg", token).size(), 1u) << "the running host encoder was not found";

    ASSERT_TRUE(encoder.Terminate());
    std::vector<unsigned long> left;
    testsupport::WaitUntil(
        [&] {
            left = testsupport::HostProcessIds("ffmpeg", token);
            return left.empty();
        },
        testsupport::kPatientWaitMs, 100);
    EXPECT_TRUE(left.empty()) << "host encoder still running, pid " << left.front();
    encoder.Close();
}

} // namespace
