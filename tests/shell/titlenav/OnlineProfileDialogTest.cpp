// The online template page: its template links install at once, and its end says whether one
// was installed.
#include <gtest/gtest.h>

#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "shell/views/titlenav/DlgOnlineProfile.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "skin/BitmapListBox.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"
#include "tests/support/ScreenShots.h"

namespace {

using titlenavtest::CLater;

// Feeds the online template dialog a page address of the test's choosing and works it from inside
// its own modal loop. Each dialog test writes a local page or names an unreachable one, arms a
// CLater step, then calls ShowOnlineTemplates, which blocks. The step finds the open dialog, reads
// or clicks it and posts WM_CLOSE; the results are checked after the call returns.
class CPageAddress final : public IProductInfo {
public:
    std::wstring address;
    HRESULT GetInfoString(const wchar_t* key, wchar_t** text, int) override
    {
        // Answers for this one key and refuses the others.
        if (!text || lstrcmpW(key, L"OnlineTemplateUrl") != 0)
            return E_INVALIDARG;
        *text = static_cast<wchar_t*>(CoTaskMemAlloc((address.size() + 1) * sizeof(wchar_t)));
        // The text is a fresh CoTaskMemAlloc block with room for the closing null, so it belongs
        // to the caller.
        lstrcpyW(*text, address.c_str());
        return S_OK;
    }
};

// The visible "Online Templates" window of this thread (a plain function: the 32-bit calling
// convention of window enumeration).
BOOL CALLBACK FindPageWindow(HWND window, LPARAM out)
{
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (lstrcmpW(caption, L"Online Templates") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(out) = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// The dialog among the thread's windows while it runs modally.
CDlgOnlineProfile* OpenPage()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPageWindow, reinterpret_cast<LPARAM>(&found));
    // FromHandlePermanent gives back the object that was attached to the window and makes no
    // temporary wrapper. The cast can therefore reach the real dialog, or give null.
    return found ? dynamic_cast<CDlgOnlineProfile*>(CWnd::FromHandlePermanent(found)) : nullptr;
}

// Lends the shared manager this test's doubles and a template folder of its own.
class OnlineProfileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        progress.SetViewBlock(SViewLinks{&executive, nullptr, &settings, nullptr});
        manager->SetProgressWindow(&progress);
        manager->SetProductInfo(&product);
        manager->SetViewBlock(SViewLinks{&executive, nullptr, &settings, nullptr});
    }
    void TearDown() override
    {
        // The manager is a singleton and outlives the fixture, so the pointers to the fixture's
        // members are taken back before those members go.
        manager->SetProgressWindow(nullptr);
        manager->SetProductInfo(nullptr);
        manager->SetViewBlock(SViewLinks{});
    }
    // The page always has the same file name, so a second call in one test replaces the first
    // page.
    std::wstring WritePage(const std::string& body)
    {
        const std::wstring page = source.File(L"online.html");
        EXPECT_TRUE(testsupport::WriteBytes(page, "<html><body>" + body + "</body></html>"));
        return titlenavtest::FileUrl(page);
    }
    // Writes a package such as 9201.vtp and returns a paragraph that links to it: the scheme,
    // "Template", the id, 1 and the package's file address, parted by bars.
    std::string TemplateAnchor(int id, const std::string& name)
    {
        const std::wstring package = source.File(std::to_wstring(id) + L".vtp");
        EXPECT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(id, nsWin::Utf8ToWide(name))));
        return "<p><a href=\"xtp://Template|" + std::to_string(id) + "|1|" +
               nsWin::WideToUtf8(titlenavtest::FileUrl(package)) + "\">" + name + "</a></p>";
    }

    // GDI+ and OLE are declared first, so they start before the other members and end after them.
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    shelltest::CTestExecutive executive;
    shelltest::CMemorySettings settings;
    titlenavtest::CQuietProgressWnd progress;
    titlenavtest::CTemplateFolder templates;
    testsupport::ScratchFolder source{L"online packages"};
    CPageAddress product;
    COnlineProfileManager* manager = COnlineProfileManager::GetInstance();
};

} // namespace

