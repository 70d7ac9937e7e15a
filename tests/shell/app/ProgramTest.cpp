// The real program under Wine: start-up to the main window, one copy at a time, the trace
// switch, the exit code after every module's Uninit, layout at two sizes, minimising, the drag
// strip, skin buttons, and a clear message for what is missing.
#include <gtest/gtest.h>

#include <regex>

#include "common/StringConv.h"
#include "tests/shell/ShellTestSkin.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"

namespace {

using programtest::CProgramRun;
using programtest::CStagedProgram;

std::string Text(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// The skinned pages inside the main window, by their position.
std::vector<RECT> PageRects(HWND main)
{
    // The result holds only direct children, in the client coordinates of the main window, so it
    // can be compared with the skin's rectangles wherever the window stands on the screen.
    std::vector<RECT> rects;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        // "#32770" is the window class of system dialogs. The panes are dialogs, while other
        // children, such as skin buttons, have other classes and are left out.
        if (wcscmp(className, L"#32770") != 0)
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        // A RECT is laid out as two POINTs, hence the count of 2: both corners are converted from
        // screen coordinates (the null source window) in one call.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        rects.push_back(r);
    }
    // GetWindow walks the children in Z order, which says nothing about position. Sorting by the
    // left edge makes index 0 the left pane and index 1 the right one, as the tests assume.
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    return rects;
}

// A message box of the process: a dialog with a push button. Its texts, joined.
HWND FindMessageBox(const CProgramRun& run, std::wstring* text)
{
    for (HWND window : run.TopLevelWindows()) {
        if (!IsWindowVisible(window))
            continue;
        bool hasButton = false;
        std::wstring joined;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[64] = {};
            GetClassNameW(child, className, 64);
            wchar_t buffer[1024] = {};
            // The window belongs to another process, where GetWindowText does not fetch the text
            // of a control. WM_GETTEXT sent directly does, because the system copies the buffer
            // across. A longer text is cut to 1023 characters and a null.
            SendMessageW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
            if (_wcsicmp(className, L"Button") == 0)
                hasButton = true;
            joined += buffer;
            joined += L"\n";
        }
        // The text is handed out only together with a window. When nothing is found, the caller's
        // string keeps its old content.
        if (hasButton) {
            if (text)
                *text = joined;
            return window;
        }
    }
    return nullptr;
}

// Polls FindMessageBox every 100 ms and returns null when the time is up. The unsigned subtraction
// stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
HWND WaitForMessageBox(const CProgramRun& run, std::wstring* text, DWORD timeoutMs = 30000)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (HWND box = FindMessageBox(run, text))
            return box;
        Sleep(100);
    }
    return nullptr;
}

// Polls until the condition holds and tries it one last time after the deadline, so even a timeout
// of 0 tests it once. The condition may run many times. Tests let it write to captured variables,
// and their failure messages then show the values of the last try.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (condition())
            return true;
        Sleep(50);
    }
    return condition();
}

// Each test gets its own staged folder, because googletest builds a new fixture object per test.
// Changes to the folder must be made in the test body before the program is started.
class ProgramTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test starts a program from a
    // folder that is not ready.
    void SetUp() override { ASSERT_TRUE(staged.Ready()); }

    CStagedProgram staged;
};

