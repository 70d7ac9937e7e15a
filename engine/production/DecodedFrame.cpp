// Decoding one frame of a clip through the encoder into nothing, reading whether it got one.
#include "engine/production/DecodedFrame.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "common/Format.h"
#include "engine/console/ConsoleProcess.h"
#include "engine/console/ConsoleProcessStart.h"

int DecodesFirstFrame(const std::wstring& encoderPath, const std::wstring& path, unsigned long limitMs)
{
    // -frames:v 1 ends the work at the first picture; -progress reports the frames as keys.
    const std::wstring command = nsWin::Format(
        L"\"%ls\" -nostdin -v quiet -nostats -i \"%ls\" -map 0:v:0 -frames:v 1 -f null - -progress pipe:1",
        encoderPath.c_str(), path.c_str());
    CConsoleProcess process;
    if (!CreateConsoleProcessRetrying(process, command, IDLE_PRIORITY_CLASS))
        return -1;
    // A file that holds the decoder longer than the bound is ended; its pipe then closes.
    const HANDLE child = process.GetProcessHandle();
    std::thread watch([child, limitMs] {
        if (::WaitForSingleObject(child, limitMs) == WAIT_TIMEOUT)
            ::TerminateProcess(child, 1);
    });
    long long frames = 0;
    char line[2048];
    while (process.ReadLine(line, sizeof(line), FALSE)) {
        long long count = 0;
        if (std::strncmp(line, "frame=", 6) == 0 && std::sscanf(line + 6, "%lld", &count) == 1 && count > frames)
            frames = count;
    }
    watch.join();
    process.Close();
    return frames > 0 ? 1 : 0;
}
