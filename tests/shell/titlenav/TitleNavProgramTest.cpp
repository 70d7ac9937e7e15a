// The real program in the default skin: the title dialog of every start comes over the main
// window, and closing it ends the program.
#include <gtest/gtest.h>

#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"

namespace {

// The program's visible top-level dialog with a list of its own: the title dialog.
HWND WaitForTitleDialog(const programtest::CProgramRun& run)
{
    for (int wait = 0; wait < 300; ++wait) {
        for (HWND window : run.TopLevelWindows())
            if (IsWindowVisible(window) && FindWindowExW(window, nullptr, L"ListBox", nullptr))
                return window;
        Sleep(100);
    }
    return nullptr;
}

HWND VisibleMainWindow(const programtest::CProgramRun& run)
{
    for (HWND window : run.TopLevelWindows()) {
        RECT rect{};
        GetWindowRect(window, &rect);
        if (IsWindowVisible(window) && rect.right - rect.left >= 1000)
            return window;
    }
    return nullptr;
}

} // namespace

TEST(TitleNavProgram, ClosingTheTitleDialogEndsTheProgram)
{
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND dialog = WaitForTitleDialog(run);
    ASSERT_TRUE(dialog) << "the title dialog at start-up";
    const HWND main = VisibleMainWindow(run);
    ASSERT_TRUE(main) << "the main window under it";
    EXPECT_FALSE(IsWindowEnabled(main)); // the dialog is modal over it
    EXPECT_GT(SendMessageW(FindWindowExW(dialog, nullptr, L"ListBox", nullptr), LB_GETCOUNT, 0, 0), 0)
        << "the shipped titles are offered";

    RECT rect{};
    GetWindowRect(dialog, &rect);
    programtest::ClickAt(POINT{rect.left + 750, rect.top + 24}); // "BtnNavDlgClose" of the default skin
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);
}
