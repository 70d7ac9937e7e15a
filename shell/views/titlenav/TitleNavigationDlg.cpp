// The title navigation dialog: the page chain, the commands and the custom title.
#include "shell/views/titlenav/TitleNavigationDlg.h"

#include <mshtml.h>
#include <gdiplus.h>

#include "classlib/FileDialog.h"
#include "common/DialogPlacement.h"
#include "common/Helpers.h"
#include "common/PictureHeader.h"
#include "engine/titles/TemplateStore.h"
#include "media/DialogFolders.h"
#include "shell/views/titlenav/LinkList.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace {

// Runs the choice of a title from opening to close. Browser events arrive through three callbacks:
// a recognised link is cancelled and handed to FollowLink, a finished page starts the next one,
// and an error makes room for the list. A link ends in m_chosenId, a picture in m_customTitle, and
// choosing a template drops the custom title. GoNext turns the choice into a title for the card
// and closes with 1, while the close command gives 2. The target address must be set before
// DoModal, since OnInitDialog fills the list from it.
constexpr wchar_t kPictureFilter[] =
    L"Supported Files|*.BMP;*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG|Still Image Files|*.BMP;*.JPG;*.JPEG;*.GIF;*.TIF;"
    L"*TIFF;*.PNG|Windows Bitmap(*.BMP)|*.BMP|JPEG(*.JPG;*.JPEG)|*.JPG;*.JPEG|GIF(*.GIF)|*.GIF|Tagged Image "
    L"Files(*.TIF;*.TIFF)|*.TIF;*.TIFF|PNG(*.PNG)|*.PNG|All Files|*.*||";

// Four seconds, used both for the length of the whole title and for the stop and end of its one
// image.
constexpr int kCustomTitleMs = 4000;

// Not in the import libraries of every toolchain.
constexpr GUID kIID_ICustomDoc = {0x3050F3F0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

} // namespace

CTitleNavigationDlg::CTitleNavigationDlg() : CSkinDialogInfoEx(kPopupTemplate)
{
    SetSkinName(kSkinName);
    m_browser.onBeforeNavigate = [this](const std::wstring& url, bool& cancel) { OnBeforeNavigate(url, cancel); };
    m_browser.onDocumentComplete = [this](const std::wstring& url) { OnDocumentComplete(url); };
    m_browser.onNavigateError = [this](const std::wstring&) { OnNavigateError(); };
}

CTitleNavigationDlg::~CTitleNavigationDlg()
{
    // Members are destroyed in reverse order, so m_browserUI would go before m_browser. The
    // control is closed here while the handler it was given still exists. After OnDestroy this
    // finds null pointers and does nothing.
    m_browser.Destroy();
}

