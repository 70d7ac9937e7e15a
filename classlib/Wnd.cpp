// Window objects: attaching at creation, subclassing, the shared window procedure, temporary
// wrappers and the walk of PreTranslateMessage up the window tree.
#include "classlib/Wnd.h"

#include "classlib/App.h"
#include "classlib/FileDropBridge.h"

#include <cstdio>
#include <map>
#include <memory>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Property names carry the module address: each module that links the library keeps its own
// objects, and a window is dispatched by the code of the module that subclassed it.
const wchar_t* ObjectProperty()
{
    static wchar_t name[48];
    if (!name[0])
        swprintf(name, 48, L"Vostrel.Wnd.%p", static_cast<void*>(&__ImageBase));
    return name;
}

const wchar_t* SuperProcProperty()
{
    static wchar_t name[48];
    if (!name[0])
        swprintf(name, 48, L"Vostrel.Super.%p", static_cast<void*>(&__ImageBase));
    return name;
}

thread_local CWnd* t_pendingCreate = nullptr;
thread_local std::map<HWND, std::unique_ptr<CWnd>>* t_tempMap = nullptr;

} // namespace

struct CWndInternals {
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && t_pendingCreate) {
            CWnd* wnd = t_pendingCreate;
            t_pendingCreate = nullptr;
            wnd->AttachSubclassed(reinterpret_cast<HWND>(wParam));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

HINSTANCE GetLibraryInstance()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

UINT GetReflectMessageId()
{
    static const UINT id = RegisterWindowMessageW(L"Vostrel.ReflectedNotification");
    return id;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    m_destructing = true;
    if (m_hWnd && !m_temporary) {
        // A window we only subclassed is handed back; a window we created dies with us.
        if (!m_created && m_subclassed && ::IsWindow(m_hWnd))
            UnsubclassWindow();
        if (m_hWnd && ::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    DestroyFileDropBridge(m_fileDropBridge);
    for (SDispatchFrame* frame = m_frames; frame; frame = frame->outer)
        frame->alive = false;
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    return window ? static_cast<CWnd*>(GetPropW(window, ObjectProperty())) : nullptr;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    if (CWnd* permanent = FromHandlePermanent(window))
        return permanent;
    if (!t_tempMap)
        t_tempMap = new std::map<HWND, std::unique_ptr<CWnd>>();
    auto& slot = (*t_tempMap)[window];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = window;
        slot->m_temporary = true;
    }
    return slot.get();
}

void CWnd::DeleteTempMap()
{
    if (!t_tempMap)
        return;
    for (auto& entry : *t_tempMap)
        entry.second->m_hWnd = nullptr;
    delete t_tempMap;
    t_tempMap = nullptr;
}

void CWnd::AttachSubclassed(HWND window)
{
    m_hWnd = window;
    SetPropW(window, ObjectProperty(), this);
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (old != StandardWindowProc) {
        m_superProc = old;
        SetPropW(window, SuperProcProperty(), reinterpret_cast<HANDLE>(old));
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandardWindowProc));
    } else {
        m_superProc = reinterpret_cast<WNDPROC>(GetPropW(window, SuperProcProperty()));
    }
    m_subclassed = true;
}

HWND CWnd::CreateAttached(const std::function<HWND()>& create)
{
    if (m_hWnd)
        return nullptr;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CWndInternals::CbtHook, nullptr, GetCurrentThreadId());
    if (!hook)
        return nullptr;
    CWnd* const outerPending = t_pendingCreate;
    t_pendingCreate = this;
    m_inCreate = true;
    HWND window = create();
    m_inCreate = false;
    if (t_pendingCreate == this)
        t_pendingCreate = outerPending;
    UnhookWindowsHookEx(hook);
    if (!window || !m_hWnd) {
        // A failed creation never deletes the object: the caller still owns it.
        m_finalMessageSeen = false;
        if (m_hWnd && !::IsWindow(m_hWnd))
            m_hWnd = nullptr;
        return nullptr;
    }
    m_created = true;
    return window;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                    HWND parent, UINT id, void* param)
{
    if (!className || !*className)
        className = GetDefaultWindowClass();
    return CreateAttached([&] {
               return CreateWindowExW(exStyle, className, title ? title : L"", style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, parent,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), GetLibraryInstance(), param);
           }) != nullptr;
}

BOOL CWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, title, style, rect, parent ? parent->m_hWnd : nullptr, id);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || !window || !::IsWindow(window) || FromHandlePermanent(window))
        return FALSE;
    AttachSubclassed(window);
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND window = m_hWnd;
    if (!window)
        return nullptr;
    // Put the old procedure back only when nobody has subclassed over us since; otherwise our
    // procedure stays in the chain and forwards through the stored old procedure.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == StandardWindowProc && m_superProc) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        RemovePropW(window, SuperProcProperty());
    }
    RemovePropW(window, ObjectProperty());
    m_hWnd = nullptr;
    m_superProc = nullptr;
    m_subclassed = false;
    return window;
}

