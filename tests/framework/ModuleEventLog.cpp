// The test program's end of the module libraries' event reports.
#include "tests/framework/ModuleEventLog.h"

#include "tests/framework/testmodule/TestModuleProbe.h"

namespace {

std::vector<std::wstring>& Log()
{
    static std::vector<std::wstring> log;
    return log;
}

} // namespace

extern "C" __declspec(dllexport) void TestModuleEvent(const wchar_t* event)
{
    Log().emplace_back(event ? event : L"");
}

namespace moduletest {

void ClearEvents()
{
    Log().clear();
}

std::vector<std::wstring> Events()
{
    return Log();
}

std::vector<std::wstring> EventsWith(const std::wstring& part)
{
    std::vector<std::wstring> found;
    for (const std::wstring& event : Log()) {
        if (event.find(part) != std::wstring::npos)
            found.push_back(event);
    }
    return found;
}

} // namespace moduletest
