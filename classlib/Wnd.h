// The window object: one window procedure for every window the class library knows, which finds
// the C++ object of the window and hands each message to typed virtual handlers.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>

class CDC;

// Sent by a parent to a child window to offer it a notification the child raised itself
// (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL). Found by window,
// never by control id: skin controls all have id 0. lParam points to an SReflectedMessage.
UINT GetReflectMessageId();

struct SReflectedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    bool handled;
};

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to a window, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // The attached object, or a temporary wrapper that lives until the outermost message loop
    // takes its next message (never store it). Null for a null handle.
    static CWnd* FromHandle(HWND window);
    static void DeleteTempMap();
    bool IsTemporary() const { return m_temporary; }

    // Creation: the object is attached before the window sees WM_NCCREATE. An empty class name
    // uses the library's own window class.
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect,
                  HWND parent, UINT id, void* param = nullptr);
    BOOL Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL DestroyWindow();

    // Subclassing of an existing window: the old procedure becomes the default handling.
    BOOL SubclassWindow(HWND window);
    HWND UnsubclassWindow();
    // Attach without subclassing (no messages are routed to the object).
    BOOL Attach(HWND window);
    HWND Detach();

    // Deletes the object after WM_NCDESTROY, once every handler on the stack has returned.
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    // Offered every message before translation, the target window first, then its ancestors.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Walks from msg->hwnd up through the parents; true when one of them took the message.
    static bool WalkPreTranslateTree(MSG* msg);

    // Default handling of the message being dispatched (the old or the default procedure).
    LRESULT Default();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    // Thin helpers over the system calls.
    CWnd* GetParent() const;
    void SetWindowText(const std::wstring& text) { ::SetWindowTextW(m_hWnd, text.c_str()); }
    std::wstring GetWindowText() const;
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // Accepts dropped files: WM_DROPFILES for shell drops and for OLE drops of file lists alike.
    void DragAcceptFiles(BOOL accept = TRUE);

protected:
    // Dispatch: WindowProc hands the message to OnWndMsg, which calls the typed handlers below;
    // what they leave goes to Default(). Override WindowProc to see every message first.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A notification this window raised, handed back by its parent. True when handled.
    virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Called just before the window is subclassed (at creation and by SubclassWindow).
    virtual void PreSubclassWindow() {}
    // Called after the final message; the base deletes the object when auto-delete is set.
    virtual void PostNcDestroy();

    virtual int OnCreate(CREATESTRUCTW* create);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnClose();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnLButtonDblClk(UINT flags, POINT point);
    virtual void OnRButtonDown(UINT flags, POINT point);
    virtual void OnRButtonUp(UINT flags, POINT point);
    virtual BOOL OnMouseWheel(UINT flags, short delta, POINT screenPoint);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnChar(UINT character, UINT repeat, UINT flags);
    virtual BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
    virtual void OnSetFocus(HWND previous);
    virtual void OnKillFocus(HWND next);
    virtual void OnCaptureChanged(HWND newCapture);
    virtual void OnEnable(BOOL enable);
    virtual LRESULT OnNcHitTest(POINT screenPoint);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnDropFiles(HDROP drop);
    virtual void OnHScroll(UINT code, UINT position, HWND scrollBar);
    virtual void OnVScroll(UINT code, UINT position, HWND scrollBar);
    virtual void OnShowWindow(BOOL show, UINT status);

    const MSG& GetCurrentMessage() const { return m_currentMsg; }
    // Runs a call that creates one window (CreateWindowEx, CreateDialogIndirectParam) with this
    // object attached to that window before it receives its first message.
    HWND CreateAttached(const std::function<HWND()>& create);

private:
    friend struct CWndInternals;
    static LRESULT CALLBACK StandardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void AttachSubclassed(HWND window);
    void FinalRelease();

    // One record per dispatch on the stack; the destructor marks them, so that a handler whose
    // object was deleted under it returns without touching the object again.
    struct SDispatchFrame {
        SDispatchFrame* outer;
        bool alive;
    };
    SDispatchFrame* m_frames = nullptr;

    WNDPROC m_superProc = nullptr;
    MSG m_currentMsg{};
    int m_dispatchDepth = 0;
    bool m_finalMessageSeen = false;
    bool m_autoDelete = false;
    bool m_destructing = false;
    bool m_temporary = false;
    bool m_subclassed = false;
    bool m_inCreate = false;
    bool m_created = false;
    class CFileDropBridge* m_fileDropBridge = nullptr;
};

// The class library's own window class (registered on first use); the name is returned.
const wchar_t* GetDefaultWindowClass();
// A window class with the given class style, cursor and background, registered once per set.
std::wstring RegisterWindowClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr);
// The module that holds the class library's code (the program or a module DLL).
HINSTANCE GetLibraryInstance();
