// A Windows program that stands in for a host program: which one it runs is told by its own
// file name (encoder\ffmpeg.exe runs the host's ffmpeg). The Windows parent gets a real process
// with its own standard handles and the host program's exit code.
#include "BridgeText.h"
#include "HostChild.h"
#include "HostPaths.h"
#include "VideoOverlay.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct BridgedProgram {
    const char* bridgeName;       // the bridge's file name without ".exe", lower case
    const char* hostName;         // looked up in the host's program folders
    const char* leadingArgument;  // put before the caller's arguments, or null
    bool drawsIntoWindow = false; // takes "-wid N" with a Windows window
};

constexpr BridgedProgram kPrograms[] = {
    {"ffmpeg", "ffmpeg", nullptr},
    {"sox", "sox", nullptr},
    {"slaveplay", "mplayer", "-nolirc", true}, // no remote-control daemon on these machines
#ifdef BRIDGE_TEST_PROGRAMS
    {"ffprobe", "ffprobe", nullptr},
    {"hostsh", "sh", nullptr},
#endif
};

std::string OwnName()
{
    WCHAR path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string name = bridge::ToUtf8(path);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

const BridgedProgram* FindProgram(const std::string& bridgeName)
{
    for (const BridgedProgram& program : kPrograms)
        if (bridgeName == program.bridgeName)
            return &program;
    return nullptr;
}

// A fixed search list: the bridge's own PATH is whatever Wine was started with.
std::string FindHostProgram(const char* name)
{
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"}) {
        const std::string path = std::string(folder) + '/' + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

void Report(const std::string& text)
{
    HANDLE target = GetStdHandle(STD_ERROR_HANDLE);
    if (!target || target == INVALID_HANDLE_VALUE)
        target = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (target && target != INVALID_HANDLE_VALUE)
        WriteFile(target, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// With VOSTREL_BRIDGE_LOG naming a host file, every bridge appends a line when it starts and one
// with its own exit code when it ends: stress runs can tell a step whose host program never ran
// from one that ran and failed.
void LogLine(const std::string& name, const std::string& what)
{
    WCHAR path[1024] = {};
    if (!GetEnvironmentVariableW(L"VOSTREL_BRIDGE_LOG", path, 1024) || !path[0])
        return;
    const std::string file = bridge::ToUtf8(path);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%lld.%03ld pid=%d ", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000000,
                  static_cast<int>(getpid()));
    std::string line = stamp + name + " " + what;
    if (line.size() > 600)
        line.resize(600);
    line += '\n';
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

} // namespace

extern "C" int wmain(int, WCHAR**)
{
    const std::string name = OwnName();
    LogLine(name, "start " + bridge::ToUtf8(GetCommandLineW()));
    const BridgedProgram* program = FindProgram(name);
    if (!program) {
        Report("host bridge: no host program is known for '" + name + "'\n");
        return 127;
    }
    bridge::HostCommand command;
    command.program = FindHostProgram(program->hostName);
    if (command.program.empty()) {
        Report(std::string("host bridge: the host program '") + program->hostName + "' is not installed\n");
        return 127;
    }
    if (program->leadingArgument)
        command.arguments.push_back(program->leadingArgument);
    for (const std::string& argument : bridge::SplitWindowsArguments(bridge::ToUtf8(GetCommandLineW())))
        command.arguments.push_back(bridge::ToHostArgument(argument));
    command.workingDirectory = bridge::HostCurrentDirectory();
    bridge::VideoOverlay overlay; // lives as long as the host program runs
    if (program->drawsIntoWindow)
        bridge::MapPlayerWindowArgument(command.arguments, overlay);

    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const int exitCode = bridge::RunHostProgram(command, input == INVALID_HANDLE_VALUE ? nullptr : input,
                                                output == INVALID_HANDLE_VALUE ? nullptr : output);
    LogLine(name, "exit=" + std::to_string(exitCode));
    return exitCode;
}
