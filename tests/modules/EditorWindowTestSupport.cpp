// Driving the editors' real windows from a second thread of the test.
#include "tests/modules/EditorWindowTestSupport.h"

#include "tests/classlib/InputTestSupport.h"
#include "tests/support/ScreenShots.h"

namespace editortest {

namespace {

struct SFindWindow {
    DWORD process;
    const wchar_t* className;
    int width;
    HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param)
{
    auto& find = *reinterpret_cast<SFindWindow*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect{};
    GetWindowRect(window, &rect);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (process == find.process && IsWindowVisible(window) &&
        (find.className ? lstrcmpW(className, find.className) == 0 : rect.right - rect.left == find.width)) {
        find.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

void Click(HWND window, int x, int y)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    testwin::SendMouseAt(POINT{rect.left + x, rect.top + y}, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    Sleep(300);
}

HWND WaitForWindow(const wchar_t* className, int width, int tenths)
{
    for (int i = 0; i < tenths; ++i) {
        SFindWindow find{GetCurrentProcessId(), className, width, nullptr};
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&find));
        if (find.found) {
            Sleep(800);
            return find.found;
        }
        Sleep(100);
    }
    return nullptr;
}

std::wstring MessageText(HWND box)
{
    std::wstring texts;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[512] = {};
        GetWindowTextW(child, text, 512);
        texts += text;
        texts += L"|";
    }
    return texts;
}

void SaveShot(HWND window, const wchar_t* name)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    testsupport::SaveScreenPng(rect, testsupport::ShotPath(name));
}

} // namespace editortest