// Follows one run from start to end: switch the trace on, check the window and its two panes,
// close it, then read the module lines collected from the debug output. The lines are read only
// after the exit, since the Uninit lines come while the program shuts down.
TEST_F(ProgramTest, StartsToTheMainWindowAndEndsWithExitCodeZeroAfterEveryUninitInReverseOrder)
{
    // An empty file named "debug" in the program's folder is what turns the trace lines on, and it
    // has to be there before the start.
    ASSERT_TRUE(testsupport::WriteBytes(staged.Folder() + L"debug", ""));
    CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND main = run.WaitForMainWindow();
    ASSERT_TRUE(main) << "no main window";

    RECT window{};
    GetWindowRect(main, &window);
    EXPECT_EQ(shelltest::kMainWidth, window.right - window.left);
    EXPECT_EQ(shelltest::kMainHeight, window.bottom - window.top);
    const std::vector<RECT> pages = PageRects(main);
    // This one is an ASSERT because the next lines index both panes.
    ASSERT_EQ(2u, pages.size()) << "the browse and preview panes";
    EXPECT_TRUE(EqualRect(&pages[0], &shelltest::kBrowseRect)) << Text(pages[0]);
    EXPECT_TRUE(EqualRect(&pages[1], &shelltest::kPreviewRect)) << Text(pages[1]);

    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Starts at a value the test does not expect, so a code that was not filled in cannot pass for
    // success.
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);

    // regex_match has to cover the whole line, including its line feed, so the init pattern cannot
    // match an Uninit line. The spelling "Sucess" is that of the program's output and must stay
    // the same here. Group 1 is the module's GUID with its braces.
    const std::wregex init(L"Cost [0-9]+ Init Module (\\{[0-9A-F-]{36}\\}) Sucess\n");
    const std::wregex uninit(L"Uninit Module (\\{[0-9A-F-]{36}\\}) Sucess\n");
    std::vector<std::wstring> inits;
    std::vector<std::wstring> uninits;
    for (const std::wstring& line : run.DebugLines()) {
        std::wsmatch match;
        if (std::regex_match(line, match, init))
            inits.push_back(match[1].str());
        else if (std::regex_match(line, match, uninit))
            uninits.push_back(match[1].str());
    }
    // Also guards inits.back() below, which must not be called on an empty vector.
    ASSERT_GE(inits.size(), 7u) << "six libraries and the user interface";
    EXPECT_EQ(L"{6EA5A959-E4BD-4D88-9F72-5D6843B026AF}", inits.back());
    // Modules started as A, B, C must end as C, B, A. Comparing whole vectors also catches a
    // module whose Uninit is missing or comes twice.
    EXPECT_EQ(std::vector<std::wstring>(inits.rbegin(), inits.rend()), uninits);
}

// Does not use the ProgramTest fixture, whose staged folder is built with the default constructor
// argument. This test needs the folder staged with ESkin::Default.
TEST(ProgramDefaultSkinTest, StartsOnTheDefaultSkinWithThePanesItPlaces)
{
    CStagedProgram staged(CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND main = run.WaitForMainWindow();
    ASSERT_TRUE(main) << "no main window";
    // The default skin's "MainDlg/APPVIEWS": the browse pane and the preview pane.
    const RECT browse{8, 52, 548, 452};
    // Both panes are 540 wide and 400 high, with a gap of 4 between 548 and 552.
    const RECT preview{552, 52, 1092, 452};
    std::vector<RECT> pages;
    // The panes may not be in place yet when the main window appears, so the layout is polled. The
    // lambda keeps the last rectangles in pages for the failure message.
    EXPECT_TRUE(WaitFor([&] {
        pages = PageRects(main);
        return pages.size() == 2 && EqualRect(&pages[0], &browse) && EqualRect(&pages[1], &preview);
    })) << (pages.size() == 2 ? Text(pages[0]) + " " + Text(pages[1]) : std::to_string(pages.size()) + " panes");
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);
}

TEST_F(ProgramTest, WithoutTheDebugFileThereIsNoTraceAndAFolderNamedDebugDoesNotCount)
{
    // A directory takes the name that the trace switch uses for a file, so one run covers both
    // halves of the test: no file, and a folder that must not count.
    ASSERT_TRUE(CreateDirectoryW((staged.Folder() + L"debug").c_str(), nullptr));
    CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND main = run.WaitForMainWindow();
    ASSERT_TRUE(main);
    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);
    EXPECT_FALSE(run.HasDebugLine(L"Init Module"));
    // Needs its own check: "Uninit Module" is written with a small "i", so it does not contain
    // "Init Module".
    EXPECT_FALSE(run.HasDebugLine(L"Uninit Module"));
}

