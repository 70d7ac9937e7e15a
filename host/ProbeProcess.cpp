// Starting, asking and ending the MediaInfo probe process.
#include "ProbeProcess.h"

#include "ProbeProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bridge {

namespace {

constexpr char kProbeName[] = "mediainfo-probe";

// The probe sits in the folder of this module (the bridge's .so).
std::string ProbeBesideThisModule()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ProbeBesideThisModule), &info) || !info.dli_fname)
        return std::string();
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    path = path.substr(0, slash + 1) + kProbeName;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false; // Wine ignores SIGPIPE: a dead probe gives EPIPE here
        done += static_cast<size_t>(written);
    }
    return true;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

ProbeProcess::ProbeProcess() : m_program(ProbeBesideThisModule()) {}

ProbeProcess::~ProbeProcess()
{
    Stop();
}

bool ProbeProcess::Restart()
{
    Stop();
    if (m_program.empty())
        return false;
    int toProbe[2];
    int fromProbe[2];
    if (pipe2(toProbe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromProbe, O_CLOEXEC) != 0) {
        close(toProbe[0]);
        close(toProbe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toProbe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromProbe[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3); // Wine's own descriptors
    // Wine blocks and ignores signals the probe must take as usual (SIGPIPE, SIGXCPU).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* argv[] = {const_cast<char*>(m_program.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, m_program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(toProbe[0]);
    close(fromProbe[1]);
    if (failed) {
        close(toProbe[1]);
        close(fromProbe[0]);
        return false;
    }
    m_pid = pid;
    m_toProbe = toProbe[1];
    m_fromProbe = fromProbe[0];
    m_pending.clear();
    return true;
}

bool ProbeProcess::Ask(const std::string& request, int limitMs, std::string& answer)
{
    if (m_pid < 0 || !WriteAll(m_toProbe, probe::Escape(request) + "\n")) {
        Stop();
        return false;
    }
    const long long deadline = NowMs() + limitMs;
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            answer = probe::Unescape(m_pending.substr(0, end));
            m_pending.erase(0, end + 1);
            return true;
        }
        const long long left = deadline - NowMs();
        pollfd wait{m_fromProbe, POLLIN, 0};
        const int ready = left > 0 ? poll(&wait, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        const ssize_t got = ready > 0 ? read(m_fromProbe, buffer, sizeof(buffer)) : 0;
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) { // out of time, or the probe ended at one of its bounds
            Stop();
            return false;
        }
        m_pending.append(buffer, static_cast<size_t>(got));
    }
}

void ProbeProcess::Stop()
{
    CloseFd(m_toProbe);
    CloseFd(m_fromProbe);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
    m_pending.clear();
}

} // namespace bridge
