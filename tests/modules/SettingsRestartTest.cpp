// Settings survive a restart: one process writes them, a second one reads them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Handle.h"
#include "modules/Setkeeper/TextFile.h"
#include "tests/support/TestFiles.h"

namespace {

// Runs the settings probe with the arguments, each quoted; its exit code, or -1 when it did not run.
int RunProbe(const std::vector<std::wstring>& arguments)
{
    const std::wstring program = testsupport::ProgramFolder() + L"testtools\\settings_probe.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    // Quotes keep an argument with spaces in one piece. An argument must not end in a backslash,
    // since the probe's command-line parsing would take the closing quote after it as text.
    for (const std::wstring& argument : arguments)
        commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    // These close both handles on each way out, the timeout included.
    nsWin::CHandle processHandle(process.hProcess);
    nsWin::CHandle threadHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}

// A failed read is reported without ending the test, and the empty text then fails the caller's
// comparison as well.
std::wstring ReadResult(const std::wstring& path)
{
    std::wstring text;
    EXPECT_EQ(ETextFileRead::Ok, ReadUtf8TextFile(path, text));
    return text;
}

TEST(SettingsRestartTest, ASecondProcessReadsWhatTheFirstWrote)
{
    testsupport::ScratchFolder folder(L"restart");
    // The subfolder is not made here, so the first write has to create it.
    const std::wstring store = folder.File(L"Vostrel\\Settings.ini");
    // The literal is split because "be" are hex digits and would otherwise be read as part of the
    // escape before them.
    const std::wstring folderValue = L"C:\\Bilder\\\x00DC"
                                     "bersicht \x4E2D\x6587";

    ASSERT_EQ(0, RunProbe({L"set", store, L"LastFolder", folderValue}));
    ASSERT_EQ(0, RunProbe({L"setint", store, L"NextSkp", L"1"}));

    // Asks in another letter case than the one written.
    ASSERT_EQ(0, RunProbe({L"get", store, L"lastfolder", folder.File(L"text.txt")}));
    EXPECT_EQ(folderValue, ReadResult(folder.File(L"text.txt")));
    ASSERT_EQ(0, RunProbe({L"getint", store, L"NextSkp", folder.File(L"number.txt")}));
    EXPECT_EQ(L"1", ReadResult(folder.File(L"number.txt")));
    // The probe's default comes back for a name that was never set.
    ASSERT_EQ(0, RunProbe({L"getint", store, L"NeverWritten", folder.File(L"missing.txt")}));
    EXPECT_EQ(L"-12345", ReadResult(folder.File(L"missing.txt")));
}

} // namespace
