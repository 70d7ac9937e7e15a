// Outside views of the running program for the session tests.
#include "tests/shell/session/SessionSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "common/Gdi.h"
#include "common/GdiplusEncoders.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace sessiontest {

namespace {

// Callback of VisibleEdits: `data` is the caller's vector. EnumChildWindows descends into children
// of children, so the edit inside a combo box is collected as well.
BOOL CALLBACK CollectVisibleEdit(HWND window, LPARAM data)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    // Window class names ignore case, hence the comparison without it.
    if (lstrcmpiW(name, L"Edit") == 0 && IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// Carries the result list through the LPARAM of the enumeration. The vector belongs to
// VisibleTexts and outlives the call.
struct SCollect {
    std::vector<SWindowText>* out;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    if (!IsWindowVisible(window))
        return TRUE;
    // A child of a hidden parent is not seen either.
    for (HWND up = GetParent(window); up; up = GetParent(up))
        if (!IsWindowVisible(up))
            return TRUE;
    // A text is cut at 1023 characters, so FindByText cannot match a longer one.
    wchar_t text[1024] = {};
    // For a control of another process this reads the caption the system keeps and sends no
    // message: a busy program does not hold the test up, but what a user typed into an edit is not
    // seen.
    GetWindowTextW(window, text, 1024);
    if (!text[0])
        return TRUE;
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    reinterpret_cast<SCollect*>(data)->out->push_back({window, name, text});
    return TRUE;
}

// What FindTop looks for, and its answer. A null className or title accepts any; `found` stays
// null until a window passes every test.
struct SFindWindow {
    DWORD processId;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
};

bool ShownBy(HWND window, DWORD processId)
{
    // Stays 0 when the window has gone meanwhile, which matches no program's process.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == processId && IsWindowVisible(window);
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

// Cut at 255 characters. FindTop compares the whole title, so a longer one never matches there.
std::wstring TitleOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The visible top-level windows of a process as "class:title | ...", for a failure's message.
struct SListWindows {
    DWORD processId;
    std::wstring texts;
};

BOOL CALLBACK ListTop(HWND window, LPARAM data)
{
    auto* list = reinterpret_cast<SListWindows*>(data);
    if (!ShownBy(window, list->processId))
        return TRUE;
    // A message box adds, for example, "#32770:Error [OK] [Disk full] | " to the list, its texts
    // in the order VisibleTexts gives them.
    list->texts += ClassOf(window) + L":" + TitleOf(window);
    // A box says why it came: its words are part of what the program shows.
    if (ClassOf(window) == L"#32770")
        for (const SWindowText& each : VisibleTexts(window))
            list->texts += L" [" + each.text + L"]";
    list->texts += L" | ";
    return TRUE;
}

// EnumWindows callback of WaitForProcessWindow. Class and title must match exactly, case included.
BOOL CALLBACK FindTop(HWND window, LPARAM data)
{
    auto* find = reinterpret_cast<SFindWindow*>(data);
    if (!ShownBy(window, find->processId))
        return TRUE;
    if (find->className && ClassOf(window) != find->className)
        return TRUE;
    if (find->title && TitleOf(window) != find->title)
        return TRUE;
    find->found = window;
    // FALSE ends the enumeration, so the first match in window order is the one kept.
    return FALSE;
}

// Started once for the pictures of the process, and left running until it ends.
void StartGdiplus()
{
    // A static's initialiser runs once, even when several threads arrive together, so each caller
    // may ask for GDI+ without checking whether it runs.
    static ULONG_PTR token = [] {
        ULONG_PTR started = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&started, &input, nullptr);
        return started;
    }();
    (void)token;
}

BOOL CALLBACK CloseIfTitled(HWND window, LPARAM data)
{
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    // The title needs only to contain the text, in the same case. WM_CLOSE is posted, not sent, so
    // a window that hangs or asks a question does not block the enumeration.
    if (IsWindowVisible(window) && wcsstr(title, reinterpret_cast<const std::wstring*>(data)->c_str()))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// The mean of each channel over pixels of four bytes; the fourth byte is ignored. `stride` is the
// distance in bytes from one row to the next, which for a part of a picture may exceed width * 4.
COLORREF MeanOf(const BYTE* pixels, int width, int height, int stride)
{
    // 64-bit sums, as an area of 8000 x 4000 white pixels already adds up to 8,160,000,000 per
    // channel, more than 32 bits hold.
    unsigned long long sum[3] = {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += pixels[y * stride + x * 4 + c]; // blue, green, red
    // At least 1, so an empty area gives black instead of a division by zero.
    const unsigned long long count = std::max(1ULL, static_cast<unsigned long long>(width) * height);
    // The sums lie in memory order, blue first, while RGB takes red first. The division rounds
    // down: reds of 10 and 21 give 15.
    return RGB(sum[2] / count, sum[1] / count, sum[0] / count);
}

} // namespace

// Returns before the windows have closed, as they are only asked to. The text must not be empty:
// an empty one is contained in every title, and every visible window would be asked.
void CloseWindowsTitled(const std::wstring& titlePart)
{
    EnumWindows(CloseIfTitled, reinterpret_cast<LPARAM>(&titlePart));
}

namespace {

// Holds a reference to the searched text, so it must not outlive the caller's string.
struct STitleSearch {
    const std::wstring& part;
    HWND found = nullptr;
};

BOOL CALLBACK KeepIfTitled(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<STitleSearch*>(data);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (IsWindowVisible(window) && wcsstr(title, search->part.c_str())) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// Looks before it checks the time, so a timeout of 0 means exactly one look; CloseFolderWindow
// relies on this to ask whether the window is still there.
HWND WaitForWindowTitled(const std::wstring& titlePart, DWORD timeoutMs)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 0x20, 32 ms.
    const DWORD start = GetTickCount();
    for (;;) {
        STitleSearch search{titlePart};
        EnumWindows(KeepIfTitled, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start >= timeoutMs)
            return search.found;
        Sleep(100);
    }
}

// First waits for the window to come, then for it to go. Closing at once would find nothing, and
// the window could still open after the test had moved on.
testing::AssertionResult CloseFolderWindow(const std::wstring& folder)
{
    // Only the last part of the path is searched for, so any window whose title contains that name
    // is closed too. A distinctive folder name keeps other windows out of it.
    const std::wstring name = nsWin::FileNameOf(folder);
    if (!WaitForWindowTitled(name, 2 * testsupport::kPatientWaitMs))
        return testing::AssertionFailure()
               << "the window of the output folder \"" << nsWin::WideToUtf8(name) << "\" did not open";
    // The request is repeated on each look, every 250 ms, so a window that ignored the first one,
    // or a second window of that name, is asked again.
    const bool gone = testsupport::WaitUntil(
        [&] {
            CloseWindowsTitled(name);
            return WaitForWindowTitled(name, 0) == nullptr;
        },
        testsupport::kPatientWaitMs, 250);
    if (!gone)
        return testing::AssertionFailure()
               << "the window of the output folder \"" << nsWin::WideToUtf8(name) << "\" did not close";
    return testing::AssertionSuccess();
}

// Cuts a quarter off each side, which keeps frames and edges out of a mean colour. Quarters round
// down: 10 x 7 at the origin becomes 2,1 to 8,6, and a side shorter than 4 is kept whole.
RECT MiddleHalf(const RECT& rect)
{
    const LONG w = rect.right - rect.left;
    const LONG h = rect.bottom - rect.top;
    return RECT{rect.left + w / 4, rect.top + h / 4, rect.right - w / 4, rect.bottom - h / 4};
}

// (10, 20, 30) against (15, 5, 30) differs by 5, 15 and 0, so the distance is 15. The result runs
// from 0 to 255.
int ColourDistance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// The condition is tried before the time is checked, so it runs at least once, even with a limit
// of 0. It runs on the calling thread and may write to the caller's variables.
bool WaitForScreen(const std::function<bool()>& shows, DWORD limitMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (shows())
            return true;
        if (GetTickCount() - start >= limitMs)
            return false;
        Sleep(100);
    }
}

// Copies the area into a bitmap whose memory can be read directly, then averages it. Whatever
// covers the area counts, as the screen itself is read. Black also stands for a bitmap that could
// not be made.
COLORREF ScreenMeanColour(const RECT& screen)
{
    // A bitmap needs at least one pixel each way, so an empty rectangle is read as a single pixel.
    const int width = std::max(1L, screen.right - screen.left);
    const int height = std::max(1L, screen.bottom - screen.top);
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a row has no padding, which is why
    // the stride below is simply width * 4.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    nsWin::CWindowDC desktop(nullptr);
    HBITMAP bitmap = CreateDIBSection(desktop.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return 0;
    {
        nsWin::CMemoryDC memory(desktop.Get());
        HGDIOBJ old = SelectObject(memory.Get(), bitmap);
        BitBlt(memory.Get(), 0, 0, width, height, desktop.Get(), screen.left, screen.top, SRCCOPY);
        // The bitmap has to leave the device context before it is deleted further down.
        SelectObject(memory.Get(), old);
    }
    // GDI may still hold the copy in its batch; without the flush the memory could be read before
    // the pixels arrive.
    GdiFlush();
    // `bits` belongs to the bitmap, so the mean is taken before DeleteObject.
    const COLORREF mean = MeanOf(static_cast<const BYTE*>(bits), width, height, width * 4);
    DeleteObject(bitmap);
    return mean;
}

bool PictureMeanColour(const std::wstring& path, COLORREF* mean)
{
    StartGdiplus();
    Gdiplus::Bitmap picture(path.c_str());
    // From 4 pixels each way the middle half is sure to have an area: 4 leaves 2.
    if (picture.GetLastStatus() != Gdiplus::Ok || picture.GetWidth() < 4 || picture.GetHeight() < 4)
        return false;
    const RECT middle =
        MiddleHalf(RECT{0, 0, static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())});
    // GDI+ takes a width and a height here, where RECT holds the right and bottom edges.
    Gdiplus::Rect area(middle.left, middle.top, middle.right - middle.left, middle.bottom - middle.top);
    Gdiplus::BitmapData data{};
    // Asking for 32 bits makes GDI+ convert any file format to the four-byte pixels MeanOf
    // expects.
    if (picture.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    *mean = MeanOf(static_cast<const BYTE*>(data.Scan0), static_cast<int>(data.Width), static_cast<int>(data.Height),
                   data.Stride);
    picture.UnlockBits(&data);
    return true;
}

std::vector<SWindowText> VisibleTexts(HWND top)
{
    std::vector<SWindowText> texts;
    SCollect collect{&texts};
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return texts;
}

// Takes a fresh list on every call, so a caption changed since the last call is seen. The match is
// exact, including case and any ampersand that marks an access key.
HWND FindByText(HWND top, const std::wstring& text)
{
    for (const SWindowText& each : VisibleTexts(top))
        if (each.text == text)
            return each.window;
    return nullptr;
}

// In screen coordinates, as the mouse functions need them. A window that has gone gives 0,0.
POINT CentreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void PressKey(WORD key)
{
    // Press and release go in one call, so no other input can come between them. They reach
    // whatever window has the keyboard focus, not a chosen one.
    INPUT input[2] = {};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(250);
}

void HoverAt(POINT screen)
{
    // Absolute mouse positions run from 0 to 65535 across the primary screen. On one 1920 wide, x
    // = 960 becomes 960 * 65535 / 1919 = 32784.
    const int width = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int height = GetSystemMetrics(SM_CYSCREEN) - 1;
    for (const POINT at : {POINT{screen.x - 2, screen.y - 2}, screen}) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>(at.x * 65535 / width);
        input.mi.dy = static_cast<LONG>(at.y * 65535 / height);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        SendInput(1, &input, sizeof(input));
        Sleep(150);
    }
}

void TypeText(const std::wstring& text)
{
    testwin::SendTypedText(text);
}

// Looks at least once, whatever the timeout, and returns null when no window matched in time.
HWND WaitForProcessWindow(DWORD processId, const wchar_t* className, const wchar_t* title, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        SFindWindow find{processId, className, title, nullptr};
        EnumWindows(FindTop, reinterpret_cast<LPARAM>(&find));
        if (find.found)
            return find.found;
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND WaitForMenu(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        if (HWND menu = FindWindowW(L"#32768", nullptr))
            if (IsWindowVisible(menu))
                return menu;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

namespace {

// The popup menus shown now.
int VisibleMenus()
{
    // Counts open levels: 1 for a menu, 2 once its list is open beside it, which ChooseLanguage
    // waits for. Menu windows that exist but are hidden are passed over.
    int menus = 0;
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
        if (IsWindowVisible(menu))
            ++menus;
    return menus;
}

// Whether the thread of the window runs a popup menu's loop, which alone takes the menu's keys: a
// menu may show before its loop runs, and an emulated machine is slow to get there.
bool TracksMenu(HWND window)
{
    // The call fails unless the size is filled in beforehand.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
}

// The More menu opened by a click on its button and taking keys; false when it did not. On an
// emulated machine the menu was seen to close on its own: then it is opened again.
testing::AssertionResult OpenMoreMenu(HWND main, const wchar_t* moreCaption)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Searched anew on each attempt, so the click goes to where the button is now.
        HWND more = FindByText(main, moreCaption);
        if (!more)
            return testing::AssertionFailure()
                   << "no button reads " << testing::PrintToString(std::wstring(moreCaption));
        SetForegroundWindow(main);
        programtest::ClickAt(CentreOf(more));
        bool shown = false;
        // The wait ends on success or on a menu that closed early, so its result says nothing; the
        // check after it decides. A menu seen at one look and gone at the next ends the wait at
        // once and leaves the time for another attempt.
        testsupport::WaitUntil(
            [&] {
                const bool visible = VisibleMenus() > 0;
                if (visible && TracksMenu(main))
                    return true;
                shown = shown || visible;
                return shown && !visible; // closed before it took keys
            },
            testsupport::kPatientWaitMs, 50);
        if (VisibleMenus() > 0 && TracksMenu(main))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the More menu did not open, or closed before it took keys, three times";
}

// Keys for the menu's items, sent while its loop runs; false when it closed first.
bool PressMenuKeys(HWND main, std::initializer_list<WORD> keys)
{
    // The menu is checked before each key, as a key sent after it closed would go to the main
    // window instead. True means that all keys were sent, not that the last one had its effect.
    for (WORD key : keys) {
        if (!TracksMenu(main))
            return false;
        PressKey(key);
    }
    return true;
}

} // namespace

// A failed ASSERT leaves only this function, so a caller that cannot go on without the help must
// check for the failure itself.
void ChooseHelp(HWND main, const wchar_t* moreCaption)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(OpenMoreMenu(main, moreCaption));
        if (PressMenuKeys(main, {VK_DOWN, VK_RETURN})) // the first item, "Help"
            return;
    }
    ADD_FAILURE() << "the More menu closed three times before Help was chosen";
}

// The n-th item of the More menu's language list (Deutsch first: the files are read by name).
void ChooseLanguage(HWND main, const wchar_t* moreCaption, int position)
{
    // On an emulated machine the menu was seen to close on its own before the choice reached it:
    // then it is opened again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(OpenMoreMenu(main, moreCaption));
        // The last item, "Language", and into its list, on the first language.
        if (!PressMenuKeys(main, {VK_UP, VK_RIGHT}) ||
            !testsupport::WaitUntil([&] { return VisibleMenus() >= 2 || !TracksMenu(main); },
                                    testsupport::kPatientWaitMs, 50))
            continue;
        bool chosen = true;
        // `position` counts from 0: the list opens on its first language, so 0 presses no Down and
        // 2 presses it twice.
        for (int i = 0; i < position && chosen; ++i)
            chosen = PressMenuKeys(main, {VK_DOWN});
        if (!chosen || !PressMenuKeys(main, {VK_RETURN}))
            continue;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !TracksMenu(main); }, testsupport::kPatientWaitMs, 50))
            << "the language menu stayed open";
        // The other language has come when the button reads otherwise; the answer to a message
        // then says that the window has done the rest of the switch.
        ASSERT_TRUE(
            testsupport::WaitUntil([&] { return !FindByText(main, moreCaption); }, testsupport::kPatientWaitMs, 50))
            << "the More button still reads " << testing::PrintToString(std::wstring(moreCaption));
        // WM_NULL does nothing in the window; only the wait for its thread to handle it matters,
        // so the answer is not used.
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, testsupport::kPatientWaitMs, &answer);
        return;
    }
    ADD_FAILURE() << "the language list closed three times before a language was chosen";
}

