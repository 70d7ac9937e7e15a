// The events the test module libraries report, in the order they happened.
#pragma once

#include <string>
#include <vector>

#include "modulekit/DebugOutput.h"

namespace moduletest {

// Lets a unique_ptr hold a bus, which is released rather than deleted.
struct ReleaseBus {
    template <typename Bus>
    void operator()(Bus* bus) const
    {
        bus->Release();
    }
};

void ClearEvents();
std::vector<std::wstring> Events();
// Only the events whose text contains every given part, such as {":Init"}.
std::vector<std::wstring> EventsWith(const std::wstring& part);

// Collects what would go to the debugger.
class CRecordingOutput final : public IDebugOutput {
public:
    void Write(const wchar_t* text) override { lines.emplace_back(text ? text : L""); }
    std::vector<std::wstring> lines;
};

} // namespace moduletest
