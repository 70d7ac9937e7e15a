// Runs a host program as the child of a bridge.
#include "HostChild.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bridge {

namespace {

class UnixFd {
public:
    UnixFd() = default;
    explicit UnixFd(int fd) : m_fd(fd) {}
    ~UnixFd() { Close(); }
    UnixFd(const UnixFd&) = delete;
    UnixFd& operator=(const UnixFd&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

bool MakePipe(UnixFd& readEnd, UnixFd& writeEnd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    readEnd.Reset(ends[0]);
    writeEnd.Reset(ends[1]);
    return true;
}

void WriteAllToFd(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        data += done;
        size -= static_cast<size_t>(done);
    }
}

bool WriteAllToHandle(HANDLE handle, const char* data, size_t size)
{
    while (size > 0) {
        DWORD done = 0;
        if (!WriteFile(handle, data, static_cast<DWORD>(size), &done, nullptr) || done == 0)
            return false;
        data += done;
        size -= done;
    }
    return true;
}

template <size_t Size>
[[noreturn]] void FailInChild(const char (&message)[Size])
{
    const ssize_t written = write(2, message, Size - 1);
    (void)written;
    _exit(127);
}

// Only async-signal-safe calls between fork and exec: everything is prepared before the fork.
[[noreturn]] void StartInChild(pid_t bridgePid, int input, int output, const char* program, char* const* argv,
                               const char* folder)
{
    // The fork came from the bridge's main thread, which lives as long as the bridge.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != bridgePid)
        _exit(137);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard;
    memset(&standard, 0, sizeof(standard));
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &standard, nullptr); // Wine ignores SIGPIPE; the host program must not
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    close_range(3, ~0U, 0); // Wine's own descriptors
    // Relative paths in the arguments mean the Windows current directory.
    if (folder[0] && chdir(folder) != 0)
        FailInChild("host bridge: cannot enter the current directory\n");
    execv(program, argv);
    FailInChild("host bridge: cannot start the host program\n");
}

struct InputRelay {
    HANDLE input = nullptr;
    UnixFd target;
};

// Copies the bridge's standard input to the host program until either side closes; closing
// the pipe then gives the host program the end of its input.
DWORD WINAPI RelayInput(void* parameter)
{
    const std::unique_ptr<InputRelay> relay(static_cast<InputRelay*>(parameter));
    char buffer[4096];
    DWORD got = 0;
    while (relay->input && ReadFile(relay->input, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        WriteAllToFd(relay->target.Get(), buffer, got);
    return 0;
}

int WaitForExit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 127;
}

// The bridge's own failures go to its output, so the caller's log has them beside the exit code.
void ReportFailure(HANDLE output, const char* what, int error)
{
    const std::string text = std::string("host bridge: ") + what + ": " + strerror(error) + "\n";
    if (output)
        WriteAllToHandle(output, text.data(), text.size());
}

// A machine under load can refuse a fork for a moment; a few pauses are cheaper than a failed step.
pid_t ForkRetrying()
{
    for (int attempt = 0;; ++attempt) {
        const pid_t child = fork();
        if (child >= 0 || (errno != EAGAIN && errno != ENOMEM) || attempt >= 5)
            return child;
        usleep(100000u << attempt);
    }
}

} // namespace

int RunHostProgram(const HostCommand& command, HANDLE input, HANDLE output)
{
    UnixFd outputRead, outputWrite, inputRead, inputWrite;
    if (!MakePipe(outputRead, outputWrite) || !MakePipe(inputRead, inputWrite)) {
        ReportFailure(output, "cannot make a pipe", errno);
        return 127;
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& argument : command.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t bridgePid = getpid();
    const pid_t child = ForkRetrying();
    if (child < 0) {
        ReportFailure(output, "cannot start a process", errno);
        return 127;
    }
    if (child == 0)
        StartInChild(bridgePid, inputRead.Get(), outputWrite.Get(), command.program.c_str(), argv.data(),
                     command.workingDirectory.c_str());
    outputWrite.Close();
    inputRead.Close();

    auto relay = std::make_unique<InputRelay>();
    relay->input = input;
    relay->target.Reset(inputWrite.Release());
    if (HANDLE thread = CreateThread(nullptr, 0, RelayInput, relay.get(), 0, nullptr)) {
        relay.release(); // the thread owns it now
        CloseHandle(thread);
    }

    // Bytes go on as they come, so progress lines ending in a bare carriage return arrive live.
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(outputRead.Get(), buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (output && !WriteAllToHandle(output, buffer, static_cast<size_t>(got)))
            output = nullptr; // the reader is gone: keep draining so the host program does not block
    }
    return WaitForExit(child);
}

} // namespace bridge
