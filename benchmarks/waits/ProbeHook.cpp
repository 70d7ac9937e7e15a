// A message hook for the wait benchmark: in the program's process it sees every message its
// thread takes from the queue and answers a probe at once, to the window named in the probe.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeGetMessage(int code, WPARAM removed, LPARAM data)
{
    static const UINT probe = RegisterWindowMessageW(L"VostrelWaitProbe");
    static const UINT answer = RegisterWindowMessageW(L"VostrelWaitProbeAnswer");
    const auto* msg = reinterpret_cast<const MSG*>(data);
    if (code == HC_ACTION && removed == PM_REMOVE && msg && msg->message == probe)
        PostMessageW(reinterpret_cast<HWND>(msg->wParam), answer, 0, msg->lParam);
    return CallNextHookEx(nullptr, code, removed, data);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
