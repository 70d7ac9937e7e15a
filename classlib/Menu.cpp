// Menus.
#include "classlib/Menu.h"

BOOL CMenu::LoadMenu(UINT resourceId, HINSTANCE module)
{
    DestroyMenu();
    m_menu = ::LoadMenuW(module ? module : ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    return m_menu != nullptr;
}

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_menu = ::CreatePopupMenu();
    return m_menu != nullptr;
}

void CMenu::DestroyMenu()
{
    if (m_menu)
        ::DestroyMenu(m_menu);
    m_menu = nullptr;
}

int CMenu::EnableMenuItem(UINT id, bool enable)
{
    const DWORD result = ::EnableMenuItem(m_menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    return result == static_cast<DWORD>(-1) ? -1 : static_cast<int>(result);
}

int CMenu::CheckMenuItem(UINT id, bool check)
{
    const DWORD result = ::CheckMenuItem(m_menu, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    return result == static_cast<DWORD>(-1) ? -1 : static_cast<int>(result);
}

UINT CMenu::Track(HMENU menu, HWND owner, POINT screenPoint, UINT flags)
{
    if (!menu)
        return 0;
    // The owner must be in front, or the menu does not close when the user clicks elsewhere.
    if (owner)
        ::SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, flags | TPM_RETURNCMD | TPM_NONOTIFY, screenPoint.x, screenPoint.y, 0, owner, nullptr));
    if (owner)
        ::PostMessageW(owner, WM_NULL, 0, 0);
    return chosen;
}

UINT CMenu::TrackPopupMenu(HWND owner, POINT screenPoint, int subMenu) const
{
    return Track(subMenu < 0 ? m_menu : GetSubMenu(subMenu), owner, screenPoint);
}
