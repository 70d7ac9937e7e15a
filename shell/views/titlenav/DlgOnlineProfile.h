// The online template page of "BtnDownProfile": every template link on it downloads and installs
// at once. A plain dialog; where the page cannot be shown, its template links (read from a local
// page file) are listed in the same place and a double click follows one.
#pragma once

#include <string>
#include <vector>

#include "classlib/Dialog.h"
#include "shell/views/titlenav/WebBrowser2.h"

class CDlgOnlineProfile : public CDialog {
public:
    static constexpr WORD kBrowserId = 1001;
    static constexpr WORD kListId = 1002;
    static constexpr WORD kStatusId = 1003;

    CDlgOnlineProfile();
    ~CDlgOnlineProfile() override;

    void SetPageAddress(const std::wstring& address) { m_pageAddress = address; }
    const std::wstring& GetPageAddress() const { return m_pageAddress; }
    // Modal: 1 when a template was installed during this showing, else 2.
    INT_PTR Run(HWND owner);

    void OnBeforeNavigate(const std::wstring& url, bool& cancel);
    void OnDocumentComplete();
    void OnNavigateError();
    // A template link; true when it was installed.
    bool FollowLink(const std::wstring& url);

    bool IsInstalled() const { return m_installed != 0; }
    const std::vector<std::wstring>& GetListedLinks() const { return m_listedLinks; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual int ShowProblem(const wchar_t* text, UINT type);

private:
    void FitBrowser();
    void ShowList();

    CWebBrowser2 m_browser;
    std::wstring m_pageAddress;
    int m_navigationError = 0;
    int m_installed = 0;
    std::vector<std::wstring> m_listedLinks;
};

// The local file of a page address (file:// or a drive path), or empty.
std::wstring LocalPageFile(const std::wstring& address);
// The text of a local page, or empty.
std::wstring ReadLocalPage(const std::wstring& address);