BOOL CTitleNavigationDlg::OnInitDialog()
{
    CSkinDialogInfoEx::OnInitDialog();
    // The design size, centred over the window that opened it as every other dialog is (on the
    // work area when that window is not shown).
    const RECT design = GetDesignRect();
    // An empty or inverted design rectangle leaves the window at the size it already has.
    if (design.right > design.left && design.bottom > design.top)
        SetWindowPos(nullptr, 0, 0, design.right - design.left, design.bottom - design.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    nsDialogs::CentreOverOwner(m_hWnd);
    // Nothing is chosen yet; ChooseTemplate enables the button.
    EnableControl(L"BtnNext", 0);
    ClearCustomTitle();
    m_chosenId = 0;
    m_chosenAddress.clear();
    m_navigationError = 0;
    std::wstring web = CSkinIniFile(GetSkinFilePath()).GetString(GetSkinName(), L"WebDlg", L"");
    m_webRect = nsSkin::ReadSkinRect(web);
    m_loadingPage = GetModuleFolder() + L"loading.html";
    StyleLinkList();
    FillLinkList();
    // The empty rectangle keeps the control out of sight until OnDocumentComplete moves it to
    // m_webRect.
    if (m_browser.Create(m_hWnd, RECT{-1, -1, -1, -1}))
        m_browser.Navigate(kBlankPage);
    else
        m_navigationError = 1; // no browser: the list stands in for the page
    return TRUE;
}

void CTitleNavigationDlg::OnDestroy()
{
    m_browser.Destroy();
    nsTitleNav::ReleaseLinkList(LinkList());
    CSkinDialogInfoEx::OnDestroy();
}

void CTitleNavigationDlg::OnBeforeNavigate(const std::wstring& url, bool& cancel)
{
    cancel = false;
    if (nsTitleNav::ClassifyNavigation(url) == nsTitleNav::ELinkKind::None)
        return;
    // The browser must not load the link itself: its address carries a command for the dialog.
    cancel = true;
    FollowLink(url);
}

void CTitleNavigationDlg::OnDocumentComplete(const std::wstring& url)
{
    // Once an error has been seen, a late completion must not go on with the chain, or the browser
    // would be moved back over the list.
    if (m_navigationError)
        return;
    if (_wcsicmp(url.c_str(), kBlankPage) == 0) {
        // GetDocument hands over a reference, so it is released below whichever of the queries
        // fails.
        if (IDispatch* document = m_browser.GetDocument()) {
            IHTMLDocument2* html = nullptr;
            if (SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)))) {
                ICustomDoc* custom = nullptr;
                if (SUCCEEDED(html->QueryInterface(kIID_ICustomDoc, reinterpret_cast<void**>(&custom)))) {
                    custom->SetUIHandler(&m_browserUI);
                    custom->Release();
                }
                html->Release();
            }
            document->Release();
        }
        m_browser.Navigate(m_loadingPage);
    } else if (_wcsicmp(url.c_str(), m_loadingPage.c_str()) == 0) {
        // The move follows the request at once instead of waiting for the page, so the loading
        // page is what the user sees meanwhile.
        m_browser.Navigate(m_targetAddress);
        m_browser.Move(m_webRect);
    }
}

void CTitleNavigationDlg::OnNavigateError()
{
    // Stays set until the dialog is initialised again, which stops OnDocumentComplete for good.
    m_navigationError = 1;
    // The list of links takes the page's place rather than the browser's error page.
    m_browser.Move(RECT{-1, -1, -1, -1});
}

// A template and a custom title exclude each other. GoNext prefers the custom title, so a leftover
// one would hide the template chosen here.
void CTitleNavigationDlg::ChooseTemplate(int id)
{
    m_chosenId = id;
    EnableControl(L"BtnNext", 1);
    ClearCustomTitle();
}

