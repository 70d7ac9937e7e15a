// Decoding a file's sound through the encoder into nothing, reading how far it got.
#include "engine/production/DecodedSound.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/Format.h"
#include "common/Helpers.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/console/ConsoleProcessStart.h"

namespace {

// `stream`: "a" for sound, "v" for the picture.
int DecodedMs(const std::wstring& encoderPath, const std::wstring& path, const wchar_t* stream, int limitMs)
{
    // -t bounds the work however long the file is; -progress reports the decoded time as keys.
    const std::wstring command = nsWin::Format(
        L"\"%ls\" -nostdin -v quiet -nostats -i \"%ls\" -map 0:%ls:0 -t %d.%03d -f null - -progress pipe:1",
        encoderPath.c_str(), path.c_str(), stream, limitMs / 1000, limitMs % 1000);
    long long decodedUs = 0;
    for (int attempt = 1;; ++attempt) {
        CConsoleProcess process;
        if (!CreateConsoleProcessRetrying(process, command, IDLE_PRIORITY_CLASS))
            return -1;
        bool printed = false;
        char line[2048];
        while (process.ReadLine(line, sizeof(line), FALSE)) {
            printed = true;
            long long us = 0;
            // The last report counts: the first one is made before anything is decoded.
            if (std::strncmp(line, "out_time_us=", 12) == 0 && std::sscanf(line + 12, "%lld", &us) == 1 && us >= 0)
                decodedUs = us;
        }
        DWORD exitCode = 0;
        if (HANDLE child = process.GetProcessHandle()) {
            WaitForSingleObject(child, 10000);
            GetExitCodeProcess(child, &exitCode);
        }
        process.Close();
        // A busy machine can let the encoder die in its loader: that says nothing of the file,
        // which must not be called damaged for it.
        if (printed || !IsLoaderFailureExitCode(exitCode))
            break;
        if (attempt == kConsoleStartAttempts)
            return -1;
        Sleep(250u << (attempt - 1));
    }
    const long long ms = decodedUs / 1000;
    return static_cast<int>(ms < limitMs ? ms : limitMs);
}

} // namespace

int DecodedSoundMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs)
{
    return DecodedMs(encoderPath, path, L"a", limitMs);
}

int DecodedVideoMs(const std::wstring& encoderPath, const std::wstring& path, int limitMs)
{
    return DecodedMs(encoderPath, path, L"v", limitMs);
}

bool EncoderReadsSound(const std::wstring& path, int mediaInfoAudioStreams)
{
    if (mediaInfoAudioStreams > 0)
        return true;
    // A fifth of a second is enough to know, and bounds the work for a long clip.
    const int decoded = DecodedSoundMs(GetModulePath(L"encoder\\ffmpeg"), path, 200);
    return decoded >= 0 ? decoded > 0 : mediaInfoAudioStreams < 0;
}