// The first copy must stay open until the second has ended, otherwise there is nothing for the
// second to collide with. The third start shows that closing the first copy frees the name.
TEST_F(ProgramTest, ASecondCopyWritesTheSingleInstanceLineAndEndsWithoutAWindow)
{
    CProgramRun first;
    ASSERT_TRUE(first.Start(staged.Program(), staged.Folder()));
    const HWND main = first.WaitForMainWindow();
    ASSERT_TRUE(main);

    CProgramRun second;
    ASSERT_TRUE(second.Start(staged.Program(), staged.Folder()));
    // Starts at 0 because a nonzero code is expected here; a code left unset would then fail.
    DWORD code = 0;
    ASSERT_TRUE(second.WaitForExit(30000, &code));
    EXPECT_NE(0u, code);
    EXPECT_TRUE(second.HasDebugLine(L"\n\n Error -----\n\t\tThe Vostrel had been run!\n")) << [&] {
        std::wstring all;
        for (const std::wstring& line : second.DebugLines())
            all += line + L"|";
        return nsWin::WideToUtf8(all);
    }();
    EXPECT_TRUE(second.TopLevelWindows().empty());

    SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(first.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);

    CProgramRun third; // the name is free again
    ASSERT_TRUE(third.Start(staged.Program(), staged.Folder()));
    const HWND again = third.WaitForMainWindow();
    ASSERT_TRUE(again);
    EXPECT_FALSE(third.HasDebugLine(L"had been run"));
    SendMessageW(again, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(third.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);
}

// The steps share one run of the program, and each begins with the size and position the one
// before left behind. Their order therefore matters: sizes, minimising, dragging, and at the end
// the button that closes the program.
TEST_F(ProgramTest, PanesFollowTheSizeSurviveMinimisingAndSkinButtonsRunTheirCommands)
{
    CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND main = run.WaitForMainWindow();
    ASSERT_TRUE(main);
    SetWindowPos(main, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // Two sizes: wider by 101 and taller by 30, then narrower by 101.
    for (const auto& [dW, dH] : {std::pair{101, 30}, std::pair{-101, 0}}) {
        // Both sizes are counted from the design size, not from each other: the second pass is 101
        // narrower than the design and back at the design height.
        SetWindowPos(main, nullptr, 0, 0, shelltest::kMainWidth + dW, shelltest::kMainHeight + dH,
                     SWP_NOMOVE | SWP_NOZORDER);
        // The edges between the panes move by half the change, rounded towards zero. With dW = 101
        // they move 50 while the right edge of the preview moves 101, so browse grows by 50 and
        // preview by 51. With dW = -101 they shrink by the same amounts. Both panes take the full
        // change in height.
        const RECT browse{shelltest::kBrowseRect.left, shelltest::kBrowseRect.top,
                          shelltest::kBrowseRect.right + dW / 2, shelltest::kBrowseRect.bottom + dH};
        const RECT preview{shelltest::kPreviewRect.left + dW / 2, shelltest::kPreviewRect.top,
                           shelltest::kPreviewRect.right + dW, shelltest::kPreviewRect.bottom + dH};
        std::vector<RECT> pages;
        EXPECT_TRUE(WaitFor([&] {
            pages = PageRects(main);
            return pages.size() == 2 && EqualRect(&pages[0], &browse) && EqualRect(&pages[1], &preview);
        })) << "width "
            << dW << ": " << (pages.size() == 2 ? Text(pages[0]) + " " + Text(pages[1]) : "no panes");
    }

    const std::vector<RECT> before = PageRects(main);
    ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; }));
    ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(main); }));
    // The panes are read once below, without polling, so the layout after restoring gets time to
    // finish.
    Sleep(300);
    const std::vector<RECT> after = PageRects(main);
    ASSERT_EQ(2u, after.size());
    EXPECT_TRUE(EqualRect(&before[0], &after[0])) << Text(after[0]);
    EXPECT_TRUE(EqualRect(&before[1], &after[1])) << Text(after[1]);

    // The drag strip moves the window; a press below it does not.
    SetForegroundWindow(main);
    RECT start{};
    GetWindowRect(main, &start);
    // Both points are screen coordinates taken from the window's present position. The mouse goes
    // 60 right and 40 down, and the window must follow by exactly that much.
    programtest::DragFromTo(POINT{start.left + 600, start.top + 20}, POINT{start.left + 660, start.top + 60});
    RECT moved{};
    EXPECT_TRUE(WaitFor([&] {
        GetWindowRect(main, &moved);
        return moved.left == start.left + 60 && moved.top == start.top + 40;
    })) << "after dragging the strip: "
        << Text(moved);
    // The window has just moved, so its rectangle is read again before the next points are
    // computed from it.
    GetWindowRect(main, &start);
    programtest::DragFromTo(POINT{start.left + 300, start.top + 470}, POINT{start.left + 360, start.top + 520});
    GetWindowRect(main, &moved);
    EXPECT_TRUE(EqualRect(&start, &moved)) << "a press outside the strip moved the window to " << Text(moved);

    // The skin's "Minimize" button, then its "Power_Off" button, at the design size again.
    SetWindowPos(main, nullptr, 0, 0, shelltest::kMainWidth, shelltest::kMainHeight, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(300);
    GetWindowRect(main, &start);
    programtest::ClickAt(
        POINT{start.left + shelltest::kMinimizeButton.left + 10, start.top + shelltest::kMinimizeButton.top + 10});
    // The lambda in the message runs only if the check fails. It lists each direct child with its
    // class, its screen rectangle and whether it is hidden.
    EXPECT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; })) << "the Minimize button; children: " << [&] {
        std::string all;
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[64] = {};
            GetClassNameW(child, className, 64);
            RECT r{};
            GetWindowRect(child, &r);
            all += nsWin::WideToUtf8(className) + Text(r) + (IsWindowVisible(child) ? " " : "(hidden) ");
        }
        return all;
    }();
    // The next button can only be clicked on a restored window, and its screen position is
    // computed from the rectangle read afterwards.
    ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(main); }));
    SetForegroundWindow(main);
    Sleep(300);
    GetWindowRect(main, &start);
    programtest::ClickAt(
        POINT{start.left + shelltest::kPowerOffButton.left + 10, start.top + shelltest::kPowerOffButton.top + 10});
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code)) << "the Power_Off button";
    EXPECT_EQ(0u, code);
}