BOOL CWnd::Attach(HWND window)
{
    if (m_hWnd || !window || FromHandlePermanent(window))
        return FALSE;
    m_hWnd = window;
    SetPropW(window, ObjectProperty(), this);
    return TRUE;
}

HWND CWnd::Detach()
{
    if (m_subclassed)
        return UnsubclassWindow();
    HWND window = m_hWnd;
    if (window)
        RemovePropW(window, ObjectProperty());
    m_hWnd = nullptr;
    return window;
}

void CWnd::FinalRelease()
{
    HWND window = m_hWnd;
    DestroyFileDropBridge(m_fileDropBridge);
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == StandardWindowProc && m_superProc)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    RemovePropW(window, ObjectProperty());
    RemovePropW(window, SuperProcProperty());
    m_hWnd = nullptr;
    m_superProc = nullptr;
    m_subclassed = false;
    m_created = false;
    m_finalMessageSeen = true;
    CWinApp::OnWindowDestroyed(this);
}

void CWnd::PostNcDestroy()
{
    if (m_autoDelete && !m_destructing)
        delete this;
}

LRESULT CALLBACK CWnd::StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandlePermanent(window);
    if (!wnd || wnd->m_hWnd != window) {
        auto super = reinterpret_cast<WNDPROC>(GetPropW(window, SuperProcProperty()));
        if (message == WM_NCDESTROY)
            RemovePropW(window, SuperProcProperty());
        return super ? CallWindowProcW(super, window, message, wParam, lParam)
                     : ::DefWindowProcW(window, message, wParam, lParam);
    }
    return wnd->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    SDispatchFrame frame{m_frames, true};
    m_frames = &frame;
    const MSG saved = m_currentMsg;
    m_currentMsg = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    ++m_dispatchDepth;
    LRESULT result = 0;
    try {
        if (message == GetReflectMessageId() && lParam) {
            auto* reflected = reinterpret_cast<SReflectedMessage*>(lParam);
            reflected->handled =
                OnChildNotify(reflected->message, reflected->wParam, reflected->lParam, reflected->result);
            result = reflected->handled ? 1 : 0;
        } else {
            result = WindowProc(message, wParam, lParam);
        }
    } catch (...) {
        // No exception may cross into the system's message code.
        OutputDebugStringW(L"Vostrel: an exception was stopped at a window procedure\n");
        result = 0;
    }
    if (!frame.alive)
        return result; // the object was deleted by one of its handlers
    if (message == WM_DESTROY)
        DestroyFileDropBridge(m_fileDropBridge);
    if (message == WM_NCDESTROY && m_hWnd)
        FinalRelease();
    --m_dispatchDepth;
    m_currentMsg = saved;
    m_frames = frame.outer;
    if (m_dispatchDepth == 0 && m_finalMessageSeen && !m_inCreate && !m_destructing) {
        m_finalMessageSeen = false;
        PostNcDestroy(); // may delete the object
    }
    return result;
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_superProc)
        return CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

bool CWnd::WalkPreTranslateTree(MSG* msg)
{
    for (HWND window = msg->hwnd; window;) {
        if (CWnd* wnd = FromHandlePermanent(window)) {
            if (wnd->PreTranslateMessage(msg))
                return true;
        }
        if (!::IsWindow(window))
            break;
        window = ::GetParent(window);
    }
    return false;
}

bool CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND child = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORDLG:
    case WM_HSCROLL:
    case WM_VSCROLL:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        child = lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        child = item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
        break;
    }
    default:
        return false;
    }
    if (!child || child == m_hWnd || !::IsWindow(child) ||
        GetWindowThreadProcessId(child, nullptr) != GetCurrentThreadId())
        return false;
    SReflectedMessage reflected{message, wParam, lParam, 0, false};
    ::SendMessageW(child, GetReflectMessageId(), 0, reinterpret_cast<LPARAM>(&reflected));
    if (!reflected.handled)
        return false;
    result = reflected.result;
    return true;
}

bool CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

std::wstring CWnd::GetWindowText() const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(m_hWnd, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

RECT CWnd::GetClientRect() const
{
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT CWnd::GetWindowRect() const
{
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

BOOL CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    return ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    if (!m_hWnd)
        return;
    ::DragAcceptFiles(m_hWnd, accept);
    if (accept && !m_fileDropBridge)
        m_fileDropBridge = CreateFileDropBridge(m_hWnd);
    else if (!accept)
        DestroyFileDropBridge(m_fileDropBridge);
}
