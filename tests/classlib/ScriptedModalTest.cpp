// The shared scripted modal run: a script that answers the window leaves the loop to end by
// itself; one that misses it has the loop ended for it, and the quit that did so is not left to
// end the next loop.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/support/ScriptedModal.h"
#include "tests/support/Waits.h"

namespace {

int ShowBox()
{
    return MessageBoxW(nullptr, L"Scripted", L"Scripted box", MB_OK);
}

TEST(ScriptedModal, AnAnsweredBoxEndsByItself)
{
    bool leftOpen = true;
    const int answer = testsupport::RunScriptedModal<int>(
        ShowBox,
        [] {
            HWND box = nullptr;
            testsupport::WaitUntil([&] { return (box = FindWindowW(L"#32770", L"Scripted box")) != nullptr; });
            if (box)
                PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        leftOpen);
    EXPECT_EQ(IDOK, answer);
    EXPECT_FALSE(leftOpen);
}

TEST(ScriptedModal, ABoxTheScriptMissedIsEndedAndTheQuitIsTakenBack)
{
    bool leftOpen = false;
    testsupport::RunScriptedModal<int>(
        ShowBox, [] {}, leftOpen, 500);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(nullptr, FindWindowW(L"#32770", L"Scripted box"));
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit would end the next loop";
}

} // namespace
