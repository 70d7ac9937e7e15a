// Runs a host program as the child of a bridge: its standard output and standard error share
// one pipe that is copied to a Windows handle as the bytes arrive, and a Windows handle is fed
// to its standard input.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bridge {

struct HostCommand {
    std::string program;                // absolute host path
    std::vector<std::string> arguments; // without the program name
    std::string workingDirectory;       // host path; empty keeps the bridge's own
};

// Returns the host program's exit code (128 + signal number when a signal ended it, 127 when it
// could not be started). The host program is killed when the bridge dies, however that happens.
int RunHostProgram(const HostCommand& command, HANDLE input, HANDLE output);

} // namespace bridge
