// A hidden console child process: its standard output and standard error come back through one
// pipe and are read line by line; its standard input is fed through another.
#pragma once

#include <windows.h>

#include <string>

#include "common/Handle.h"

class CConsoleProcess {
public:
    CConsoleProcess() = default;
    virtual ~CConsoleProcess();
    CConsoleProcess(const CConsoleProcess&) = delete;
    CConsoleProcess& operator=(const CConsoleProcess&) = delete;

    // Starts the command line (its first word is found relative to the current directory) with
    // the caller's creation flags plus DETACHED_PROCESS. Nonzero when started; otherwise 0 and
    // the system's last error says why. Refuses while a child is held.
    BOOL Create(const wchar_t* commandLine, DWORD creationFlags);
    // One line of the child's output (ended by LF, CR or CRLF, or cut after 4096 bytes) into
    // `buffer`, at most size - 1 bytes and a zero. 1 with a line, 0 without one; with `noWait`
    // it returns 0 at once when no byte is waiting. Output without a line end is a line once the
    // pipe is closed or the child has ended.
    int ReadLine(char* buffer, int bufferSize, BOOL noWait);
    bool IsOutputEmpty() const;
    // Kills a child that still runs (exit code 0xFFFFFFFF); 0 when there was none to kill.
    BOOL Terminate();
    // Ends the child's standard input: the child reads the end of its input.
    void CloseInput() { m_inputWrite.Close(); }
    // Waits for the child without a time limit, then closes everything.
    void Close();

    HANDLE GetProcessHandle() const { return m_process.Get(); }
    DWORD GetProcessId() const { return m_processId; }
    // The parent's end of the child's standard input, for callers that send commands.
    HANDLE GetInputHandle() const { return m_inputWrite.Get(); }

private:
    bool FillPending(bool block);

    nsWin::CHandle m_process;
    nsWin::CHandle m_thread;
    DWORD m_processId = 0;
    DWORD m_threadId = 0;
    nsWin::CHandle m_outputRead;
    nsWin::CHandle m_inputWrite;
    std::string m_pending; // output read from the pipe but not yet handed out as lines
};
