// The box is the system's own; a hook on this thread places it and renames its buttons before it
// shows (the system centres a box on the screen, not over the window it belongs to).
#include "common/ChoiceBox.h"

#include <algorithm>
#include <cwchar>

#include "common/DialogPlacement.h"

namespace {

// The box being opened on this thread, for the hook; set only during the call.
struct SOpening {
    const std::vector<SChoiceButton>* buttons = nullptr;
    bool placed = false;
};
thread_local SOpening* t_opening = nullptr;
thread_local HHOOK t_hook = nullptr;

bool IsMessageBoxWindow(HWND window)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(window, name, 16) && wcscmp(name, L"#32770") == 0;
}

LRESULT CALLBACK PlaceAndRename(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_opening && !t_opening->placed) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsMessageBoxWindow(box)) {
            for (const SChoiceButton& button : *t_opening->buttons)
                if (HWND control = ::GetDlgItem(box, button.id))
                    ::SetWindowTextW(control, button.text.c_str());
            nsDialogs::CentreOverOwner(box);
            t_opening->placed = true; // the first box only, not one the owner opens meanwhile
        }
    }
    return ::CallNextHookEx(t_hook, code, wParam, lParam);
}

class CHookScope {
public:
    explicit CHookScope(SOpening& opening) : m_previous(t_opening), m_previousHook(t_hook)
    {
        t_opening = &opening;
        t_hook = ::SetWindowsHookExW(WH_CBT, &PlaceAndRename, nullptr, ::GetCurrentThreadId());
        m_hook = t_hook;
    }
    ~CHookScope()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
        t_hook = m_previousHook;
        t_opening = m_previous;
    }
    CHookScope(const CHookScope&) = delete;
    CHookScope& operator=(const CHookScope&) = delete;

private:
    SOpening* m_previous;
    HHOOK m_previousHook;
    HHOOK m_hook = nullptr;
};

thread_local std::vector<HWND>* t_placed = nullptr;

LRESULT CALLBACK CentreNewBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && t_placed) {
        HWND box = reinterpret_cast<HWND>(wParam);
        if (IsMessageBoxWindow(box) && ::GetWindow(box, GW_OWNER) &&
            std::find(t_placed->begin(), t_placed->end(), box) == t_placed->end()) {
            t_placed->erase(std::remove_if(t_placed->begin(), t_placed->end(), [](HWND w) { return !::IsWindow(w); }),
                            t_placed->end());
            t_placed->push_back(box);
            nsDialogs::CentreOverOwner(box);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

thread_local std::vector<HWND> t_placedBoxes;
thread_local int t_centringScopes = 0;

} // namespace

CCentredBoxes::CCentredBoxes()
{
    if (t_centringScopes++ == 0) {
        t_placedBoxes.clear();
        t_placed = &t_placedBoxes;
    }
    m_hook = ::SetWindowsHookExW(WH_CBT, &CentreNewBoxes, nullptr, ::GetCurrentThreadId());
}

CCentredBoxes::~CCentredBoxes()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    if (--t_centringScopes == 0)
        t_placed = nullptr;
}

int ShowChoiceBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                  const std::vector<SChoiceButton>& buttons)
{
    // A box belongs to a top-level window: a child as owner would leave it ownerless.
    const HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    SOpening opening{&buttons};
    CHookScope scope(opening);
    return ::MessageBoxW(top, text.c_str(), caption.c_str(), type);
}
