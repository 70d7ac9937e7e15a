// Embedded views and the view factory that modules offer to the skinned dialogs.
#pragma once

#include <windows.h>

inline constexpr GUID IID_IMorviAppModuleUICtrl = {
    0x525F9D75, 0x0264, 0x46B1, {0xB9, 0x30, 0x73, 0xD3, 0x29, 0xDA, 0x85, 0x16}};

// The OnNotify argument that tells a view its dialog was skinned again (after a language switch too).
inline constexpr UINT WM_RESKIN_NOTICE = WM_APP + 2002;

// A window that a dialog hosts because its skin names it.
struct IMorviAppModuleView {
    virtual LRESULT OnHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // argument: a comma list of command names (a wchar_t pointer, null = everything) or WM_RESKIN_NOTICE.
    virtual void OnNotify(IMorviAppModuleView* sender, LPARAM argument) = 0;
    virtual HWND GetHwnd() = 0;
    // E_POINTER for a null buffer; otherwise at most size - 1 characters and a terminator.
    virtual HRESULT GetName(wchar_t* buffer, int size) = 0;
    // Destroys the window and deletes the object.
    virtual HRESULT Destroy() = 0;

protected:
    ~IMorviAppModuleView() = default;
};

// The view factory of a module.
struct IMorviAppModuleUICtrl {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                               IMorviAppModuleView** view) = 0;
    virtual HRESULT DestroyView(IMorviAppModuleView* view) = 0;
    virtual HRESULT Reserved(INT_PTR a, INT_PTR b) = 0; // does nothing
    virtual HRESULT AddListener(IMorviAppModuleView* view) = 0;
    virtual HRESULT RemoveListener(IMorviAppModuleView* view) = 0;

protected:
    ~IMorviAppModuleUICtrl() = default;
};
