// The online template page of "BtnDownProfile": every template link on it downloads and installs
// at once. A skinned dialog (skin section "OnlineProfileDlg"); where the page cannot be shown, its
// template links (read from a local page file) are listed in the skin list in the page's place,
// as the title dialog lists its titles, and a double click follows one.
#pragma once

#include <string>
#include <vector>

#include "common/Gdi.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/titlenav/WebBrowser2.h"

namespace nsSkin {
class CBitmapListBox;
}

class CDlgOnlineProfile : public CSkinDialogInfoEx {
public:
    static constexpr const wchar_t* kSkinName = L"OnlineProfileDlg";

    CDlgOnlineProfile();
    ~CDlgOnlineProfile() override;

    void SetPageAddress(const std::wstring& address) { m_pageAddress = address; }
    const std::wstring& GetPageAddress() const { return m_pageAddress; }
    // Modal over the main window: 1 when a template was installed during this showing, else 2.
    INT_PTR Run();

    void OnBeforeNavigate(const std::wstring& url, bool& cancel);
    void OnDocumentComplete();
    void OnNavigateError();
    // A template link; true when it was installed.
    bool FollowLink(const std::wstring& url);

    bool IsInstalled() const { return m_installed != 0; }
    bool HasNavigationError() const { return m_navigationError != 0; }
    CWebBrowser2& Browser() { return m_browser; }
    // The rows of the list, in order: what each row follows.
    const std::vector<std::wstring>& GetListedLinks() const { return m_listedLinks; }
    nsSkin::CBitmapListBox* LinkList() const;
    // What the dialog says above the list.
    std::wstring GetStatusText() const;

    BOOL ProcessCommand(const std::wstring& name) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnCancel() override; // Escape
    virtual int ShowProblem(const wchar_t* text, UINT type) { return ShowMessageBox(text, type); }

private:
    void ShowList();
    void Close();
    // The text in the current language (as given without one).
    std::wstring Shown(const wchar_t* text);

    CWebBrowser2 m_browser;
    std::wstring m_pageAddress;
    RECT m_webRect{};
    int m_navigationError = 0;
    int m_installed = 0;
    std::vector<std::wstring> m_listedLinks;
    nsWin::CFontHandle m_listFont;
};

// The local file of a page address (file:// or a drive path), or empty.
std::wstring LocalPageFile(const std::wstring& address);
// The text of a local page, or empty.
std::wstring ReadLocalPage(const std::wstring& address);
