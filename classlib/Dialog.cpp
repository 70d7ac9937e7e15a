// Dialog creation, the modal loop and the standard OK and Cancel commands.
#include "classlib/Dialog.h"

#include "classlib/App.h"

#include <commctrl.h>

namespace {

// Our subclass procedure answers every message before the dialog manager sees it; the dialog
// procedure only has to exist.
INT_PTR CALLBACK DialogProcStub(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Hides a shown window the dialog owns, a tooltip for good: hiding a window leaves the popups it
// owns on the screen, and a tooltip's pending timer would show it over what comes next.
BOOL CALLBACK HideOwnedPopup(HWND window, LPARAM owner)
{
    if (::GetWindow(window, GW_OWNER) != reinterpret_cast<HWND>(owner))
        return TRUE;
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    if (::lstrcmpiW(name, TOOLTIPS_CLASSW) == 0)
        ::SendMessageW(window, TTM_ACTIVATE, FALSE, 0);
    if (::IsWindowVisible(window))
        ::ShowWindow(window, SW_HIDE);
    return TRUE;
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent ? parent->m_hWnd : nullptr)
{
}

CDialog::CDialog(const DLGTEMPLATE* dialogTemplate, size_t size, CWnd* parent)
    : m_parent(parent ? parent->m_hWnd : nullptr)
{
    if (dialogTemplate && size)
        m_templateBytes.assign(reinterpret_cast<const BYTE*>(dialogTemplate),
                               reinterpret_cast<const BYTE*>(dialogTemplate) + size);
}

const DLGTEMPLATE* CDialog::FindTemplate() const
{
    if (!m_templateBytes.empty())
        return reinterpret_cast<const DLGTEMPLATE*>(m_templateBytes.data());
    if (!m_templateId)
        return nullptr;
    HINSTANCE instance = m_resources ? m_resources : GetLibraryInstance();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(m_templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}

BOOL CDialog::CreateFrom(const DLGTEMPLATE* dialogTemplate, HWND parent)
{
    if (!dialogTemplate)
        return FALSE;
    HINSTANCE instance = m_resources ? m_resources : GetLibraryInstance();
    return CreateAttached([&] {
               return CreateDialogIndirectParamW(instance, dialogTemplate, parent, DialogProcStub, 0);
           }) != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_parent = parent ? parent->m_hWnd : nullptr;
    return CreateFrom(FindTemplate(), m_parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, CWnd* parent)
{
    m_parent = parent ? parent->m_hWnd : nullptr;
    return CreateFrom(dialogTemplate, m_parent);
}

INT_PTR CDialog::DoModal()
{
    HWND owner = m_parent ? m_parent : CWinApp::GetMainWindow();
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    m_modal = true;
    m_endModal = false;
    m_result = IDCANCEL;
    if (!CreateFrom(FindTemplate(), owner)) {
        m_modal = false;
        return IDCANCEL;
    }
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    if (!m_endModal && m_hWnd) {
        if (!::IsWindowVisible(m_hWnd))
            ::ShowWindow(m_hWnd, SW_SHOW);
        int quitCode = 0;
        if (RunMessageLoop([this] { return m_endModal || !m_hWnd; }, &quitCode, true))
            m_result = IDCANCEL;
    }
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        if (owner && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(owner);
        ::ShowWindow(m_hWnd, SW_HIDE);
        if (m_keptHidden)
            ::EnumThreadWindows(::GetCurrentThreadId(), &HideOwnedPopup, reinterpret_cast<LPARAM>(m_hWnd));
        else
            DestroyWindow();
    }
    m_modal = false;
    return m_result;
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    if (m_modal) {
        m_endModal = true;
        if (m_hWnd)
            PostMessage(WM_NULL); // wakes the modal loop when the call came from outside a message
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}
void CDialog::OnOK()
{
    EndDialog(IDOK);
}
void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Keyboard navigation (Tab, Enter, Escape) for the dialog's own windows.
    if (!m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_INITDIALOG) {
        result = OnInitDialog();
        return true;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED || (code == 1 && lParam == 0)) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}
