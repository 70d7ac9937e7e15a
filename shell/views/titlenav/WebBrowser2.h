// The WebBrowser control hosted in a window of ours: a small OLE container (client site, in-place
// site and frame) that reports the browser's BeforeNavigate2, DocumentComplete and NavigateError
// events to callbacks.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ole2.h>

#include <functional>
#include <string>

class CWebBrowser2 {
public:
    std::function<void(const std::wstring& url, bool& cancel)> onBeforeNavigate;
    std::function<void(const std::wstring& url)> onDocumentComplete;
    std::function<void(const std::wstring& url)> onNavigateError;

    CWebBrowser2();
    ~CWebBrowser2();
    CWebBrowser2(const CWebBrowser2&) = delete;
    CWebBrowser2& operator=(const CWebBrowser2&) = delete;

    // Creates the control in the window (OLE must be initialised on this thread). False when the
    // control cannot be made.
    bool Create(HWND parent, const RECT& rect);
    void Destroy();
    bool IsCreated() const { return m_browser != nullptr; }

    HRESULT Navigate(const std::wstring& url);
    void Move(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    // The document's IDispatch, or null (released by the caller).
    IDispatch* GetDocument();
    IWebBrowser2* GetBrowser() const { return m_browser; }

private:
    class CSite;
    CSite* m_site = nullptr;
    HWND m_parent = nullptr;
    RECT m_rect{};
    IOleObject* m_object = nullptr;
    IWebBrowser2* m_browser = nullptr;
    IConnectionPoint* m_events = nullptr;
    DWORD m_cookie = 0;
};
