// The desktop's way of opening documents and telling the user.
#include "modules/Setkeeper/UserActions.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

#include "common/ChoiceBox.h"

namespace {

bool IsTextFile(const std::wstring& target)
{
    return target.size() > 4 && _wcsicmp(target.c_str() + target.size() - 4, L".txt") == 0;
}

} // namespace

bool CDesktopUserActions::Open(const std::wstring& target)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32)
        return true;
    // A text file without a program for its kind (as in a fresh Wine prefix): every system has Notepad.
    if (!IsTextFile(target))
        return false;
    const std::wstring quoted = L"\"" + target + L"\"";
    const HINSTANCE notepad = ShellExecuteW(nullptr, L"open", L"notepad.exe", quoted.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(notepad) > 32;
}

void CDesktopUserActions::Tell(const std::wstring& caption, const std::wstring& text)
{
    ShowChoiceBox(GetActiveWindow(), text, caption, MB_OK | MB_ICONINFORMATION);
}
