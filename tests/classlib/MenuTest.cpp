// Menus from resources: items, their states, and a context menu that returns the chosen command.
#include <gtest/gtest.h>

#include <thread>

#include "classlib/Menu.h"
#include "classlib/Wnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/Waits.h"
#include "tests/support/ScriptedModal.h"

namespace {

TEST(MenuTest, LoadsAResourceMenuAndChangesItemStates)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(201, GetModuleHandleW(nullptr)));
    EXPECT_EQ(1, menu.GetItemCount());
    const HMENU import = menu.GetSubMenu(0);
    ASSERT_TRUE(import);
    EXPECT_EQ(4, GetMenuItemCount(import));
    EXPECT_EQ(static_cast<int>(MF_ENABLED), menu.EnableMenuItem(3003, false));
    EXPECT_TRUE(GetMenuState(import, 3003, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(static_cast<int>(MF_UNCHECKED), menu.CheckMenuItem(3001, true));
    EXPECT_TRUE(GetMenuState(import, 3001, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(-1, menu.EnableMenuItem(4999, true)) << "no such item";
    EXPECT_FALSE(menu.LoadMenu(999, GetModuleHandleW(nullptr)));
    EXPECT_EQ(nullptr, menu.GetSafeHmenu());
}

TEST(MenuTest, AContextMenuReturnsTheCommandTheUserPicks)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"", L"owner", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(201, GetModuleHandleW(nullptr)));
    menu.EnableMenuItem(3001, false); // greyed items are skipped by the keyboard
    testsupport::CScriptedUser user([] {
        // The user's keys, given to the menu window while it shows.
        HWND shown = nullptr;
        testsupport::WaitUntil([&] { return (shown = FindWindowW(L"#32768", nullptr)) != nullptr; });
        if (!shown)
            return;
        Sleep(100);
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(shown, WM_KEYDOWN, VK_RETURN, 0);
    });
    const UINT chosen = menu.TrackPopupMenu(owner.m_hWnd, POINT{150, 150}, 0);
    EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
    EXPECT_EQ(3002u, chosen);
    owner.DestroyWindow();
}

} // namespace
