// Running programs of the program folder from tests.
#include "tests/support/HostTools.h"

#include "common/Handle.h"
#include "common/StartFailures.h"
#include "common/StringConv.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <sstream>
#include <thread>

namespace testsupport {

// Starts programs from the program folder, feeds them input and collects what they print.
// RunProgram is the common way in: it repeats RunOnce while a start looks like a passing failure,
// and MakeMedia, RunFfprobe and HostProcessIds build on it. Argument text goes to the program as
// given, so callers put paths through QuoteArgument first. The remaining helpers interpret printed
// output, patch a made file or ask Wine for a path.
testing::AssertionResult ProgramFilePresent(const std::wstring& relativePath)
{
    if (FileExists(ProgramFolder() + relativePath))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "missing in the program folder: " << nsWin::WideToUtf8(relativePath)
                                       << " (the host bridges are built with winegcc by the x86_64 build)";
}

std::wstring QuoteArgument(const std::wstring& argument)
{
    // An empty argument must still be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special just before a quote: there each is doubled and one more escapes
        // the quote, so one backslash and a quote become three and a quote. Before other
        // characters they pass unchanged.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

namespace {

ProgramRun RunOnce(const std::wstring& relativePath, const std::wstring& arguments, const std::string& input)
{
    ProgramRun run;
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    nsWin::CHandle outputRead, outputWrite, inputRead, inputWrite;
    if (!CreatePipe(outputRead.Receive(), outputWrite.Receive(), &inheritable, 0) ||
        !CreatePipe(inputRead.Receive(), inputWrite.Receive(), &inheritable, 0)) {
        run.error = GetLastError();
        return run;
    }
    // The child must not inherit this side's ends. If it held the write end of its own input, it
    // would never see that input end.
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outputWrite;
    startup.hStdError = outputWrite;
    startup.hStdInput = inputRead;
    // CreateProcessW may write into the command line, so it gets a modifiable string of its own.
    std::wstring commandLine = QuoteArgument(ProgramFolder() + relativePath) + L" " + arguments;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &info)) {
        run.error = GetLastError();
        return run;
    }
    run.started = true;
    nsWin::CHandle process(info.hProcess);
    nsWin::CHandle thread(info.hThread);
    // The child has its own copies now. While this process kept a write end open, the read loop
    // below would never reach the end of the output.
    outputWrite.Close();
    inputRead.Close();

    DWORD written = 0;
    if (!input.empty())
        WriteFile(inputWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    // Closing the write end is what tells the child that its input is over, also when there was
    // none.
    inputWrite.Close();

    // A program that hangs is ended at the limit, which also closes its output for the reads.
    std::thread watchdog([&] {
        if (WaitForSingleObject(process, kProgramLimitMs) == WAIT_TIMEOUT) {
            run.timedOut = true;
            // The ended program gets WAIT_TIMEOUT (258) as its exit code, so callers that test for
            // zero see a failure too.
            TerminateProcess(process, WAIT_TIMEOUT);
        }
    });
    char buffer[4096];
    DWORD got = 0;
    // Reading goes on until every holder of the write end has closed it, including any process the
    // child passed it to.
    while (ReadFile(outputRead, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        run.output.append(buffer, got);
    // The watchdog uses process and run by reference, so it must finish before either is read for
    // the result or goes away.
    watchdog.join();
    GetExitCodeProcess(process, &run.exitCode);
    return run;
}

} // namespace

// A busy machine makes Wine refuse a start now and then, or lets a child die in its loader; the
// program's own encoder runs try those again, and so do the tests' tools.
ProgramRun RunProgram(const std::wstring& relativePath, const std::wstring& arguments, const std::string& input)
{
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        ProgramRun run = RunOnce(relativePath, arguments, input);
        // A started run is repeated only if it printed nothing and its exit code is a loader
        // failure; any output shows that the program itself got to work.
        const bool passing = run.started ? run.output.empty() && IsLoaderFailureExitCode(run.exitCode)
                                         : IsTransientStartError(run.error);
        if (!passing || attempt == kAttempts)
            return run;
        // The waits double: 250, 500, 1000 and 2000 ms, 3.75 s in all. The fifth result is
        // returned whatever it is.
        Sleep(250u << (attempt - 1));
    }
}

ProgramRun RunFfprobe(const std::wstring& arguments)
{
    return RunProgram(L"testtools\\ffprobe.exe", arguments);
}

std::map<std::string, std::string> ReadProbeValues(const std::string& output)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        // The split is at the first equals sign, so a=b=c gives the value b=c. Lines without one,
        // such as section marks, are passed over.
        if (equals != std::string::npos && !values.count(line.substr(0, equals)))
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

testing::AssertionResult MakeMedia(const std::wstring& arguments, const std::wstring& output)
{
    const ProgramRun run =
        RunProgram(L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error " + arguments + L" " + QuoteArgument(output));
    if (run.started && run.exitCode == 0 && GetFileAttributesW(output.c_str()) != INVALID_FILE_ATTRIBUTES)
        return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "ffmpeg " << nsWin::WideToUtf8(arguments) << ": ";
    // The order of these checks matters: a run ended at the limit also has a nonzero exit code, so
    // the time limit is reported before the code.
    if (!run.started)
        return failure << "did not start (error " << run.error << ")";
    if (run.timedOut)
        return failure << "was ended after " << kProgramLimitMs / 1000 << " s";
    if (run.exitCode != 0)
        return failure << "ended with " << run.exitCode << ": " << run.output;
    return failure << "wrote no file: " << run.output;
}

testing::AssertionResult FirstFailure(std::initializer_list<std::function<testing::AssertionResult()>> steps)
{
    // The steps are functions so that a later one does not run at all once an earlier one has
    // failed.
    for (const auto& step : steps) {
        testing::AssertionResult result = step();
        if (!result)
            return result;
    }
    return testing::AssertionSuccess();
}

bool MakeMusicCutShort(const std::wstring& output)
{
    if (!MakeMedia(L"-f lavfi -i sine=frequency=440:duration=0.009 -c:a libmp3lame -b:a 128k -id3v2_version 0", output))
        return false;
    // The first frame's "Info" (or "Xing") record: flags, then the frame count when flag 1 is set.
    std::string bytes = ReadBytes(output);
    size_t tag = bytes.find("Info");
    if (tag == std::string::npos || tag > 64)
        tag = bytes.find("Xing");
    // The name, flags and frame count take 12 bytes. The flags are big-endian, so flag 1 is in
    // their last byte, at 7.
    if (tag == std::string::npos || tag > 64 || tag + 12 > bytes.size() || !(bytes[tag + 7] & 1))
        return false;
    // 115 x 1152 / 44100 is about 3.004 seconds.
    constexpr unsigned kThreeSecondsOfFrames = 115; // 1152 samples a frame at 44100 Hz
    // Writes the count with its highest byte first: 00 00 00 73 in hexadecimal.
    for (int i = 0; i < 4; ++i)
        bytes[tag + 8 + i] = static_cast<char>((kThreeSecondsOfFrames >> (24 - 8 * i)) & 0xFF);
    return WriteBytes(output, bytes);
}

double ProbeDurationSeconds(const std::wstring& path)
{
    const ProgramRun run = RunFfprobe(
        L"-v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 " + QuoteArgument(path));
    if (!run.started || run.exitCode != 0 || run.output.empty())
        return -1.0;
    char* end = nullptr;
    const double seconds = std::strtod(run.output.c_str(), &end);
    // When strtod consumes nothing, as with "N/A", end stays at the start of the text; that tells
    // an unreadable duration from a real zero.
    return end == run.output.c_str() ? -1.0 : seconds;
}

std::vector<unsigned long> HostProcessIds(const std::string& programName, const std::string& token)
{
    // Zombies have an empty command line, so only live processes match. The shell's own
    // command line holds the token only as a separate argument, never after "/NAME ".
    static const wchar_t script[] = L"exec 2>/dev/null; "
                                    L"for d in /proc/[0-9]*; do "
                                    L"c=$(tr '\\0' ' ' < $d/cmdline) || continue; "
                                    L"case \"$c\" in */\"$1\"\\ *\"$2\"*) echo \"${d#/proc/}\";; esac; "
                                    L"done";
    // The "sh" after the script fills $0, which makes programName $1 and token $2. A process
    // matches when its command line starts with a path ending in /programName and the token comes
    // later, as in "/usr/bin/ffmpeg -i /tmp/a.mp4" for ffmpeg and a.mp4.
    const ProgramRun run = RunProgram(L"testtools\\hostsh.exe", L"-c " + QuoteArgument(script) + L" sh " +
                                                                    QuoteArgument(nsWin::Utf8ToWide(programName)) +
                                                                    L" " + QuoteArgument(nsWin::Utf8ToWide(token)));
    std::vector<unsigned long> ids;
    std::istringstream lines(run.output);
    std::string line;
    // Lines that are not pure digits are dropped, so stray messages never reach stoul. A run
    // without output gives an empty list.
    while (std::getline(lines, line))
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoul(line));
    return ids;
}

std::wstring HostPathOf(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // The function is looked up at run time because Wine's kernel32 exports it and Windows' does
    // not; linking to it directly would tie the tests to Wine.
    const auto unixName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    char* name = unixName(path.c_str());
    if (!name)
        return {};
    // The name is copied before its buffer is freed on the next line.
    const std::wstring host = nsWin::Utf8ToWide(name);
    HeapFree(GetProcessHeap(), 0, name); // Wine hands the name out on the process heap
    return host;
}

} // namespace testsupport