// One case of MissingPartTest: something is taken out of the staged folder, and start-up must then
// end with a message that contains the given text.
struct SMissing {
    // Becomes the name of the test case, so it must differ between cases and, apart from spaces,
    // hold only characters googletest allows in names.
    const char* what;
    std::function<void(CStagedProgram&)> breakIt;
    const wchar_t* named; // the message must name it
};

// Takes the staged folder and its readiness check from ProgramTest, so a parameter's breakIt works
// on a complete folder.
class MissingPartTest : public ProgramTest, public testing::WithParamInterface<SMissing> {};

TEST_P(MissingPartTest, EndsStartUpWithAMessageThatNamesIt)
{
    GetParam().breakIt(staged);
    CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    std::wstring text;
    const HWND box = WaitForMessageBox(run, &text);
    ASSERT_TRUE(box) << "no message; debug output: " << nsWin::WideToUtf8([&] {
        std::wstring all;
        for (const std::wstring& line : run.DebugLines())
            all += line + L"|";
        return all;
    }());
    EXPECT_NE(std::wstring::npos, text.find(GetParam().named)) << nsWin::WideToUtf8(text);
    // Ends the dialog as its OK button would. Posting returns at once instead of waiting for the
    // other process to handle the command.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_NE(0u, code);
    // 3 is the code with which the C runtime's abort ends a process. A refusal to start must be
    // nonzero but must not look like that.
    EXPECT_NE(3u, code) << "a crash";
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MissingPartTest,
    testing::Values(
        SMissing{"module", [](CStagedProgram& s) { DeleteFileW((s.Folder() + L"Filedeck.dll").c_str()); },
                 L"Filedeck.dll"},
        SMissing{"database library", [](CStagedProgram& s) { DeleteFileW((s.Folder() + L"mediavault.dll").c_str()); },
                 L"mediavault.dll"},
        SMissing{"skin", [](CStagedProgram& s) { s.WriteSettings(s.Folder() + L"NoSkinHere\\"); }, L"skin.ini"},
        SMissing{"main section",
                 [](CStagedProgram& s) {
                     // Here skin.ini exists but has no [MainDlg] section. The case before it
                     // points the settings at another folder instead, so the two reach different
                     // messages.
                     testsupport::WriteBytes(s.SkinFolder() + L"skin.ini", "[Other]\r\nBKColor=1,2,3\r\n");
                 },
                 L"[MainDlg]"},
        SMissing{"profiles", [](CStagedProgram& s) { DeleteFileW((s.Folder() + L"Profile\\Profile.xml").c_str()); },
                 L"Profile.xml"}),
    [](const testing::TestParamInfo<SMissing>& info) {
        // Googletest accepts only letters, digits and underscores in parameter names, so "main
        // section" becomes "main_section".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
