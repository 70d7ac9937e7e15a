// Windows paths in the arguments of a bridged program turned into host paths.
#pragma once

#include <string>

namespace bridge {

// True for "X:\...", "X:/..." and "\\..." (the forms the program writes; relative paths stay as they are).
bool IsWindowsPath(const std::string& argument);
// The host path of a Windows path (UTF-8). Parts that do not exist yet (an output file, an
// "img%03d.jpg" pattern, new folders) are appended as they are. Empty when the drive is unknown.
std::string ToHostPath(const std::string& windowsPath);
// One argument as the host program needs it: a Windows path converted, each part of
// "concat:a|b|c" converted, anything else unchanged ("key=C:\x" too).
std::string ToHostArgument(const std::string& argument);
// The host path of the current Windows directory; empty when it has none.
std::string HostCurrentDirectory();

} // namespace bridge
