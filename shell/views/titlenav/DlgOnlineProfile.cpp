// The online template page.
#include "shell/views/titlenav/DlgOnlineProfile.h"

#include <shlwapi.h>

#include "classlib/DialogTemplate.h"
#include "common/TextDecode.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavLinks.h"

namespace {

CDialogTemplate MakeTemplate()
{
    CDialogTemplate dialog(L"Online Templates", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                           494, 418, L"DejaVu Sans", 8);
    dialog.AddControl(L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 7, 7, 480, 20,
                      CDlgOnlineProfile::kStatusId);
    dialog.AddControl(L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                           LBS_NOINTEGRALHEIGHT,
                      7, 30, 480, 381, CDlgOnlineProfile::kListId);
    return dialog;
}

} // namespace

std::wstring LocalPageFile(const std::wstring& address)
{
    if (_wcsnicmp(address.c_str(), L"file:", 5) == 0) {
        wchar_t path[MAX_PATH * 4] = {};
        DWORD length = static_cast<DWORD>(std::size(path));
        return SUCCEEDED(::PathCreateFromUrlW(address.c_str(), path, &length, 0)) ? std::wstring(path) : std::wstring();
    }
    if (address.size() > 2 && address[1] == L':' && (address[2] == L'\\' || address[2] == L'/'))
        return address;
    return {};
}

std::wstring ReadLocalPage(const std::wstring& address)
{
    const std::wstring path = LocalPageFile(address);
    std::string bytes;
    if (path.empty() || nsWin::ReadFileBytes(path, 4u * 1024 * 1024, bytes) != nsWin::EFileBytesRead::Ok)
        return {};
    std::wstring text;
    std::wstring problem;
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) &&
        !nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::AnsiCodePage, text, problem))
        return {};
    return text;
}

static const CDialogTemplate& PageTemplate()
{
    static const CDialogTemplate page = MakeTemplate();
    return page;
}

CDlgOnlineProfile::CDlgOnlineProfile() : CDialog(PageTemplate().Get(), PageTemplate().Size())
{
    m_browser.onBeforeNavigate = [this](const std::wstring& url, bool& cancel) { OnBeforeNavigate(url, cancel); };
    m_browser.onDocumentComplete = [this](const std::wstring&) { OnDocumentComplete(); };
    m_browser.onNavigateError = [this](const std::wstring&) { OnNavigateError(); };
}

CDlgOnlineProfile::~CDlgOnlineProfile()
{
    m_browser.Destroy();
}

INT_PTR CDlgOnlineProfile::Run(HWND)
{
    return DoModal() == 1 ? 1 : 2;
}

BOOL CDlgOnlineProfile::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_installed = 0;
    m_navigationError = 0;
    ShowList();
    if (m_browser.Create(m_hWnd, GetClientRect()))
        m_browser.Navigate(m_pageAddress);
    else
        m_navigationError = 1;
    return TRUE;
}

void CDlgOnlineProfile::ShowList()
{
    m_listedLinks.clear();
    const HWND list = ::GetDlgItem(m_hWnd, kListId);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& anchor : nsTitleNav::FindPageAnchors(ReadLocalPage(m_pageAddress))) {
        if (nsTitleNav::ClassifyNavigation(anchor.url) != nsTitleNav::ELinkKind::Template)
            continue;
        const std::wstring row = anchor.text.empty() ? anchor.url : anchor.text;
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        m_listedLinks.push_back(anchor.url);
    }
    const std::wstring status = m_listedLinks.empty()
                                    ? L"The template page " + m_pageAddress + L" cannot be shown, and it lists no templates here."
                                    : L"Double-click a template to download and install it.";
    ::SetDlgItemTextW(m_hWnd, kStatusId, status.c_str());
}

void CDlgOnlineProfile::FitBrowser()
{
    m_browser.Move(GetClientRect());
}

void CDlgOnlineProfile::OnBeforeNavigate(const std::wstring& url, bool& cancel)
{
    cancel = false;
    if (nsTitleNav::ClassifyNavigation(url) != nsTitleNav::ELinkKind::Template)
        return;
    cancel = true;
    FollowLink(url);
}

void CDlgOnlineProfile::OnDocumentComplete()
{
    if (!m_navigationError)
        FitBrowser();
}

void CDlgOnlineProfile::OnNavigateError()
{
    m_navigationError = 1;
    // The list stands where the page would be.
    m_browser.Move(RECT{-1, -1, -1, -1});
}

bool CDlgOnlineProfile::FollowLink(const std::wstring& url)
{
    nsTitleNav::SLink link;
    if (!nsTitleNav::ParseTemplateLink(url, link))
        return false;
    std::wstring problem;
    if (!COnlineProfileManager::GetInstance()->FetchTemplate(link.id, link.sizeKB, link.address, m_pageAddress, problem)) {
        if (!problem.empty())
            ShowProblem(problem.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_installed = 1;
    return true;
}

int CDlgOnlineProfile::ShowProblem(const wchar_t* text, UINT type)
{
    return ::MessageBoxW(m_hWnd, text, L"Online Templates", type);
}

void CDlgOnlineProfile::OnCancel()
{
    EndDialog(m_installed ? 1 : 2);
}

LRESULT CDlgOnlineProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        EndDialog(m_installed ? 1 : 2);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) {
        const LRESULT row = ::SendDlgItemMessageW(m_hWnd, kListId, LB_GETCURSEL, 0, 0);
        if (row >= 0 && static_cast<size_t>(row) < m_listedLinks.size())
            FollowLink(m_listedLinks[static_cast<size_t>(row)]);
        return 0;
    }
    if (message == WM_DESTROY)
        m_browser.Destroy();
    return CDialog::WindowProc(message, wParam, lParam);
}
