// What the video editor asks of the encoder.
#include "modules/Clipforge/VideoTrimJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/CaseFold.h"
#include "common/FileSystem.h"
#include "common/Format.h"
#include "common/Path.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/console/ConsoleProcessStart.h"

namespace {

// "HH:MM:SS.ss" after `key` in the line, in milliseconds; -1 without one.
int ClockAfter(const std::string& line, const char* key)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return -1;
    int hours = 0;
    int minutes = 0;
    double seconds = 0;
    // All three numbers must be read; a clock such as "N/A" counts as none.
    if (std::sscanf(line.c_str() + at + std::strlen(key), "%d:%d:%lf", &hours, &minutes, &seconds) != 3)
        return -1;
    // "00:01:02.50" is 62.5 seconds and gives 62500.
    return static_cast<int>(std::lround(((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0));
}

std::wstring Seconds(int ms)
{
    // Built from whole numbers, so no locale can put a comma in it. The padding matters: 5007
    // becomes "5.007". Expects ms of zero or more.
    return nsWin::Format(L"%d.%03d", ms / 1000, ms % 1000);
}

bool KeepsH264AndAac(const std::wstring& extension)
{
    for (const wchar_t* container : {L"mp4", L"m4v", L"mov", L"mkv"})
        if (nsWin::EqualsNoCase(extension, container))
            return true;
    return false;
}

// Gives an empty list when the process cannot be started. The exit code is not looked at:
// ReadClipHeader names no output, and the encoder ends with an error for that after printing the
// header.
std::vector<std::string> RunForLines(const std::wstring& command)
{
    std::vector<std::string> lines;
    CConsoleProcess process;
    if (!CreateConsoleProcessRetrying(process, command, IDLE_PRIORITY_CLASS))
        return lines;
    char line[4096];
    while (process.ReadLine(line, sizeof(line), FALSE))
        lines.emplace_back(line);
    process.Close();
    return lines;
}

} // namespace

// Gathers the facts from the encoder's log in one pass. The first usable duration and the first
// video stream count; key frame times appear only when the showinfo filter ran, so a header alone
// leaves keyFramesMs empty.
SClipFacts ParseClipFacts(const std::vector<std::string>& lines)
{
    SClipFacts facts;
    bool video = false;
    for (const std::string& line : lines) {
        // An unreadable clock is stored as 0, so a later "Duration:" line can still supply the
        // length.
        if (facts.durationMs == 0 && line.find("Duration:") != std::string::npos)
            facts.durationMs = std::max(ClockAfter(line, "Duration:"), 0);
        if (line.find("Stream #0") != std::string::npos) {
            const size_t kind = line.find(": Video:");
            if (kind != std::string::npos && !video) {
                // Later video streams, such as a cover picture, do not replace the frame size.
                video = true;
                // The first "WIDTHxHEIGHT" after the codec: ", 320x240 [SAR 1:1 ...]" or ", 320x240,".
                for (size_t at = line.find(", ", kind); at != std::string::npos; at = line.find(", ", at + 2)) {
                    int width = 0;
                    int height = 0;
                    char after = 0;
                    // The character after the height tells a size from other text: "320x240 [SAR"
                    // gives 320, 240 and a space, while "25 fps" already fails at the x.
                    if (std::sscanf(line.c_str() + at + 2, "%dx%d%c", &width, &height, &after) == 3 && width > 0 &&
                        height > 0 && (after == ' ' || after == ',')) {
                        facts.frame = SIZE{width, height};
                        break;
                    }
                }
            }
            facts.hasSound = facts.hasSound || line.find(": Audio:") != std::string::npos;
        }
        const size_t pts = line.find("pts_time:");
        if (pts != std::string::npos && line.find("showinfo") != std::string::npos) {
            char* end = nullptr;
            const double seconds = std::strtod(line.c_str() + pts + 9, &end);
            // When end has not moved past the 9 characters of "pts_time:", no number followed and
            // the line is skipped.
            if (end != line.c_str() + pts + 9 && seconds >= 0)
                facts.keyFramesMs.push_back(static_cast<int>(std::lround(seconds * 1000.0)));
        }
    }
    facts.readable = video && facts.durationMs > 0;
    return facts;
}

SClipFacts ReadClipFacts(const std::wstring& encoder, const std::wstring& clip)
{
    if (::GetFileAttributesW(clip.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    // Only the key frames are decoded: their times come out of the showinfo filter.
    return ParseClipFacts(RunForLines(L"\"" + encoder + L"\" -hide_banner -nostdin -skip_frame nokey -i \"" + clip +
                                      L"\" -map 0:v:0 -vf showinfo -f null -"));
}

SClipFacts ReadClipHeader(const std::wstring& encoder, const std::wstring& clip)
{
    if (::GetFileAttributesW(clip.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    // Only the header: the length, the frame size and the sound, without decoding a frame.
    return ParseClipFacts(RunForLines(L"\"" + encoder + L"\" -hide_banner -nostdin -i \"" + clip + L"\""));
}

// Finds a free name in the folder: "clip.avi" encoded anew becomes "clip-trimmed.mp4", then
// "clip-trimmed-2.mp4". A copy keeps its extension, as its streams are unchanged. Returns an empty
// string when no name will do.
std::wstring NewTrimmedClipName(const std::wstring& folder, const std::wstring& clip, bool copy)
{
    std::wstring name = nsWin::FileNameOf(clip);
    const std::wstring extension = nsWin::ExtensionOf(clip);
    // The extra 1 takes off the dot.
    if (!extension.empty())
        name.resize(name.size() - extension.size() - 1);
    const std::wstring newExtension = copy || KeepsH264AndAac(extension) ? extension : L"mp4";
    for (int number = 1; number < 10000; ++number) {
        const std::wstring suffix = number == 1 ? L"-trimmed" : L"-trimmed-" + std::to_wstring(number);
        const std::wstring path =
            nsWin::JoinPath(folder, name + suffix + (newExtension.empty() ? L"" : L"." + newExtension));
        // Higher numbers only make the path longer, so the search ends here.
        if (path.size() >= MAX_PATH)
            return {};
        // Only "file not found" means the name is free; a missing folder or a refused access does
        // not.
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND)
            return path;
    }
    return {};
}

// The encoder wants a length, not an end: 2000 to 5000 becomes "-ss 2.000" and "-t 3.000", with at
// least 1 ms. The question mark in "0:a?" lets a clip without sound through.
std::wstring TrimArguments(const std::wstring& clip, const std::wstring& output, int startMs, int endMs, bool copy)
{
    const std::wstring head = L"-hide_banner -nostdin -y -ss " + Seconds(startMs) + L" -i \"" + clip + L"\" -t " +
                              Seconds(std::max(endMs - startMs, 1)) + L" -map 0:v:0 -map 0:a? ";
    // Without -s or -r the encoder keeps the clip's own frame size and rate.
    const std::wstring codecs = copy ? L"-c copy -avoid_negative_ts make_zero "
                                     : L"-c:v libx264 -preset veryfast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 192k ";
    return head + codecs + L"\"" + output + L"\"";
}

// Blocks until the encoder has ended or stop is set, and reports progress on the calling thread.
// Only exit code 0 is success.
bool RunTrim(const std::wstring& encoder, const std::wstring& arguments, int lengthMs,
             const std::function<void(int)>& progress, const std::atomic<bool>& stop)
{
    CConsoleProcess process;
    if (!CreateConsoleProcessRetrying(process, L"\"" + encoder + L"\" " + arguments, IDLE_PRIORITY_CLASS,
                                      [&] { return stop.load(); }))
        return false;
    char line[4096];
    for (;;) {
        if (stop) {
            process.Terminate();
            process.Close();
            return false;
        }
        if (process.ReadLine(line, sizeof(line), TRUE)) {
            // 1500 ms done of 6000 reports 25. The cap of 99 keeps 100 for an encoder that ended
            // well.
            const int done = ClockAfter(line, "time=");
            if (done >= 0 && progress)
                progress(
                    std::clamp(static_cast<int>(static_cast<long long>(done) * 100 / std::max(lengthMs, 1)), 0, 99));
            // Takes the lines that are ready before waiting on the process again.
            continue;
        }
        // The short wait paces the loop and lets a stop be noticed even while the encoder prints
        // nothing.
        if (::WaitForSingleObject(process.GetProcessHandle(), 30) == WAIT_OBJECT_0) {
            while (process.ReadLine(line, sizeof(line), FALSE)) {
            }
            break;
        }
    }
    // Preset to a failure, in case the exit code cannot be fetched.
    DWORD exitCode = static_cast<DWORD>(-1);
    ::GetExitCodeProcess(process.GetProcessHandle(), &exitCode);
    process.Close();
    if (exitCode == 0 && progress)
        progress(100);
    return exitCode == 0;
}
