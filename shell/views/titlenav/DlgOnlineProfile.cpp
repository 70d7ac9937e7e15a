// The online template page.
#include "shell/views/titlenav/DlgOnlineProfile.h"

#include <shlwapi.h>

#include "common/TextDecode.h"
#include "shell/views/titlenav/LinkList.h"
#include "skin/AnimatedLabel.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavLinks.h"
#include "skin/BitmapListBox.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinLabel.h"
#include "skin/SkinValues.h"

namespace {

// Offers the template links of one page in a modal dialog, through a browser or through the skin
// list. The list is filled first, from the page's local file, and the browser is moved over it
// only when a document completes without an error. A navigation to a template link and a double
// click on a row both end in FollowLink, which downloads and installs through the manager. A
// success is remembered in m_installed until the dialog closes and decides its result.
constexpr const wchar_t* kCaption = L"Online Templates";
constexpr const wchar_t* kStatusLabel = L"LabOnlineStatus";
constexpr int kProfileRowHeight = 28;

} // namespace

std::wstring LocalPageFile(const std::wstring& address)
{
    if (_wcsnicmp(address.c_str(), L"file:", 5) == 0) {
        wchar_t path[MAX_PATH * 4] = {};
        // Counted in characters, not bytes; the call writes the used length back into it.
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
    // Reads at most 4 MB. A page that is not local, cannot be read or is too large gives an empty
    // text, which ShowList treats as a page without links.
    if (path.empty() || nsWin::ReadFileBytes(path, 4u * 1024 * 1024, bytes) != nsWin::EFileBytesRead::Ok)
        return {};
    std::wstring text;
    std::wstring problem;
    // UTF-8 is tried first, as the code page is only a fallback: read that way, UTF-8 text would
    // show wrong letters.
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) &&
        !nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::AnsiCodePage, text, problem))
        return {};
    return text;
}

CDlgOnlineProfile::CDlgOnlineProfile() : CSkinDialogInfoEx(kPopupTemplate)
{
    SetSkinName(kSkinName);
    SetCentredOverOwner(true);
    m_browser.onBeforeNavigate = [this](const std::wstring& url, bool& cancel) { OnBeforeNavigate(url, cancel); };
    m_browser.onDocumentComplete = [this](const std::wstring&) { OnDocumentComplete(); };
    m_browser.onNavigateError = [this](const std::wstring&) { OnNavigateError(); };
}

CDlgOnlineProfile::~CDlgOnlineProfile()
{
    // The browser's callbacks use members declared after it, which are destroyed before it, so it
    // has to stop first. After a showing this is the second call, as OnDestroy has made one
    // already.
    m_browser.Destroy();
}

INT_PTR CDlgOnlineProfile::Run()
{
    // Any result other than 1, a failed start of the dialog included, counts as nothing installed.
    return DoModal() == 1 ? 1 : 2;
}

BOOL CDlgOnlineProfile::OnInitDialog()
{
    CSkinDialogInfoEx::OnInitDialog();
    SetWindowText(Shown(kCaption).c_str());
    // The manager shows the same dialog object again and again, so the results of the last showing
    // are cleared here.
    m_installed = 0;
    m_navigationError = 0;
    std::wstring web = CSkinIniFile(GetSkinFilePath()).GetString(GetSkinName(), L"WebDlg", L"");
    m_webRect = nsSkin::ReadSkinRect(web);
    if (nsSkin::CBitmapListBox* list = LinkList())
        nsTitleNav::StyleLinkList(*list, m_listFont, kProfileRowHeight);
    ShowList();
    // The page shows in the list's place once it has loaded; until then, and without a browser
    // engine, the list stands there.
    if (m_browser.Create(m_hWnd, RECT{-1, -1, -1, -1}))
        m_browser.Navigate(m_pageAddress);
    else
        m_navigationError = 1;
    return TRUE;
}

void CDlgOnlineProfile::OnDestroy()
{
    // Done before the base class handles the message: the child windows still exist at this point,
    // and the list needs its window to give the scroll bar back.
    m_browser.Destroy();
    nsTitleNav::ReleaseLinkList(LinkList());
    CSkinDialogInfoEx::OnDestroy();
}

std::wstring CDlgOnlineProfile::Shown(const wchar_t* text)
{
    const std::wstring translated = TranslateString(text, kSkinName);
    // A text without a translation is shown as it was written.
    return translated.empty() ? std::wstring(text) : translated;
}

nsSkin::CBitmapListBox* CDlgOnlineProfile::LinkList() const
{
    return nsTitleNav::FindLinkList(*this);
}

std::wstring CDlgOnlineProfile::GetStatusText() const
{
    for (const auto& label : GetLabels())
        if (label->window && _wcsicmp(label->name.c_str(), kStatusLabel) == 0)
            return label->window->GetWindowText();
    return {};
}

