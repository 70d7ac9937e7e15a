// Helpers of the project tests.
#include "tests/shell/project/ProjectTestSupport.h"

#include "tests/support/TestFiles.h"

namespace project_test {

// Finds golden files under the test program's folder and looks up recorded command states.
std::wstring GoldenFile(const wchar_t* name)
{
    return testsupport::ProgramFolder() + L"testdata\\project\\" + name;
}

int CRecordingExecutive::IsEnabled(const wchar_t* name)
{
    // Uses find because operator[] would add an entry.
    const auto found = enabledByName.find(name);
    return found == enabledByName.end() ? 0 : found->second;
}

} // namespace project_test
