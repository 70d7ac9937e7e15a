// The box is the system's own; a hook on this thread renames its buttons before it shows.
#include "shell/dialogs/ChoiceBox.h"

#include <cwchar>

namespace {

// The texts of the box being opened on this thread, for the hook; set only during the call.
thread_local const std::vector<SChoiceButton>* t_buttons = nullptr;
thread_local HHOOK t_hook = nullptr;

bool IsMessageBoxWindow(HWND window)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) && wcscmp(name, L"#32770") == 0;
}

LRESULT CALLBACK RenameButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_buttons) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsMessageBoxWindow(box)) {
            for (const SChoiceButton& button : *t_buttons)
                if (HWND control = ::GetDlgItem(box, button.id))
                    ::SetWindowTextW(control, button.text.c_str());
            t_buttons = nullptr; // the first box only, not one the owner opens meanwhile
        }
    }
    return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

class CHookScope {
public:
    explicit CHookScope(const std::vector<SChoiceButton>& buttons)
    {
        t_buttons = &buttons;
        t_hook = ::SetWindowsHookExW(WH_CBT, &RenameButtons, nullptr, ::GetCurrentThreadId());
    }
    ~CHookScope()
    {
        if (t_hook)
            ::UnhookWindowsHookEx(t_hook);
        t_hook = nullptr;
        t_buttons = nullptr;
    }
    CHookScope(const CHookScope&) = delete;
    CHookScope& operator=(const CHookScope&) = delete;
};

} // namespace

int ShowChoiceBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                  const std::vector<SChoiceButton>& buttons)
{
    CHookScope scope(buttons);
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
}
