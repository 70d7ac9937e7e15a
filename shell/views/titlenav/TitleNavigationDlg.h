// The first dialog of every start: the user picks a title template from the template page, or
// makes a title from a picture, and goes on with "BtnNext"; the chosen title goes to the title
// card. Links of the page are never followed but read (TitleNavLinks.h). Where the page cannot be
// shown (no browser engine, an unreachable page), the dialog lists the page's links and the
// installed titles in its skin list "TitleLinks" in the same place, and a pick there goes the
// same way as a click on the page.
#pragma once

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "common/Gdi.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/MediaEditor.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/TitleCard.h"
#include "shell/views/titlenav/TitleNavLinks.h"
#include "shell/views/titlenav/WebBrowser2.h"
#include "shell/views/titlenav/WebBrowserUI.h"

namespace nsSkin {
class CBitmapListBox;
}

class CTitleNavigationDlg : public CSkinDialogInfoEx {
public:
    static constexpr const wchar_t* kSkinName = L"TitleNavDlg";
    static constexpr const wchar_t* kBlankPage = L"about:balnk";

    CTitleNavigationDlg();
    ~CTitleNavigationDlg() override;

    void SetTitleEditor(IMediaEditor* editor) { m_editor = editor; }
    void SetTitleWindow(ITitleCard* window) { m_titleWindow = window; }
    void SetTargetAddress(const std::wstring& address) { m_targetAddress = address; }

    BOOL ProcessCommand(const std::wstring& name) override;

    // The browser's events (public for the page chain's tests).
    void OnBeforeNavigate(const std::wstring& url, bool& cancel);
    void OnDocumentComplete(const std::wstring& url);
    void OnNavigateError();

    // A link, from the page or the list: a template link downloads and installs at once, a title
    // link chooses.
    void FollowLink(const std::wstring& url);
    // Makes the custom title from a picture and lets the title editor edit it.
    void CreateCustomTitle(const std::wstring& picturePath);
    // "BtnNext": false when the chosen template is neither installed nor obtainable.
    bool GoNext();

    int GetChosenId() const { return m_chosenId; }
    const std::wstring& GetChosenAddress() const { return m_chosenAddress; }
    const SC_Title_Profile* GetCustomTitle() const { return m_customTitle.get(); }
    const RECT& GetWebRect() const { return m_webRect; }
    const std::wstring& GetLoadingPage() const { return m_loadingPage; }
    bool HasNavigationError() const { return m_navigationError != 0; }
    CWebBrowser2& Browser() { return m_browser; }
    CWebBrowserUI& BrowserUI() { return m_browserUI; }
    // The rows of the list, in order: what each row follows.
    const std::vector<std::wstring>& GetListedLinks() const { return m_listedLinks; }
    // Row thumbnails made so far: only rows that were drawn have one.
    size_t CountRowThumbnailsMade() const
    {
        return static_cast<size_t>(std::count_if(m_rowThumbnails.begin(), m_rowThumbnails.end(),
                                                 [](const SRowThumbnail& row) { return row.made; }));
    }
    nsSkin::CBitmapListBox* LinkList() const;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    // The message box of the dialogs; tests answer it.
    virtual int ShowProblem(const wchar_t* text, UINT type) { return ShowMessageBox(text, type); }
    // The picture for a custom title; empty when the user gave none.
    virtual std::wstring ChoosePicture();

private:
    void FillLinkList();
    void StyleLinkList();
    void OnListPick();
    bool DownloadSelectedTemplate();
    void ChooseTemplate(int id);
    void ClearCustomTitle() { m_customTitle.reset(); }
    void GiveTitle(const SC_Title_Profile& title);

    IMediaEditor* m_editor = nullptr;
    ITitleCard* m_titleWindow = nullptr;
    int m_chosenId = 0;
    std::unique_ptr<SC_Title_Profile> m_customTitle;
    RECT m_webRect{};
    std::wstring m_chosenAddress;
    CWebBrowser2 m_browser;
    CWebBrowserUI m_browserUI;
    int m_navigationError = 0;
    std::wstring m_targetAddress;
    std::wstring m_loadingPage;
    std::vector<std::wstring> m_listedLinks;
    // By link, made when its row is first drawn (so opening costs the same however many titles
    // are installed); no picture for titles not installed.
    struct SRowThumbnail {
        std::wstring path;
        bool made = false;
        nsWin::CBitmapHandle bitmap;
    };
    std::vector<SRowThumbnail> m_rowThumbnails;
    nsWin::CFontHandle m_listFont;
};
