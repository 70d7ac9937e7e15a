// Shared helpers of the console-process tests.
#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/console/ConsoleProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace consoletest {

// The test child, relative to the program folder (the tests' working directory).
inline std::wstring Child(const std::wstring& arguments)
{
    return L"testtools\\consolechild " + arguments;
}

inline std::string ReadOneLine(CConsoleProcess& process, int bufferSize = 8192, BOOL noWait = FALSE)
{
    std::string buffer(bufferSize > 0 ? bufferSize : 1, '\x7f');
    if (!process.ReadLine(buffer.data(), bufferSize, noWait))
        return "<none>";
    return buffer.c_str();
}

// Waits until the child's output holds a byte or its process has ended with nothing left.
inline bool WaitForOutput(CConsoleProcess& process)
{
    testsupport::WaitUntil([&] { return !process.IsOutputEmpty(); }, testsupport::kPatientWaitMs, 50);
    return !process.IsOutputEmpty();
}

// The host bridges must be there; a missing one is a build fault, not a reason to skip.
inline void RequireProgramFile(const std::wstring& relativePath)
{
    ASSERT_TRUE(testsupport::ProgramFilePresent(relativePath));
}

} // namespace consoletest