TEST_F(OnlineProfileDialog, ATemplateLinkInstallsAndTheDialogEndsWithOne)
{
    // Two template links and one title link: the list is expected to hold 2 rows, without the
    // third link.
    product.address = WritePage(TemplateAnchor(9201, "Northern lights") + TemplateAnchor(9202, "City at night") +
                                "<a href=\"xtp://titleid=9203|x\">A title link is not for this page</a>");
    std::vector<std::wstring> listed;
    LRESULT rows = -1;
    std::wstring status;
    bool pageNavigated = false;
    // The step has to run while ShowOnlineTemplates is blocking, so it is set to start 200
    // milliseconds later from the dialog's message loop.
    CLater step(
        [&] {
            CDlgOnlineProfile* page = OpenPage();
            ASSERT_NE(nullptr, page);
            testwin::PumpPending();
            listed = page->GetListedLinks();
            status = page->GetStatusText();
            nsSkin::CBitmapListBox* list = page->LinkList();
            ASSERT_NE(nullptr, list) << "the skin's list, as in the title dialog";
            rows = list->SendMessage(LB_GETCOUNT, 0, 0);
            RedrawWindow(page->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            testwin::PumpPending();
            titlenavtest::SaveScreenPng(page->GetWindowRect(), titlenavtest::ShotPath(L"titlenav-online.png"));
            // A double click on the "City at night" row.
            const LRESULT row = list->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(L"City at night"));
            // A search from -1 covers the whole list, and a text that is not found gives LB_ERR,
            // which is -1.
            ASSERT_GE(row, 0);
            list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            // LB_SETCURSEL sends the parent no notification, so the double click is told to the
            // dialog by hand, as the list box would do it.
            SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->m_hWnd), LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list->m_hWnd));
            // Read straight after SendMessage, so the package has to be installed by the time the
            // double click is handled.
            pageNavigated = page->IsInstalled();
            // Posted, not sent, so the step returns before the dialog starts to close.
            PostMessageW(page->m_hWnd, WM_CLOSE, 0, 0);
        },
        200);
    EXPECT_EQ(1, manager->ShowOnlineTemplates(nullptr));
    EXPECT_EQ(2u, listed.size());
    EXPECT_EQ(2, rows);
    EXPECT_EQ(L"Double-click a template to download and install it.", status);
    EXPECT_TRUE(pageNavigated);
    EXPECT_NE(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9202));
    // The template that was listed but not clicked must not be in the store.
    EXPECT_EQ(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9201));
    // The package is unpacked into a folder named by its id below Title, and nothing else is left
    // there.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Title", L"Title\\9202", L"Title\\9202\\Template.xml", L"Title\\9202\\back.png"}),
        templates.Contents());
}

