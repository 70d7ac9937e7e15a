// Entry point of every test program: a crash must end the process with a failure code,
// because Wine's debugger otherwise lets a crashed test exit with 0 at random.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include <gtest/gtest.h>

#include "tests/support/TestFiles.h"

namespace {

LONG WINAPI ReportCrashAndExit(EXCEPTION_POINTERS* info)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\nCRASH: exception 0x%08lx in %s.%s\n",
                 info ? static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode) : 0ul,
                 test ? test->test_suite_name() : "?", test ? test->name() : "?");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Each test program gets a temporary folder of its own, so that programs running at once
// (which all use "MrvTmp" under the temporary folder) cannot delete each other's files.
std::wstring UsePrivateTempFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t folder[MAX_PATH] = {};
    swprintf(folder, MAX_PATH, L"%lsvostrel-%lu\\", temp, static_cast<unsigned long>(GetCurrentProcessId()));
    CreateDirectoryW(folder, nullptr);
    SetEnvironmentVariableW(L"TMP", folder);
    SetEnvironmentVariableW(L"TEMP", folder);
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(ReportCrashAndExit);
    const std::wstring temp = UsePrivateTempFolder();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::RemoveTree(temp);
    return result;
}
