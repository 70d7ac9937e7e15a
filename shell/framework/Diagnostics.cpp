// The debug switch and the developer trace.
#include "shell/framework/Diagnostics.h"

#include <cstdarg>
#include <cwchar>
#include <utility>

#include "common/Path.h"
#include "common/Helpers.h"

CDebugSwitch::CDebugSwitch(const std::wstring& folder) : m_markerPath(nsWin::JoinPath(folder, L"debug")) {}

CDebugSwitch CDebugSwitch::BesideProgram()
{
    return CDebugSwitch(GetModuleFolder());
}

bool CDebugSwitch::IsOn() const
{
    const DWORD attributes = GetFileAttributesW(m_markerPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CDiagnostics::CDiagnostics(IDebugOutput& output, CDebugSwitch debugSwitch)
    : m_output(output), m_switch(std::move(debugSwitch))
{
}

void CDiagnostics::Write(const wchar_t* text) const
{
    m_output.Write(text);
}

void CDiagnostics::TraceIfEnabled(const wchar_t* format, ...) const
{
    if (!format || !m_switch.IsOn())
        return;
    wchar_t line[1024] = {};
    va_list arguments;
    va_start(arguments, format);
    const int length = _vsnwprintf(line, 1022, format, arguments);
    va_end(arguments);
    const size_t end = length < 0 ? wcslen(line) : static_cast<size_t>(length);
    line[end] = L'\n';
    line[end + 1] = L'\0';
    m_output.Write(line);
}

CDiagnostics& ProductDiagnostics()
{
    static CDiagnostics diagnostics(ProductDebugOutput(), CDebugSwitch::BesideProgram());
    return diagnostics;
}
