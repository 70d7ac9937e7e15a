// The media pane of the real program seen from outside.
#include "tests/shell/session/SessionMediaPane.h"

#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/KeyChords.h"
#include "tests/support/Waits.h"
#include "tests/support/TestFiles.h"

namespace sessiontest {
namespace {

// Observes the running program from outside through window handles, messages and screen pixels,
// and drives it with simulated keys and clicks. Finding the media list runs a callback over the
// child windows, with one SFound carrying the best match from call to call. Reading a colour
// copies the screen into a bitmap, and the caption checks go through the window texts. The folder
// import chains menu, keys and browser window, so each step waits for the one before. The settings
// helpers at the end build text and touch no window.
struct SFound {
    HWND window = nullptr;
    int area = 0;
};

// Keeps the largest visible list view seen (a stdcall function: the system calls it).
BOOL CALLBACK KeepLargestListView(HWND window, LPARAM data)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    RECT rect{};
    GetWindowRect(window, &rect);
    auto* best = reinterpret_cast<SFound*>(data);
    const int area = (rect.right - rect.left) * (rect.bottom - rect.top);
    // The area starts at 0 and the comparison is strict, so an empty list view is not taken, and
    // of two equal ones the first enumerated stays.
    if (lstrcmpiW(name, L"SysListView32") == 0 && IsWindowVisible(window) && area > best->area)
        *best = SFound{window, area};
    // TRUE keeps the enumeration going; FALSE would end it before a larger list view could be
    // seen.
    return TRUE;
}

} // namespace

CPicturesFolder::CPicturesFolder(const std::wstring& name)
{
    wchar_t root[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, root);
    // The process id keeps test processes running side by side out of each other's folder.
    m_path = WithBackslash(root) + name + L" " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    // Process ids are reused, so a folder left by an earlier run could bear this name.
    testsupport::RemoveTree(m_path);
    CreateDirectoryW(m_path.c_str(), nullptr);
}

CPicturesFolder::~CPicturesFolder()
{
    testsupport::RemoveTree(m_path);
}

HWND FindMediaViewer(HWND main)
{
    SFound found;
    EnumChildWindows(main, &KeepLargestListView, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

LRESULT Ask(HWND window, UINT message, DWORD limitMs)
{
    DWORD_PTR answer = 0;
    // On a timeout the answer stays 0, so a caller can't tell that from a window that really
    // answered 0.
    SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, limitMs, &answer);
    return static_cast<LRESULT>(answer);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs)
{
    return testsupport::WaitUntil(condition, timeoutMs, pollMs);
}

SColourSpot FindColour(HWND window, const std::function<bool(int r, int g, int b)>& matches)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row 0 is the window's top; 32-bit rows
    // need no padding, which lets y * width + x find a pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, canvas);
    // The source is the screen, so whatever covers the window is counted too.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GDI may batch its drawing; the flush completes the copy before the bits are read directly.
    GdiFlush();
    SColourSpot found;
    long long sumX = 0;
    long long sumY = 0;
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; pixels && y < height; y += 2)
        for (int x = 0; x < width; x += 2) {
            // Red sits in the third byte: 0x00FF8000 gives r 255, g 128, b 0.
            const DWORD p = pixels[static_cast<size_t>(y) * width + x];
            if (matches((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) {
                ++found.pixels;
                sumX += x;
                sumY += y;
            }
        }
    // A bitmap can't be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The centre is a mean: matches at x 10 and 20 in a window whose left is 100 give 115. With
    // separate spots it may fall between them, on another colour.
    if (found.pixels > 0)
        found.centre = POINT{rect.left + static_cast<LONG>(sumX / found.pixels),
                             rect.top + static_cast<LONG>(sumY / found.pixels)};
    return found;
}

bool CaptionShows(HWND main, const std::wstring& part)
{
    const std::vector<SWindowText> texts = VisibleTexts(main);
    return std::any_of(texts.begin(), texts.end(),
                       [&](const SWindowText& each) { return each.text.find(part) != std::wstring::npos; });
}

bool CaptionEnabled(HWND main, const std::wstring& caption)
{
    HWND button = FindByText(main, caption);
    return button && IsWindowEnabled(button);
}

void PressCtrlA()
{
    testsupport::SendControlChord('A');
    Sleep(500);
}

// A failed ASSERT returns from this function alone; the caller runs on unless it checks for the
// failure.
void ImportFolderByMenu(programtest::CProgramRun& run, HWND main, const std::wstring& importCaption)
{
    ClickButtonCaption(main, importCaption.c_str());
    ASSERT_NE(nullptr, WaitForMenu(5000)) << "the import menu did not open";
    PressKey(VK_DOWN);
    PressKey(VK_DOWN); // "Import Directory"
    PressKey(VK_RETURN);
    HWND browser = WaitForWindowBesides(run, {main}, 0, 15000);
    ASSERT_NE(nullptr, browser) << "no folder browser";
    Sleep(1500);
    SaveShot(browser, L"session-pane-folder-browser");
    // Simulated keys go to the foreground window, so the browser must be in front before Enter.
    SetForegroundWindow(browser);
    PressKey(VK_RETURN);
}

std::wstring LastMediaFolderSetting(const std::wstring& folder)
{
    std::wstring last = folder;
    while (!last.empty() && last.back() == L'\\')
        last.pop_back();
    std::wstring escaped;
    for (wchar_t c : last)
        escaped += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
    return L"LastMediaFolder=" + escaped + L"\r\n";
}

std::wstring MediaFolderSettings(const std::wstring& folder)
{
    return L"NextSkp=1\r\n" + LastMediaFolderSetting(folder);
}

} // namespace sessiontest
