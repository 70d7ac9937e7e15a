// Running programs of the program folder from tests, mainly the test-only host bridges in
// testtools\ (ffprobe to check what the program wrote, the host shell for host-side checks).
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

struct ProgramRun {
    bool started = false; // false: the program could not be started (see error)
    DWORD error = 0;      // the system's error of a failed start
    DWORD exitCode = 0;
    std::string output;    // standard output and standard error, as the bytes came
    bool timedOut = false; // it ran past kProgramLimitMs and was ended
};

// How long RunProgram lets a program run (the longest media a test makes takes seconds).
inline constexpr DWORD kProgramLimitMs = 300000;

// Success when the program folder holds the file (a bridge stand-in, a test tool); the failure
// names it, so a test that needs a missing bridge fails and says why instead of passing.
testing::AssertionResult ProgramFilePresent(const std::wstring& relativePath);

// Quotes one argument for a Windows command line (blanks, quotes and trailing backslashes kept).
std::wstring QuoteArgument(const std::wstring& argument);
// Runs a program of the program folder (a relative path such as L"testtools\\ffprobe.exe")
// with the given argument text, feeds it `input`, and waits for it to end (at most
// kProgramLimitMs: then it is ended and the run says so).
ProgramRun RunProgram(const std::wstring& relativePath, const std::wstring& arguments, const std::string& input = {});
// Makes a media file with ffmpeg through its bridge (lavfi sources and so on); success when it is
// there, else the failure says how the run ended.
testing::AssertionResult MakeMedia(const std::wstring& arguments, const std::wstring& output);
// Runs set-up steps in turn while they succeed; the result is the first failure, which says what
// went wrong, or success when every step did.
testing::AssertionResult FirstFailure(std::initializer_list<std::function<testing::AssertionResult()>> steps);
// An MP3 whose header claims 3 seconds while its data holds a few milliseconds of sound, as a
// song cut short by a broken download keeps its header; true when it is written.
bool MakeMusicCutShort(const std::wstring& output);
// ffprobe on the host through its bridge.
ProgramRun RunFfprobe(const std::wstring& arguments);
// The "key=value" lines of ffprobe's default writer; the first value of a key is kept.
std::map<std::string, std::string> ReadProbeValues(const std::string& output);
// The container duration of a media file in seconds as ffprobe reads it; negative when unreadable.
double ProbeDurationSeconds(const std::wstring& path);
// Host process ids of running (not zombie) processes of the host program `programName` whose
// command line contains `token`. Used to show that no host encoder outlives its bridge.
std::vector<unsigned long> HostProcessIds(const std::string& programName, const std::string& token);
// The host's path of a file under Wine ("/tmp/.../bridges.log"), for what a host program is told
// through the environment; the file need not exist, its folder must. Empty outside Wine.
std::wstring HostPathOf(const std::wstring& path);

} // namespace testsupport