// A title link only records its address and id, and any download waits for GoNext. Another link
// that parses is fetched at once and chosen only if that succeeds.
void CTitleNavigationDlg::FollowLink(const std::wstring& url)
{
    nsTitleNav::SLink link;
    if (!nsTitleNav::ParseLink(url, link))
        return;
    if (link.kind == nsTitleNav::ELinkKind::Title) {
        m_chosenAddress = link.address;
        ChooseTemplate(link.id);
        return;
    }
    std::wstring problem;
    if (COnlineProfileManager::GetInstance()->FetchTemplate(link.id, link.sizeKB, link.address, m_targetAddress,
                                                            problem)) {
        ChooseTemplate(link.id);
        // The list is rebuilt to show the new title. A pick from the list passes a url that refers
        // into m_listedLinks, which this call clears, so url must not be read afterwards.
        FillLinkList();
    } else if (!problem.empty()) {
        ShowProblem(problem.c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
}

// Fetches the title chosen by a title link. ChooseTemplate keeps no size, so 2000 is passed where
// a template link gives its sizeKB. The problem text goes to the debug output because GoNext shows
// a message of its own.
bool CTitleNavigationDlg::DownloadSelectedTemplate()
{
    std::wstring problem;
    const bool fetched = COnlineProfileManager::GetInstance()->FetchTemplate(m_chosenId, 2000, m_chosenAddress,
                                                                             m_targetAddress, problem);
    if (!fetched && !problem.empty())
        ::OutputDebugStringW((L"Title " + std::to_wstring(m_chosenId) + L": " + problem + L"\n").c_str());
    return fetched;
}

void CTitleNavigationDlg::GiveTitle(const SC_Title_Profile& title)
{
    if (m_titleWindow)
        m_titleWindow->SetTitleProfile(title);
}

// Tries the custom title first, then the installed template, then a download. A false result
// leaves the dialog open for another choice. Without a card there is nobody to give a title to, so
// the dialog just closes with 1.
bool CTitleNavigationDlg::GoNext()
{
    if (m_titleWindow) {
        if (m_customTitle) {
            GiveTitle(*m_customTitle);
        } else {
            SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
            SC_Title_Profile* title = store ? store->FindTitle(m_chosenId) : nullptr;
            if (!title && DownloadSelectedTemplate())
                title = store->FindTitle(m_chosenId);
            if (!title) {
                ShowProblem(L"Load Title Profile Fail!", MB_OK | MB_ICONEXCLAMATION | MB_TOPMOST);
                return false;
            }
            // With no editor, or a null answer from it, the stored title is given unedited.
            const SC_Title_Profile* edited = m_editor ? m_editor->EditTitle(title) : nullptr;
            GiveTitle(edited ? *edited : *title);
        }
    }
    EndDialog(1);
    return true;
}

std::wstring CTitleNavigationDlg::ChoosePicture()
{
    CFileDialog dialog(true, L"", L"",
                       OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kPictureFilter, m_hWnd);
    const std::wstring title = TranslateString(L"Select Background Image", nullptr);
    dialog.SetTitle(title.empty() ? L"Select Background Image" : title);
    dialog.SetLanguage(GetViewBlock().language);
    IAppSettings* settings = GetViewBlock().settings;
    dialog.SetInitialFolder(nsMedia::DialogStartFolder(settings, nsMedia::EMediaFolder::Pictures));
    if (dialog.DoModal() != IDOK)
        return {};
    // Reached only after OK, so a cancelled choice does not change the remembered folder.
    nsMedia::RememberDialogFolder(settings, nsMedia::EMediaFolder::Pictures, dialog.GetPathNames());
    return dialog.GetPathName();
}

void CTitleNavigationDlg::CreateCustomTitle(const std::wstring& picturePath)
{
    int width = 0;
    int height = 0;
    if (!IsPictureRefused(picturePath.c_str())) {
        // GDI+ keeps the file open as long as the bitmap lives. The inner scope ends that before
        // the editor is given the path.
        Gdiplus::Bitmap picture(picturePath.c_str());
        if (picture.GetLastStatus() == Gdiplus::Ok) {
            width = static_cast<int>(picture.GetWidth());
            height = static_cast<int>(picture.GetHeight());
        }
    }
    ClearCustomTitle();
    m_customTitle = std::make_unique<SC_Title_Profile>();
    SC_Title_Profile& title = *m_customTitle;
    title.id = -1;
    title.width = width;
    title.height = height;
    title.thumbPath = picturePath;
    title.totalTimeMs = kCustomTitleMs;
    SC_Title_Image image;
    image.path = picturePath;
    image.style = 0;
    // The image covers the whole title: a picture of 640 by 480 gives {0, 0, 640, 480}.
    image.location = RECT{0, 0, width, height};
    image.start = 0;
    image.stop = kCustomTitleMs;
    image.end = kCustomTitleMs;
    title.images.push_back(image);
    const SC_Title_Profile* edited = m_editor ? m_editor->EditTitle(m_customTitle.get()) : nullptr;
    if (!edited)
        return;
    // Only the texts are taken from the edited title; picture, size and times stay as set above.
    title.texts = edited->texts;
    GoNext();
}

// Names are compared without regard to case. TRUE means the command was handled, even when the
// picture choice was cancelled or GoNext failed.
BOOL CTitleNavigationDlg::ProcessCommand(const std::wstring& name)
{
    if (_wcsicmp(name.c_str(), L"BtnCustomProfile") == 0) {
        const std::wstring path = ChoosePicture();
        if (!path.empty())
            CreateCustomTitle(path);
        return TRUE;
    }
    if (_wcsicmp(name.c_str(), L"BtnNext") == 0) {
        GoNext();
        return TRUE;
    }
    if (_wcsicmp(name.c_str(), L"BtnNavDlgClose") == 0) {
        EndDialog(2);
        return TRUE;
    }
    return FALSE;
}
