// A message hook for the wait benchmark: in the program's process it sees every message its
// thread takes from the queue and answers a probe at once, to the window named in the probe. It
// also notes what held the thread: when the thread comes back to its queue more than 40 ms after
// it took the last message, a line with that message, its window's class and the time goes to
// "VostrelWaits.log" in the temporary folder (the bench prints the lines of each stretch).
#include <windows.h>

#include <cstdio>

namespace {

constexpr double kLongMs = 40;

double NowMs()
{
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct SLastMessage {
    double takenMs = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    wchar_t windowClass[64] = {};
};

void Note(const SLastMessage& last, double nowMs)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    wchar_t path[MAX_PATH + 32] = {};
    swprintf(path, MAX_PATH + 32, L"%lsVostrelWaits.log", temp);
    if (FILE* log = _wfopen(path, L"a")) {
        fwprintf(log, L"%.1f %.1f 0x%04X %llu %ls\n", last.takenMs, nowMs - last.takenMs, last.message,
                 static_cast<unsigned long long>(last.wParam), last.windowClass);
        fclose(log);
    }
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeGetMessage(int code, WPARAM removed, LPARAM data)
{
    static const UINT probe = RegisterWindowMessageW(L"VostrelWaitProbe");
    static const UINT answer = RegisterWindowMessageW(L"VostrelWaitProbeAnswer");
    static SLastMessage last;
    const auto* msg = reinterpret_cast<const MSG*>(data);
    if (code == HC_ACTION && removed == PM_REMOVE && msg) {
        if (msg->message == probe)
            PostMessageW(reinterpret_cast<HWND>(msg->wParam), answer, 0, msg->lParam);
        const double now = NowMs();
        if (last.takenMs > 0 && now - last.takenMs > kLongMs)
            Note(last, now);
        last.takenMs = now;
        last.message = msg->message;
        last.wParam = msg->wParam;
        last.windowClass[0] = 0;
        if (msg->hwnd)
            GetClassNameW(msg->hwnd, last.windowClass, 64);
    }
    return CallNextHookEx(nullptr, code, removed, data);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
