// The browser page's pages: recorded from its views, switched by its three tab buttons, and
// grown with the page.
#include "shell/views/browse/BrowseFileWnd.h"

#include <algorithm>

#include "common/CaseFold.h"
#include "common/Gdi.h"
#include "skin/SkinButton.h"

namespace {

constexpr const wchar_t* kPageNames[CBrowseFileWnd::kPageCount] = {L"TitleView", L"ListWnd", L"EffectView"};
// The tab that shows each page.
constexpr const wchar_t* kTabNames[CBrowseFileWnd::kPageCount] = {L"BtnTitleView", L"BtnMediaView", L"BtnEffectView"};

} // namespace

BOOL CBrowseFileWnd::OnInitDialog()
{
    const BOOL result = CSkinDialogChild::OnInitDialog();
    m_reference = GetWindowRect();
    for (IMorviAppModuleView* view : GetAppViews()) {
        HWND window = view ? view->GetHwnd() : nullptr;
        if (!window || !::IsWindow(window))
            continue;
        wchar_t name[128] = {};
        view->GetName(name, 128);
        for (int page = 0; page < kPageCount; ++page) {
            if (!nsWin::EqualsNoCase(name, kPageNames[page]))
                continue;
            RECT rect{};
            ::GetWindowRect(window, &rect);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
            m_pages[page].Fill(window, rect, -1);
        }
    }
    m_current = kMediaPage;
    if (ICommandExecutive* executive = Executive()) {
        executive->SetValue(L"BtnMediaView", 1, FALSE);
        // Without a refresh the media tab would not show as the chosen one until the first switch.
        UpdateUI(L"BtnMediaView");
    }
    return result;
}

BOOL CBrowseFileWnd::ProcessCommand(const std::wstring& name)
{
    for (int page = 0; page < kPageCount; ++page) {
        if (nsWin::EqualsNoCase(name, kTabNames[page])) {
            ShowPage(page);
            return TRUE;
        }
    }
    return FALSE;
}

void CBrowseFileWnd::ShowPage(int page)
{
    if (HWND current = m_pages[m_current].Window())
        ::ShowWindow(current, SW_HIDE);
    if (HWND shown = m_pages[page].Window())
        ::ShowWindow(shown, SW_SHOW);
    m_current = page;
    // Importing serves the media page only. The face's edge past the button is painted again
    // too: hiding the button repaints only what the button covered.
    if (nsSkin::CSkinButton* import = FindButton(L"BtnImportFile")) {
        import->ShowWindow(page == kMediaPage ? SW_SHOW : SW_HIDE);
        const RECT face = ImportFaceRect(import->m_hWnd);
        ::InvalidateRect(m_hWnd, &face, TRUE);
    }
    if (ICommandExecutive* executive = Executive()) {
        executive->SetValue(L"BtnMediaView", page == kMediaPage ? 1 : 0, FALSE);
        executive->SetValue(L"BtnTitleView", page == kTitlePage ? 1 : 0, FALSE);
        executive->SetValue(L"BtnEffectView", page == kEffectPage ? 1 : 0, FALSE);
    }
    UpdateUI(L"BtnMediaView,BtnTitleView,BtnEffectView");
}

BOOL CBrowseFileWnd::OnEraseBkgnd(HDC dc)
{
    const BOOL erased = CSkinDialogChild::OnEraseBkgnd(dc);
    // The page's picture carries the button's face: where the button is hidden, the bar it sits
    // on goes on over it.
    nsSkin::CSkinButton* import = FindButton(L"BtnImportFile");
    if (!dc || !import || !import->m_hWnd || ::IsWindowVisible(import->m_hWnd))
        return erased;
    const RECT face = ImportFaceRect(import->m_hWnd);
    const COLORREF bar = ::GetPixel(dc, face.left - 1, (face.top + face.bottom) / 2);
    if (bar == CLR_INVALID)
        return erased;
    nsWin::FillSolid(dc, face, bar);
    return erased;
}

RECT CBrowseFileWnd::ImportFaceRect(HWND button) const
{
    RECT face{};
    ::GetWindowRect(button, &face);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&face), 2);
    ::InflateRect(&face, 2, 2);
    face.top = std::max<LONG>(face.top, 0);
    return face;
}

void CBrowseFileWnd::OnSize(UINT type, int cx, int cy)
{
    CSkinDialogChild::OnSize(type, cx, cy);
    if (!m_hWnd || type == SIZE_MINIMIZED)
        return;
    const RECT window = GetWindowRect();
    const int dW = (window.right - window.left) - (m_reference.right - m_reference.left);
    const int dH = (window.bottom - window.top) - (m_reference.bottom - m_reference.top);
    // Smaller than at its start: the pages keep their layout.
    if (dW < 0 || dH < 0)
        return;
    for (const CWndMoveType& page : m_pages) {
        HWND child = page.Window();
        if (!child || !::IsWindow(child))
            continue;
        const RECT& r = page.Initial();
        const int width = r.right + dW - r.left;
        const int height = r.bottom + dH - r.top;
        ::SendMessageW(child, WM_SIZE_NOTICE, static_cast<WPARAM>(width), static_cast<LPARAM>(height));
        ::MoveWindow(child, r.left, r.top, width, height, TRUE);
    }
}