void SaveShot(HWND window, const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    // Without the variable, or without a window, nothing happens, so tests can call this
    // unconditionally.
    if (!GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH) || !window)
        return;
    StartGdiplus();
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    nsWin::CWindowDC screen(nullptr);
    // The picture is copied from the screen, so a menu or dialog lying over the window is in it
    // too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Get(), width, height);
    {
        nsWin::CMemoryDC memory(screen.Get());
        HGDIOBJ old = SelectObject(memory.Get(), bitmap);
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
        SelectObject(memory.Get(), old);
    }
    {
        // GDI+ must not be given a bitmap still selected into a device context, so this comes
        // after the block above; its own block ends the picture before the bitmap is deleted.
        Gdiplus::Bitmap picture(bitmap, nullptr);
        SaveImageWithEncoder(picture, std::wstring(folder) + L"\\" + name + L".png", L"image/png");
    }
    DeleteObject(bitmap);
}

// "C:\out" gets its backslash and "C:\out\" stays as it is. An empty path stays empty, as a lone
// backslash would mean the root of the drive.
std::wstring WithBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// `known` should be collected before the step that opens the new window, or that window counts as
// known and is never returned.
HWND WaitForWindowBesides(const programtest::CProgramRun& run, const std::vector<HWND>& known, int width,
                          DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    do {
        for (HWND window : run.TopLevelWindows()) {
            RECT rect{};
            GetWindowRect(window, &rect);
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            if (IsWindowVisible(window) && std::find(known.begin(), known.end(), window) == known.end() &&
                (width == 0 || rect.right - rect.left == width) && lstrcmpiW(className, L"tooltips_class32") != 0)
                return window;
        }
        Sleep(100);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool StageProgramFiles(const std::wstring& relativeFolder, const std::wstring& stagedFolder)
{
    const std::wstring from = testsupport::ProgramFolder() + relativeFolder + L"\\";
    const std::wstring to = WithBackslash(stagedFolder) + relativeFolder + L"\\";
    // The result is not needed: the folder may exist already, and if it could not be made the
    // copies fail. Only the last level is created, so the folders above it must exist.
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((from + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do {
        // Subfolders are skipped, "." and ".." among them. The copy stands before `&& ok`, so one
        // failure does not keep the remaining files from being tried; existing files are
        // overwritten.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ok = CopyFileW((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE) && ok;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

bool MakeMedia(const std::wstring& arguments, const std::wstring& output)
{
    // The qualifier is needed: without it the function would call itself.
    return testsupport::MakeMedia(arguments, output);
}

// `title` must not be null, as the failure messages make a string of it.
testing::AssertionResult AnswerFileDialog(DWORD processId, const wchar_t* title, const std::wstring& typed, bool closes)
{
    const HWND box = WaitForProcessWindow(processId, L"#32770", title, testsupport::kPatientWaitMs);
    if (!box) {
        // The whole desktop is saved, since the window that came instead may be anywhere on it.
        SaveShot(GetDesktopWindow(), L"session-no-dialog");
        SListWindows shown{processId, {}};
        EnumWindows(ListTop, reinterpret_cast<LPARAM>(&shown));
        return testing::AssertionFailure() << "no dialog \"" << testing::PrintToString(std::wstring(title))
                                           << "\"; the program shows " << nsWin::WideToUtf8(shown.texts);
    }
    Sleep(400);
    SetDlgItemTextW(box, 0x47c, typed.c_str()); // the name combo of the explorer dialogs
    SetDlgItemTextW(box, 0x480, typed.c_str()); // its edit
    // Posted, so the test does not wait inside the dialog's handling of OK, which may itself open
    // another box.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!closes) {
        Sleep(800); // a folder typed in: the dialog shows it and stays
        return testing::AssertionSuccess();
    }
    // A dialog counts as closed when it is destroyed or merely hidden. The state is read once more
    // below rather than taken from the wait.
    testsupport::WaitUntil([&] { return !(IsWindow(box) && IsWindowVisible(box)); }, testsupport::kPatientWaitMs, 50);
    if (IsWindow(box) && IsWindowVisible(box))
        return testing::AssertionFailure() << "the dialog \"" << testing::PrintToString(std::wstring(title))
                                           << "\" did not take " << testing::PrintToString(typed);
    return testing::AssertionSuccess();
}

std::vector<HWND> VisibleEdits(HWND top)
{
    std::vector<HWND> edits;
    EnumChildWindows(top, CollectVisibleEdit, reinterpret_cast<LPARAM>(&edits));
    // Enumeration follows window order, not the layout, hence the sort by position. Edits at the
    // same height come in no fixed order.
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) { return CentreOf(a).y < CentreOf(b).y; });
    return edits;
}

} // namespace sessiontest
