// A hidden console child process with its output read line by line.
#include "engine/ConsoleProcess.h"

#include <string>
#include <vector>

namespace {

constexpr int kMaxLineBytes = 4096;
constexpr DWORD kStartWaitMs = 500;

// Lets the child inherit exactly its own two pipe ends, so a child started at the same time
// by another thread cannot take them (and keep this child's pipes open after it ends).
class CInheritList {
public:
    CInheritList(HANDLE first, HANDLE second) : m_handles{first, second}
    {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (size && InitializeProcThreadAttributeList(list, 1, 0, &size)) {
            m_initialized = true;
            m_ready = UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, m_handles,
                                                sizeof(m_handles), nullptr, nullptr) != FALSE;
        }
    }
    ~CInheritList()
    {
        if (m_initialized)
            DeleteProcThreadAttributeList(reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data()));
    }
    CInheritList(const CInheritList&) = delete;
    CInheritList& operator=(const CInheritList&) = delete;

    // Null when the list could not be built; the child then inherits every inheritable handle.
    LPPROC_THREAD_ATTRIBUTE_LIST Get()
    {
        return m_ready ? reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data()) : nullptr;
    }

private:
    HANDLE m_handles[2];
    std::vector<unsigned char> m_storage;
    bool m_initialized = false;
    bool m_ready = false;
};

} // namespace

CConsoleProcess::~CConsoleProcess()
{
    Close();
}

BOOL CConsoleProcess::Create(const wchar_t* commandLine, DWORD creationFlags)
{
    if (m_process.IsValid()) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    if (!commandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    nsWin::CHandle outputRead, outputWrite, inputRead, inputWrite;
    if (!CreatePipe(outputRead.Receive(), outputWrite.Receive(), &inheritable, 0) ||
        !CreatePipe(inputRead.Receive(), inputWrite.Receive(), &inheritable, 0))
        return FALSE;
    // The parent's ends stay with the parent: a child holding them would keep the pipes of
    // this child open (no end of output is ever seen) while it runs.
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);

    CInheritList inherit(outputWrite, inputRead);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_FORCEOFFFEEDBACK;
    startup.StartupInfo.hStdOutput = outputWrite;
    startup.StartupInfo.hStdError = outputWrite;
    startup.StartupInfo.hStdInput = inputRead;
    startup.lpAttributeList = inherit.Get();
    DWORD flags = creationFlags | DETACHED_PROCESS;
    if (startup.lpAttributeList)
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    else
        startup.StartupInfo.cb = sizeof(STARTUPINFOW);

    std::wstring writable = commandLine; // CreateProcessW may change the text it is given
    PROCESS_INFORMATION info = {};
    const BOOL started = CreateProcessW(nullptr, writable.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                                        &startup.StartupInfo, &info);
    const DWORD startError = GetLastError();
    outputWrite.Close();
    inputRead.Close();
    if (started) {
        m_process.Attach(info.hProcess);
        m_thread.Attach(info.hThread);
        m_processId = info.dwProcessId;
        m_threadId = info.dwThreadId;
        m_outputRead = std::move(outputRead);
        m_inputWrite = std::move(inputWrite);
    }
    Sleep(kStartWaitMs);
    SetLastError(started ? ERROR_SUCCESS : startError);
    return started;
}

int CConsoleProcess::ReadLine(char* buffer, int bufferSize, BOOL noWait)
{
    if (!m_outputRead.IsValid())
        return 0;
    if (noWait && IsOutputEmpty())
        return 0;

    char line[kMaxLineBytes];
    int length = 0;
    while (length < kMaxLineBytes) {
        char byte = 0;
        DWORD got = 0;
        if (!ReadFile(m_outputRead, &byte, 1, &got, nullptr) || got == 0) {
            // The output ended: a last line without an end still counts.
            if (length == 0)
                return 0;
            break;
        }
        if (byte == '\n')
            break;
        if (byte == '\r') {
            char next = 0;
            DWORD peeked = 0;
            DWORD available = 0;
            if (PeekNamedPipe(m_outputRead, &next, 1, &peeked, &available, nullptr) && peeked == 1 && next == '\n')
                ReadFile(m_outputRead, &next, 1, &got, nullptr);
            break;
        }
        line[length++] = byte;
    }

    if (buffer && bufferSize > 0) {
        const int copied = length < bufferSize - 1 ? length : bufferSize - 1;
        memcpy(buffer, line, copied);
        buffer[copied] = '\0';
    }
    return 1;
}

bool CConsoleProcess::IsOutputEmpty() const
{
    char byte = 0;
    DWORD peeked = 0;
    DWORD available = 0;
    if (!m_outputRead.IsValid() || !PeekNamedPipe(m_outputRead, &byte, 1, &peeked, &available, nullptr))
        return true;
    return available == 0;
}

BOOL CConsoleProcess::Terminate()
{
    if (!m_process.IsValid() || WaitForSingleObject(m_process, 0) != WAIT_TIMEOUT)
        return FALSE;
    const BOOL killed = TerminateProcess(m_process, 0xFFFFFFFF);
    m_process.Close();
    m_thread.Close();
    m_processId = 0;
    m_threadId = 0;
    return killed;
}

void CConsoleProcess::Close()
{
    // Our pipe ends go first: a child blocked writing output nobody reads, or reading input
    // that never ends, would otherwise never finish and the wait below would never return.
    m_outputRead.Close();
    m_inputWrite.Close();
    if (m_process.IsValid())
        WaitForSingleObject(m_process, INFINITE);
    m_process.Close();
    m_thread.Close();
    m_processId = 0;
    m_threadId = 0;
}
