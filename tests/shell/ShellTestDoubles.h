// Stand-ins for what the user-interface module gives its dialogs: an executive over a table of
// its own that records the commands it runs, a settings store in memory, and a view factory
// that makes plain child windows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classlib/Wnd.h"
#include "interfaces/LanguageManager.h"
#include "common/CaseFold.h"
#include "shell/framework/CommandExecutiveBase.h"
#include "shell/framework/CommandHandlers.h"
#include "shell/dialogs/ViewBlock.h"
#include "tests/support/MemorySettings.h"

namespace shelltest {

// Records what dialogs and their host window ask of their surroundings, so that a test can drive
// real windows and read public vectors and maps afterwards. Handled commands are appended to one
// list by the executive. Views are real child windows that the factory makes, files by name and
// takes out of its map again when they are destroyed through it. A view deletes itself in Destroy,
// so the pointers handed out and kept in the map are borrowed and end with that call. The records
// have no lock and belong to one thread.
struct SExecuted {
    std::wstring name;
    int kind;
    SCommandParam param;
};

// Bases are constructed in the order they are listed, so a table held in the first base exists
// before the executive base receives it; as a member of CTestExecutive it would be constructed
// after that base.
struct STableHolder {
    CCommandTable table;
};

class CTestExecutive : private STableHolder, public CAppModuleCmdExecBaseT<CTestExecutive>, public CCommandHandlers {
public:
    CTestExecutive() : CAppModuleCmdExecBaseT<CTestExecutive>(table) {}

    std::vector<SExecuted> executed;

    HRESULT OnBtnStart(const wchar_t* name, int kind, SCommandParam* param) override
    {
        return Record(name, kind, param);
    }
    HRESULT OnPowerOff(const wchar_t* name, int kind, SCommandParam* param) override
    {
        return Record(name, kind, param);
    }
    HRESULT OnBtnAddImage(const wchar_t* name, int kind, SCommandParam* param) override
    {
        return Record(name, kind, param);
    }

private:
    HRESULT Record(const wchar_t* name, int kind, SCommandParam* param)
    {
        // The parameter is copied because the caller's object may be gone when the test looks. A
        // null one is stored as a value-initialised SCommandParam, so the record does not tell the
        // two apart.
        executed.push_back({name, kind, param ? *param : SCommandParam{}});
        return S_OK;
    }
};

using testsupport::CMemorySettings;

// A plain child window that answers as a view of the given name.
class CPlainView final : public CWnd, public IMorviAppModuleView {
public:
    explicit CPlainView(std::wstring name) : m_name(std::move(name)) {}
    std::vector<UINT> hostMessages;
    std::vector<std::pair<WPARAM, LPARAM>> sizeNotices;

    LRESULT OnHostMessage(HWND, UINT message, WPARAM, LPARAM) override
    {
        hostMessages.push_back(message);
        return 0;
    }
    void OnNotify(IMorviAppModuleView*, LPARAM) override {}
    HWND GetHwnd() override { return m_hWnd; }
    HRESULT GetName(wchar_t* buffer, int size) override
    {
        if (!buffer)
            return E_POINTER;
        // A name that does not fit is cut to size - 1 characters and still ends with a zero.
        lstrcpynW(buffer, m_name.c_str(), size);
        return S_OK;
    }
    HRESULT Destroy() override
    {
        // The window goes first, while the object can still answer the messages that its
        // destruction sends. The view must come from new, and its pointer is dead after this call.
        if (m_hWnd)
            DestroyWindow();
        delete this;
        return 0;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is noted and still passed on, so recording does not change how the window
        // answers.
        if (message == WM_USER + 1007)
            sizeNotices.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::wstring m_name;
};

class CPlainViewFactory final : public IMorviAppModuleUICtrl {
public:
    std::vector<std::wstring> refused; // names that fail
    std::map<std::wstring, CPlainView*> made;
    std::vector<std::wstring> destroyed;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 0; }
    ULONG Release() override { return 0; }
    HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t*,
                       IMorviAppModuleView** view) override
    {
        // Refused names match without regard to case and give E_NOTIMPL, which a test can tell
        // from the E_FAIL of a window that was not created. Both leave *view untouched.
        for (const std::wstring& each : refused)
            if (nsWin::EqualsNoCase(each, name))
                return E_NOTIMPL;
        auto* plain = new CPlainView(name);
        if (!plain->CreateEx(0, L"", name, WS_CHILD | WS_VISIBLE, *rect, parent, 0)) {
            delete plain;
            return E_FAIL;
        }
        // The keys are case-sensitive, and a second view of the same name takes over the entry of
        // the first.
        made[name] = plain;
        *view = plain;
        return S_OK;
    }
    HRESULT DestroyView(IMorviAppModuleView* view) override
    {
        // The name has to be read before Destroy, which deletes the view.
        wchar_t name[128] = {};
        view->GetName(name, 128);
        destroyed.push_back(name);
        made.erase(name);
        return view->Destroy();
    }
    HRESULT Reserved(INT_PTR, INT_PTR) override { return S_OK; }
    HRESULT AddListener(IMorviAppModuleView*) override { return S_OK; }
    HRESULT RemoveListener(IMorviAppModuleView*) override { return S_OK; }
};

inline RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates, and the RECT is converted as two points. With
    // the parent's client area at 100,80 on the screen, a child at 110,130 comes out at 10,50.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A language whose words a function gives: the text and its section in, the shown text out.
class CWordsLanguage final : public ILanguageManager {
public:
    std::function<std::wstring(const std::wstring& text, const std::wstring& section)> words;
    HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
    HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity) override
    {
        // Without a function the text stays as it is. The result is cut to the caller's capacity,
        // and a null section reaches the function as an empty string.
        if (words)
            lstrcpynW(text, words(text, section ? section : L"").c_str(), capacity);
        return S_OK;
    }
    HRESULT SetLanguage(LCID) override { return S_OK; }
    HRESULT GetLanguageFile(wchar_t*, LCID, int) override { return E_NOTIMPL; }
    HRESULT GetLanguages(LCID*, int*) override { return E_NOTIMPL; }
    HRESULT GetCurrentLanguage(LCID*, int) override { return E_NOTIMPL; }
};

} // namespace shelltest