void CDlgOnlineProfile::ShowList()
{
    // The rows and the links are emptied together, because each row's number points into
    // m_listedLinks.
    m_listedLinks.clear();
    nsSkin::CBitmapListBox* list = LinkList();
    if (list && list->m_hWnd)
        list->SendMessage(LB_RESETCONTENT, 0, 0);
    // Only a local page yields links here; for a web address the list stays empty and the status
    // text says why.
    for (const auto& anchor : nsTitleNav::FindPageAnchors(ReadLocalPage(m_pageAddress))) {
        if (nsTitleNav::ClassifyNavigation(anchor.url) != nsTitleNav::ELinkKind::Template)
            continue;
        const std::wstring row = anchor.text.empty() ? anchor.url : anchor.text;
        // The skin's list sorts its rows: each row keeps the number of its link.
        if (list && list->m_hWnd) {
            // Returns the row's sorted place, or a negative value on failure. With links B then A,
            // B gets row 0 and number 0; A then goes in at row 0 with number 1, and a double click
            // on it still finds the second link.
            const LRESULT at = list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
            if (at >= 0)
                list->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(m_listedLinks.size()));
        }
        // Added after the row was given its number, as the size before the addition is this link's
        // index.
        m_listedLinks.push_back(anchor.url);
    }
    std::wstring status;
    if (m_listedLinks.empty()) {
        // Why the list is empty and what to do about it. Translated with its place holder, the
        // address put in afterwards.
        status = Shown(L"No templates: %s cannot be reached. Connect to the internet and try again. Your titles "
                       L"are on the Titles page.");
        const size_t at = status.find(L"%s");
        // A translation that lost the place holder is shown without the address.
        if (at != std::wstring::npos)
            status.replace(at, 2, m_pageAddress);
    } else {
        status = Shown(L"Double-click a template to download and install it.");
    }
    // The label's command text too, so a refresh by name keeps it.
    if (ICommandExecutive* executive = GetViewBlock().executive; executive && HasCommandRow(kStatusLabel))
        executive->SetText(kStatusLabel, status.c_str(), FALSE);
    // The label paints the text it was given, not its window text.
    for (const auto& label : GetLabels())
        if (label->window && _wcsicmp(label->name.c_str(), kStatusLabel) == 0) {
            if (auto* shown = dynamic_cast<nsSkin::CAnimatedLabel*>(label->window.get()))
                shown->SetText(status);
            else
                label->window->SetWindowText(status.c_str());
            label->window->Invalidate();
        }
    if (list)
        list->Invalidate();
}

void CDlgOnlineProfile::OnBeforeNavigate(const std::wstring& url, bool& cancel)
{
    cancel = false;
    if (nsTitleNav::ClassifyNavigation(url) != nsTitleNav::ELinkKind::Template)
        return;
    // The browser must not load the package itself. FollowLink then runs the whole download inside
    // this callback, and the page stays where it was.
    cancel = true;
    FollowLink(url);
}

void CDlgOnlineProfile::OnDocumentComplete()
{
    // A document can complete after a failed navigation too, as an error page does. The flag keeps
    // it off the list, and stays set until the dialog is shown again.
    if (!m_navigationError)
        m_browser.Move(m_webRect);
}

void CDlgOnlineProfile::OnNavigateError()
{
    m_navigationError = 1;
    // The list stands where the page would be.
    m_browser.Move(RECT{-1, -1, -1, -1});
}

// Returns only when the download and the install are over, since the manager runs them behind a
// modal window.
bool CDlgOnlineProfile::FollowLink(const std::wstring& url)
{
    nsTitleNav::SLink link;
    if (!nsTitleNav::ParseTemplateLink(url, link))
        return false;
    std::wstring problem;
    if (!COnlineProfileManager::GetInstance()->FetchTemplate(link.id, link.sizeKB, link.address, m_pageAddress,
                                                             problem)) {
        // No text means the progress window has already told the user, or the user cancelled.
        if (!problem.empty())
            ShowProblem(problem.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Stays set for this showing: a later link that fails does not take back what was installed.
    m_installed = 1;
    return true;
}

void CDlgOnlineProfile::OnCancel()
{
    Close();
}

// The button, Escape and WM_CLOSE all come through here, so an install is reported however the
// dialog is closed.
void CDlgOnlineProfile::Close()
{
    EndDialog(m_installed ? 1 : 2);
}

BOOL CDlgOnlineProfile::ProcessCommand(const std::wstring& name)
{
    if (_wcsicmp(name.c_str(), L"BtnOnlineDlgClose") == 0) {
        Close();
        return TRUE;
    }
    return FALSE;
}

LRESULT CDlgOnlineProfile::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        Close();
        return 0;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
        nsSkin::CBitmapListBox* list = LinkList();
        // Notification codes are shared between kinds of controls, so the sender's window is
        // compared as well.
        if (list && reinterpret_cast<HWND>(lParam) == list->m_hWnd) {
            const LRESULT row = list->SendMessage(LB_GETCURSEL, 0, 0);
            // Without a selected row LB_GETCURSEL is negative; -1 then fails the range check below
            // and nothing is followed.
            const LRESULT index = row >= 0 ? list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(row), 0) : -1;
            if (index >= 0 && static_cast<size_t>(index) < m_listedLinks.size())
                FollowLink(m_listedLinks[static_cast<size_t>(index)]);
            return 0;
        }
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}
