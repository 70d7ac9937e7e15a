// The debug switch and the two kinds of developer lines.
#include <gtest/gtest.h>

#include "shell/framework/Diagnostics.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(DebugSwitchTest, IsOnOnlyWhileAFileNamedDebugExists)
{
    testsupport::ScratchFolder folder(L"switch");
    const CDebugSwitch debugSwitch(folder.Path());
    EXPECT_EQ(folder.File(L"debug"), debugSwitch.MarkerPath());
    EXPECT_FALSE(debugSwitch.IsOn());

    ASSERT_TRUE(CreateDirectoryW(folder.File(L"debug").c_str(), nullptr));
    EXPECT_FALSE(debugSwitch.IsOn()) << "a folder of that name";
    ASSERT_TRUE(RemoveDirectoryW(folder.File(L"debug").c_str()));

    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"debug"), ""));
    EXPECT_TRUE(debugSwitch.IsOn()) << "an empty file";
    ASSERT_TRUE(DeleteFileW(folder.File(L"debug").c_str()));
    EXPECT_FALSE(debugSwitch.IsOn()) << "tested afresh at every call";
}

TEST(DebugSwitchTest, TheProductLooksBesideTheProgram)
{
    EXPECT_EQ(testsupport::ProgramFolder() + L"debug", CDebugSwitch::BesideProgram().MarkerPath());
}

TEST(DiagnosticsTest, LinesAreAlwaysWrittenAndTracesOnlyWithTheSwitchWithALineFeedAppended)
{
    testsupport::ScratchFolder folder(L"diagnostics");
    moduletest::CRecordingOutput output;
    const CDiagnostics diagnostics(output, CDebugSwitch(folder.Path()));

    diagnostics.Write(L"Init Buildmark Module Error.\n");
    diagnostics.TraceIfEnabled(L"Cost %d Init Module %ls %ls", 5, L"{X}", L"Sucess");
    ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"debug"), "1"));
    diagnostics.TraceIfEnabled(L"Cost %d Init Module %ls %ls", 5, L"{X}", L"Sucess");
    EXPECT_EQ((std::vector<std::wstring>{L"Init Buildmark Module Error.\n", L"Cost 5 Init Module {X} Sucess\n"}),
              output.lines);
}

} // namespace
