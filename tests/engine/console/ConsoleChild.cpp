// A tiny console program the console-process tests start: it prints exact bytes, exits with a
// given code, waits for the end of its input, or reports a media duration from its own folder.
//   consolechild bytes crlf|long|flood   consolechild exit N
//   consolechild wait                    consolechild duration PATH
//   consolechild unended (prints a line and a last one without its end, and leaves a "wait"
//   child holding the output pipe)
//   consolechild lastwords N (prints a line, then N filler bytes and "the last words" without a
//   line end, and exits with 1 a moment later)
//   consolechild lines N (prints "line 0" to "line N-1", one write each with an empty write after
//   it, as some runtimes flush, and exits at once)
//   With CONSOLECHILD_DEATHS=FILE (a count in FILE) and the encoder's arguments: stands in for the
//   encoder decoding 0.2 s, but while FILE counts above 0 it lowers the count and dies as in its
//   loader.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "engine/console/MediaInfoDll.h"

namespace {

void Write(const std::string& bytes)
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int PrintBytes(const wchar_t* kind)
{
    if (!wcscmp(kind, L"crlf"))
        Write("a\rb\r\nc\n"); // one write, so all bytes are in the pipe together
    else if (!wcscmp(kind, L"long"))
        Write(std::string(5000, 'x') + "\n");
    else if (!wcscmp(kind, L"flood"))
        for (int i = 0; i < 64; ++i)
            Write(std::string(16384, 'f'));
    else
        return 2;
    return 0;
}

// Reads its input until the end, then says so.
int WaitForEndOfInput()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(in, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    }
    Write("eof\n");
    return 0;
}

// The pipe stays open after this process ends: the child it starts holds it.
int PrintUnendedAndLeaveAChild()
{
    Write("first\nlast");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" wait";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &info))
        return 3;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return 0;
}

// The last output has no line end; the process ends a little later, while the reader that has
// taken those bytes waits for more between two looks at the pipe.
int PrintLastWordsAndExit(int fillerBytes)
{
    Write("starting\n");
    Write(std::string(fillerBytes > 0 ? fillerBytes : 0, 'x') + "the last words");
    Sleep(1000); // longer than the parent's wait after the start
    ExitProcess(1);
}

// More than the pipe holds, so the reader is still reading when this process ends.
int PrintLinesAndExit(int count)
{
    for (int i = 0; i < count; ++i) {
        Write("line " + std::to_string(i) + "\n");
        Write(std::string());
    }
    ExitProcess(0);
}

} // namespace

// Dies as a process dies in its loader while the count file says so, else reports 0.2 s decoded.
int DecodeAfterLoaderDeaths(const wchar_t* countFile)
{
    int left = 0;
    if (FILE* file = _wfopen(countFile, L"r")) {
        if (fscanf(file, "%d", &left) != 1)
            left = 0;
        fclose(file);
    }
    if (left > 0) {
        if (FILE* file = _wfopen(countFile, L"w")) {
            fprintf(file, "%d", left - 1);
            fclose(file);
        }
        ExitProcess(0xC0000142); // STATUS_DLL_INIT_FAILED, before a byte is written
    }
    Write("out_time_us=0\nprogress=continue\nout_time_us=200000\nprogress=end\n");
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    wchar_t deaths[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"CONSOLECHILD_DEATHS", deaths, MAX_PATH) && argc >= 2 && !wcscmp(argv[1], L"-nostdin"))
        return DecodeAfterLoaderDeaths(deaths);
    if (argc >= 3 && !wcscmp(argv[1], L"bytes"))
        return PrintBytes(argv[2]);
    if (argc >= 3 && !wcscmp(argv[1], L"exit"))
        return _wtoi(argv[2]);
    if (argc >= 2 && !wcscmp(argv[1], L"unended"))
        return PrintUnendedAndLeaveAChild();
    if (argc >= 3 && !wcscmp(argv[1], L"lastwords"))
        return PrintLastWordsAndExit(_wtoi(argv[2]));
    if (argc >= 3 && !wcscmp(argv[1], L"lines"))
        return PrintLinesAndExit(_wtoi(argv[2]));
    if (argc >= 2 && !wcscmp(argv[1], L"wait"))
        return WaitForEndOfInput();
    if (argc >= 3 && !wcscmp(argv[1], L"duration")) {
        CMediaInfoDll info(argv[2]);
        Write(std::to_string(info.GetDuration()) + "\n");
        return 0;
    }
    return 2;
}
