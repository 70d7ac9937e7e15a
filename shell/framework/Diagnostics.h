// The developer diagnostics of the module framework: lines that are always written (start-up
// failures) and the timing trace that exists only while a file named "debug" sits beside the program.
#pragma once

#include <string>

#include "modulekit/DebugOutput.h"

// The file "debug" in a folder. A folder of that name does not count. Tested afresh at every call.
class CDebugSwitch {
public:
    explicit CDebugSwitch(const std::wstring& folder);
    // The folder of the running program.
    static CDebugSwitch BesideProgram();

    bool IsOn() const;
    const std::wstring& MarkerPath() const { return m_markerPath; }

private:
    std::wstring m_markerPath;
};

class CDiagnostics {
public:
    CDiagnostics(IDebugOutput& output, CDebugSwitch debugSwitch);

    // Written whether or not the switch is on; the text is written as it is.
    void Write(const wchar_t* text) const;
    // printf-style (use %ls for wide texts); one line feed is appended. Only while the switch is on.
    void TraceIfEnabled(const wchar_t* format, ...) const;
    bool IsDebugMarkerPresent() const { return m_switch.IsOn(); }

private:
    IDebugOutput& m_output;
    CDebugSwitch m_switch;
};

// OutputDebugStringW and the "debug" file beside the program.
CDiagnostics& ProductDiagnostics();
