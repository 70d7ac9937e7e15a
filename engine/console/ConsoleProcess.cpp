// A hidden console child process with its output read line by line.
#include "engine/console/ConsoleProcess.h"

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

// Takes what the pipe holds into the pending bytes: everything waiting, or, when `block`, at least
// one byte (a read of a pipe returns as soon as some bytes are there). False when the pipe is
// closed or broken and nothing was added.
bool CConsoleProcess::FillPending(bool block)
{
    DWORD available = 0;
    if (!PeekNamedPipe(m_outputRead, nullptr, 0, nullptr, &available, nullptr))
        return false;
    if (available == 0 && !block)
        return false;
    char chunk[kMaxLineBytes];
    const DWORD wanted = available == 0 ? sizeof(chunk) : (available < sizeof(chunk) ? available : sizeof(chunk));
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(m_outputRead, chunk, wanted, &got, nullptr))
            return false;
        if (got > 0) {
            m_pending.append(chunk, got);
            return true;
        }
        // A read of nothing is what a child's empty write gives, not the end of its output: only
        // a closed pipe ends that. Without waiting, the next look at the pipe comes later.
        if (!block)
            return false;
    }
}

int CConsoleProcess::ReadLine(char* buffer, int bufferSize, BOOL noWait)
{
    if (!m_outputRead.IsValid())
        return 0;
    if (noWait && IsOutputEmpty())
        return 0;

    // Output is read in blocks, not byte by byte: encoders print a lot (a join repeats its whole
    // input list per warning) and a read per byte costs far more than the encoding step.
    size_t lineEnd = 0;  // bytes that belong to the line
    size_t consumed = 0; // bytes taken from the pending output, line end included
    for (;;) {
        const size_t scan = m_pending.size() < static_cast<size_t>(kMaxLineBytes) ? m_pending.size() : kMaxLineBytes;
        const size_t end = m_pending.find_first_of("\r\n");
        if (end != std::string::npos && end < static_cast<size_t>(kMaxLineBytes)) {
            lineEnd = end;
            consumed = end + 1;
            if (m_pending[end] == '\r') {
                // A line feed right after a carriage return belongs to it when it is already there.
                if (end + 1 == m_pending.size())
                    FillPending(false);
                if (end + 1 < m_pending.size() && m_pending[end + 1] == '\n')
                    consumed = end + 2;
            }
            break;
        }
        if (scan == static_cast<size_t>(kMaxLineBytes)) {
            lineEnd = consumed = kMaxLineBytes; // an over-long line ends here; the rest starts the next
            break;
        }
        if (FillPending(!noWait))
            continue;
        DWORD available = 0;
        const bool open = PeekNamedPipe(m_outputRead, nullptr, 0, nullptr, &available, nullptr) != FALSE;
        // The rest of the line may still come while the child runs. Once it has ended, all it
        // wrote is in the pipe, even while a process it started keeps the pipe open.
        const bool childEnded = m_process.IsValid() && WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
        if (open && noWait && !childEnded)
            return 0;
        // What it wrote just before it ended may have come since the last look.
        if (childEnded && FillPending(false))
            continue;
        // The output ended: a last line without an end still counts.
        if (m_pending.empty())
            return 0;
        lineEnd = consumed = m_pending.size();
        break;
    }

    if (buffer && bufferSize > 0) {
        const size_t copied =
            lineEnd < static_cast<size_t>(bufferSize - 1) ? lineEnd : static_cast<size_t>(bufferSize - 1);
        memcpy(buffer, m_pending.data(), copied);
        buffer[copied] = '\0';
    }
    m_pending.erase(0, consumed);
    return 1;
}

bool CConsoleProcess::IsOutputEmpty() const
{
    if (!m_pending.empty())
        return false;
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
    m_pending.clear();
    if (m_process.IsValid())
        WaitForSingleObject(m_process, INFINITE);
    m_process.Close();
    m_thread.Close();
    m_processId = 0;
    m_threadId = 0;
}
