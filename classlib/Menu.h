// Menus and context menus, from resources or built in code. The owner destroys its menu.
#pragma once

#include <windows.h>

class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // A menu resource of the module (null: the program).
    BOOL LoadMenu(UINT resourceId, HINSTANCE module = nullptr);
    BOOL CreatePopupMenu();
    void DestroyMenu();

    HMENU GetSafeHmenu() const { return m_menu; }
    // Borrowed: destroyed with this menu.
    HMENU GetSubMenu(int position) const { return m_menu ? ::GetSubMenu(m_menu, position) : nullptr; }
    int GetItemCount() const { return m_menu ? ::GetMenuItemCount(m_menu) : -1; }

    BOOL AppendMenu(UINT flags, UINT_PTR id, const wchar_t* text) { return ::AppendMenuW(m_menu, flags, id, text); }
    // MF_BYCOMMAND; the earlier state, or -1 when there is no such item.
    int EnableMenuItem(UINT id, bool enable);
    int CheckMenuItem(UINT id, bool check);

    // Shows the menu (or its sub-menu) at a screen point and returns the chosen command (0: none).
    static UINT Track(HMENU menu, HWND owner, POINT screenPoint, UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON);
    UINT TrackPopupMenu(HWND owner, POINT screenPoint, int subMenu = -1) const;

private:
    HMENU m_menu = nullptr;
};
