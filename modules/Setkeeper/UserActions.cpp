// The desktop's way of opening documents and telling the user.
#include "modules/Setkeeper/UserActions.h"

#include <windows.h>

#include <shellapi.h>

bool CDesktopUserActions::Open(const std::wstring& target)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void CDesktopUserActions::Tell(const std::wstring& caption, const std::wstring& text)
{
    MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}
