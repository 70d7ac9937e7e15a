// Dialogs from resource or in-memory templates, modeless or modal. A modal dialog runs the class
// library's own loop, so PreTranslateMessage keeps working while it is open.
#pragma once

#include "classlib/Wnd.h"

#include <vector>

class CDialog : public CWnd {
public:
    CDialog() = default;
    // A dialog whose template is a resource of the module that holds the class library.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A dialog from an in-memory template; the bytes are copied.
    CDialog(const DLGTEMPLATE* dialogTemplate, size_t size, CWnd* parent = nullptr);

    // Modeless creation.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent = nullptr);
    // Modal run of the template given at construction: returns the EndDialog result, 2 (IDCANCEL)
    // when the dialog cannot be made or the thread is asked to quit.
    virtual INT_PTR DoModal();
    // Ends a modal run with the result; a modeless dialog is hidden and keeps the result.
    void EndDialog(int result);
    int GetResult() const { return m_result; }
    bool IsModal() const { return m_modal; }
    // Modal runs end with the window hidden, not destroyed: the caller destroys it later, when
    // its destruction holds no one up. The popups it owns are hidden with it, its tooltips for good.
    void SetKeptHiddenAfterModal(bool kept) { m_keptHidden = kept; }

    // The module whose resources hold the templates (default: the module of the library).
    void SetResourceInstance(HINSTANCE instance) { m_resources = instance; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    const DLGTEMPLATE* FindTemplate() const;
    BOOL CreateFrom(const DLGTEMPLATE* dialogTemplate, HWND parent);

    UINT m_templateId = 0;
    std::vector<BYTE> m_templateBytes;
    HWND m_parent = nullptr;
    HINSTANCE m_resources = nullptr;
    bool m_modal = false;
    bool m_endModal = false;
    bool m_keptHidden = false;
    int m_result = IDCANCEL;
};