// Where the page cannot be shown the dialog is the skin's window at the size of its list, not a
// large white system dialog: the skin's size, centred, dark where the list has no rows, and the
// rows in the skin's text colour.
TEST_F(OnlineProfileDialog, WithoutAPageTheSkinsListStandsInItsPlace)
{
    product.address = WritePage(TemplateAnchor(9221, "Harbour lights"));
    RECT window{};
    RECT work{};
    // The work area leaves out the taskbar; the dialog is expected in the middle of this area and
    // not of the full screen.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    COLORREF empty = 0;
    COLORREF dialogCorner = 0;
    bool browserHidden = false;
    CLater look(
        [&] {
            CDlgOnlineProfile* page = OpenPage();
            ASSERT_NE(nullptr, page);
            // The fallback layout is there only after navigation has failed, so the step waits for
            // the error before it measures.
            ASSERT_TRUE(testwin::PumpUntil([&] { return page->HasNavigationError(); }));
            // The browser counts as hidden when it stands left of the dialog's client area.
            browserHidden = page->Browser().GetRect().left < 0;
            window = page->GetWindowRect();
            nsSkin::CBitmapListBox* list = page->LinkList();
            ASSERT_NE(nullptr, list);
            RedrawWindow(page->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            testwin::PumpPending();
            const RECT client = list->GetClientRect();
            // The page has one link and so one row; a point 10 pixels above the bottom edge lies
            // on the empty part of the list.
            empty = testwin::WindowPixel(list->m_hWnd, client.right / 2, client.bottom - 10);
            dialogCorner = testwin::WindowPixel(page->m_hWnd, 586, 80);
            PostMessageW(page->m_hWnd, WM_CLOSE, 0, 0);
        },
        100);
    EXPECT_EQ(0, manager->ShowOnlineTemplates(nullptr));
    EXPECT_TRUE(browserHidden);
    EXPECT_EQ(600, window.right - window.left);
    EXPECT_EQ(440, window.bottom - window.top);
    // Halving whole numbers can round either way, so the centres may differ by one pixel.
    EXPECT_NEAR((work.left + work.right) / 2, (window.left + window.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (window.top + window.bottom) / 2, 1);
    // The three channels together stay below 192, an average under 64 each, which a white or light
    // grey system background would far exceed.
    EXPECT_LT(GetRValue(empty) + GetGValue(empty) + GetBValue(empty), 3 * 64) << "the list is the skin's dark one";
    EXPECT_LT(GetRValue(dialogCorner) + GetGValue(dialogCorner) + GetBValue(dialogCorner), 3 * 64);
}

// With no page to show and no template to list, the empty list does not stand there without a
// word: the dialog says why it is empty and what the user can do.
TEST_F(OnlineProfileDialog, AnEmptyListSaysWhyAndWhatToDo)
{
    // Names under .example are reserved and belong to no real site, so this navigation is bound to
    // fail.
    product.address = L"https://templates.vostrel.example/online/";
    std::wstring status;
    int rows = -1;
    CLater look(
        [&] {
            CDlgOnlineProfile* page = OpenPage();
            ASSERT_NE(nullptr, page);
            ASSERT_TRUE(testwin::PumpUntil([&] { return page->HasNavigationError(); }));
            // Read after the error, because the explanation depends on the navigation having
            // failed.
            status = page->GetStatusText();
            rows = static_cast<int>(page->LinkList()->SendMessage(LB_GETCOUNT));
            RedrawWindow(page->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            testwin::PumpPending();
            testsupport::SaveWindowShot(page->m_hWnd, testsupport::ShotPath(L"online-templates-empty.png"));
            PostMessageW(page->m_hWnd, WM_CLOSE, 0, 0);
        },
        100);
    EXPECT_EQ(0, manager->ShowOnlineTemplates(nullptr));
    EXPECT_EQ(0, rows);
    EXPECT_NE(std::wstring::npos, status.find(L"https://templates.vostrel.example/online/"))
        << "why: the page it asked for";
    EXPECT_NE(std::wstring::npos, status.find(L"internet")) << "what to do";
    EXPECT_NE(std::wstring::npos, status.find(L"Titles page")) << "where the titles it has are";
}

TEST_F(OnlineProfileDialog, ClosedWithoutAnInstallItEndsWithTwo)
{
    // The page does offer a package that could be installed, so the empty template folder at the
    // end comes from nothing having been clicked.
    product.address = WritePage(TemplateAnchor(9211, "Unused"));
    CLater close(
        [&] {
            CDlgOnlineProfile* page = OpenPage();
            ASSERT_NE(nullptr, page);
            EXPECT_EQ(product.address, page->GetPageAddress());
            PostMessageW(page->m_hWnd, WM_CLOSE, 0, 0);
        },
        100);
    // The call returns 0 when the dialog is closed with no template installed, against 1 after an
    // install.
    EXPECT_EQ(0, manager->ShowOnlineTemplates(nullptr));
    EXPECT_TRUE(templates.Contents().empty());
}

// No dialog is opened: the manager is asked for the address alone. It is asked again after the
// product's answer changes, so a value kept from the first call would fail.
TEST_F(OnlineProfileDialog, WithoutAnAddressTheDefaultPageIsAsked)
{
    product.address.clear();
    EXPECT_EQ(L"https://templates.vostrel.example/online/", manager->OnlineTemplatesAddress());
    product.address = L"file:///C:/pages/online.html";
    EXPECT_EQ(L"file:///C:/pages/online.html", manager->OnlineTemplatesAddress());
}
