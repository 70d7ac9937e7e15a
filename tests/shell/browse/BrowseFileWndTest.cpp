// The browser page made from the default skin inside the main window: its three pages switched
// by its tab buttons, grown with the window, and a look at the pane holding pictures.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>

#include "classlib/OleDragDrop.h"
#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "interfaces/SkinScrollBar.h"
#include "media/ImageThumbnailCtrl.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/browse/BrowseFileWnd.h"
#include "shell/views/browse/WorkDialog.h"
#include "skin/SkinButton.h"
#include "skin/SkinState.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/browse/BrowseTestSupport.h"
#include "tests/support/LanguageFileText.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace browsetest;

// Looks through the views a host dialog made and compares names without regard to case. The first
// view with the name decides: if it is not a View, the cast gives null and the search does not go
// on. The host keeps the view; callers only borrow the pointer.
template <typename View>
View* FindView(const CSkinDialogEx& host, const wchar_t* name)
{
    for (IMorviAppModuleView* view : host.GetAppViews()) {
        wchar_t found[128] = {};
        if (view && SUCCEEDED(view->GetName(found, 128)) && lstrcmpiW(found, name) == 0)
            return dynamic_cast<View*>(view);
    }
    return nullptr;
}

// Runs the real main dialog inside the test process, with a counting executive and settings held
// in memory. SetUp finds the browse page in the main window, then the media pane inside the browse
// page, and the tests work through these two pointers.
class BrowsePageTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillSettings(settings, data.Path());
        const std::wstring skinFile = DefaultSkinFolder() + L"skin.ini";
        // The skin file and the scroll bar skin are set before the main window is created, because
        // its pages are built from the skin during Create.
        nsSkin::SetSkinFile(skinFile);
        SkinSB_InitializeApp();
        SkinSB_LoadSkin(nsWin::WideToAnsi(skinFile).c_str(), "SCROLLBAR");
        // The block holds the addresses of fixture members, so these must outlive the main window.
        // It is handed over before Create, which already makes the views.
        factory.block = {&executive, &factory, &settings, nullptr};
        main.SetViewBlock(factory.block);
        ASSERT_TRUE(main.Create(CMainAppDlg::kTemplate));
        main.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        main.ShowWindow(SW_SHOWNOACTIVATE);
        SetForegroundWindow(main.m_hWnd);
        testwin::PumpPending();
        // The search goes one level at a time: the browse page is a view of the main window, and
        // the list pane is a view of the browse page.
        browse = FindView<CBrowseFileWnd>(main, L"BrowseFileWnd");
        ASSERT_TRUE(browse);
        pane = FindView<CWorkDialog>(*browse, L"ListWnd");
        ASSERT_TRUE(pane);
    }
    void TearDown() override
    {
        // SetUp can fail before the window exists, so the handle is checked. The window goes first
        // and its pending messages are handled before the scroll bar skin is shut down, while the
        // members it uses are still alive.
        if (main.m_hWnd)
            main.DestroyWindow();
        testwin::PumpPending();
        SkinSB_UninitializeApp();
    }

    bool Visible(int page) { return ::IsWindowVisible(browse->GetPageWindow(page)) != FALSE; }
    // Clicks the middle of the button and then handles the messages that causes, so the page has
    // switched when this returns. If the button is missing, the ASSERT marks the test as failed
    // but leaves only this function; the calling test goes on.
    void Press(const wchar_t* button)
    {
        nsSkin::CSkinButton* tab = browse->FindButton(button);
        ASSERT_TRUE(tab) << nsWin::WideToAnsi(button);
        const RECT client = tab->GetClientRect();
        ClickAt(tab->m_hWnd, POINT{client.right / 2, client.bottom / 2});
        testwin::PumpPending();
    }

    // Members are destroyed in reverse order, so GDI+ and OLE, declared first, end after the
    // windows and views that use them. For the same reason, main stands after the executive,
    // settings and factory it points to.
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    testsupport::ScratchFolder data{L"browse-page-data"};
    CCountingExecutive executive;
    shelltest::CMemorySettings settings;
    CBrowseFactory factory;
    CMainAppDlg main;
    // Both pointers are set by SetUp and borrowed from the window tree, so the fixture does not
    // delete them.
    CBrowseFileWnd* browse = nullptr;
    CWorkDialog* pane = nullptr;
};

// Fixes the state right after creation, from which the other tests start: all pages already have
// windows, only the media page is visible, and the executive holds 1 for its tab.
TEST_F(BrowsePageTest, ThePageHoldsTheMediaPaneShownAndTheTemplatePagesHidden)
{
    for (int page = 0; page < CBrowseFileWnd::kPageCount; ++page)
        EXPECT_TRUE(browse->GetPageWindow(page)) << "page " << page;
    EXPECT_EQ(browse->GetPageWindow(CBrowseFileWnd::kMediaPage), pane->m_hWnd);
    EXPECT_EQ(browse->GetCurrentPage(), CBrowseFileWnd::kMediaPage);
    EXPECT_TRUE(Visible(CBrowseFileWnd::kMediaPage));
    EXPECT_FALSE(Visible(CBrowseFileWnd::kTitlePage));
    EXPECT_FALSE(Visible(CBrowseFileWnd::kEffectPage));
    EXPECT_EQ(executive.GetValue(L"BtnMediaView", 0), 1);
    // The pane's own view, the folder list, from the same factory.
    EXPECT_TRUE(pane->GetLayoutRecord(1).Window());
    EXPECT_TRUE(pane->GetViewer());
}

// A tab pressed as the user does, with no repaint of the whole page after it: where the hidden
// import button was, the bar goes on whole, up to the edge of the face the page's picture
// carries a little past the button.
TEST_F(BrowsePageTest, TheImportButtonLeavesNoOutlineOnTheTemplatePages)
{
    auto* import = browse->FindButton(L"BtnImportFile");
    ASSERT_TRUE(import);
    RECT face{};
    ::GetWindowRect(import->m_hWnd, &face);
    ::MapWindowPoints(nullptr, browse->m_hWnd, reinterpret_cast<POINT*>(&face), 2);
    ::RedrawWindow(main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    // The media tab stands between the two template tabs on purpose for the check: it shows the
    // import button again, so the effect tab has to hide it anew.
    for (const wchar_t* tab : {L"BtnTitleView", L"BtnMediaView", L"BtnEffectView"}) {
        Press(tab);
        // On the media page the button is meant to be seen, so there is nothing to look for.
        if (::IsWindowVisible(import->m_hWnd))
            continue;
        // The reference colour is taken 3 pixels left of the button at half its height, just
        // outside the area scanned below, which begins 2 pixels left of it.
        const COLORREF bar = testwin::WindowPixel(browse->m_hWnd, face.left - 3, (face.top + face.bottom) / 2);
        int marked = 0;
        // The scan goes 2 pixels past the button on each side, so a button of 100 by 20 is read as
        // 104 by 24. Each pixel that differs from the bar adds 1.
        for (int y = face.top - 2; y < face.bottom + 2; ++y)
            for (int x = face.left - 2; x < face.right + 2; ++x)
                marked += testwin::WindowPixel(browse->m_hWnd, x, y) != bar;
        EXPECT_EQ(0, marked) << nsWin::WideToAnsi(tab) << ": pixels of the button's face left on the bar";
        SaveWindowShot(browse->m_hWnd, ShotPath(L"browse-page-after-" + std::wstring(tab) + L".png"));
    }
}

// How wide a button's caption is drawn with the button's own font, where nothing cuts it.
int InkWidth(nsSkin::CSkinButton& button)
{
    // Draws the caption in white on a black bitmap 800 pixels wide, with the button's own height,
    // and looks for the rightmost pixel that is not black. The width is counted from the bitmap's
    // left edge, so any space before the first letter is included.
    const RECT client = button.GetClientRect();
    const int width = 800;
    const int height = client.bottom;
    BITMAPINFO info{};
    // The negative height makes the rows run from top to bottom, and 32 bits per pixel leave no
    // padding between them. That is why pixel (x, y) can be read at y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // Left alignment makes the rightmost ink equal to the width, and passing the whole bitmap as
    // the rectangle keeps the button's edge from cutting the text.
    button.DrawBtnText(dc, all, RGB(255, 255, 255), DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ::GdiFlush();
    int right = 0;
    // These are the bitmap's own bytes, read without GDI. The flush before this makes sure that
    // batched drawing has reached them.
    const auto* pixels = static_cast<const DWORD*>(bits);
    // The mask ignores the unused top byte of each pixel, so a faint smoothed edge counts as ink.
    // If the last one is in column 57 the result is 58; if nothing was drawn it stays 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[y * width + x] & 0xFFFFFF)
                right = std::max(right, x + 1);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return right;
}

// The import button's caption fits inside the button in English and in German.
TEST_F(BrowsePageTest, TheImportButtonsCaptionFitsInEveryLanguage)
{
    auto* import = browse->FindButton(L"BtnImportFile");
    ASSERT_TRUE(import);
    const std::map<std::wstring, std::wstring> german =
        testsupport::ReadLanguageSections(testsupport::ProgramFolder() + L"Language\\Deutsch.lng", {L"BrowseFileWnd"});
    // Guards german.at below, which throws when the key is missing.
    ASSERT_TRUE(german.count(L"Import"));
    const RECT client = import->GetClientRect();
    const RECT& margins = import->GetTextMargins();
    // The space left for text is the client width less both margins: 90 wide with margins of 20
    // and 6 leaves 64.
    const int room = client.right - margins.left - margins.right;
    for (const std::wstring& caption : {std::wstring(L"Import"), german.at(L"Import")}) {
        import->SetWindowText(caption.c_str());
        const int ink = InkWidth(*import);
        // An empty drawing has width 0 and would pass the next check, so some ink is required
        // first.
        EXPECT_GT(ink, 0) << nsWin::WideToUtf8(caption);
        EXPECT_LE(ink, room) << nsWin::WideToUtf8(caption) << " is cut by the button's edge";
    }
}

// Walks through the tabs and, after each press, compares the visible page, the values held by the
// executive and the import button with what that page should show.
TEST_F(BrowsePageTest, TheThreeTabsSwitchThePages)
{
    struct SStep {
        const wchar_t* button;
        int page;
    };
    // The page starts on media. The steps go from media to a template page, between the template
    // pages both ways, and back to media. The last step presses the current tab again, which must
    // leave it current and its value at 1.
    const SStep steps[] = {{L"BtnTitleView", CBrowseFileWnd::kTitlePage},
                           {L"BtnEffectView", CBrowseFileWnd::kEffectPage},
                           {L"BtnTitleView", CBrowseFileWnd::kTitlePage},
                           {L"BtnMediaView", CBrowseFileWnd::kMediaPage},
                           {L"BtnMediaView", CBrowseFileWnd::kMediaPage}};
    // Indexed by page number below, so the order must follow the page constants of CBrowseFileWnd.
    const wchar_t* tabs[3] = {L"BtnTitleView", L"BtnMediaView", L"BtnEffectView"};
    for (const SStep& step : steps) {
        Press(step.button);
        const std::string what = nsWin::WideToAnsi(step.button);
        EXPECT_EQ(browse->GetCurrentPage(), step.page) << what;
        for (int page = 0; page < CBrowseFileWnd::kPageCount; ++page) {
            EXPECT_EQ(Visible(page), page == step.page) << what << ", page " << page;
            // Exactly one tab may hold 1. The others must read 0, so a value left over from the
            // previous page fails here.
            EXPECT_EQ(executive.GetValue(tabs[page], 0), page == step.page ? 1 : 0)
                << what << ", " << nsWin::WideToAnsi(tabs[page]);
        }
        EXPECT_TRUE(executive.Raised(step.button).empty()) << "the page handles its tabs itself";
        auto* import = browse->FindButton(L"BtnImportFile");
        ASSERT_TRUE(import);
        EXPECT_EQ(::IsWindowVisible(import->m_hWnd) != FALSE, step.page == CBrowseFileWnd::kMediaPage)
            << what << ": the import button shows on the media page only";
        if (step.page == CBrowseFileWnd::kEffectPage) {
            ::RedrawWindow(browse->m_hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
            SaveWindowShot(browse->m_hWnd, ShotPath(L"browse-page-transitions.png"));
            // No face of the hidden button is left on the bar.
            RECT face{};
            ::GetWindowRect(import->m_hWnd, &face);
            ::MapWindowPoints(nullptr, browse->m_hWnd, reinterpret_cast<POINT*>(&face), 2);
            const COLORREF bar = testwin::WindowPixel(browse->m_hWnd, face.left - 3, (face.top + face.bottom) / 2);
            // Reads every third pixel along the middle row of the hidden button and compares it
            // with the bar just to its left.
            for (int x = face.left; x < face.right; x += 3)
                EXPECT_EQ(testwin::WindowPixel(browse->m_hWnd, x, (face.top + face.bottom) / 2), bar) << "x " << x;
        }
    }
    // A false result means that the page did not take the command itself, unlike the tab names it
    // handles above.
    EXPECT_FALSE(browse->ProcessCommand(L"BtnImportFile")) << "other names go on to the command table";
}

TEST_F(BrowsePageTest, ThePagesGrowWithThePageButNeverShrinkBelowTheirStart)
{
    // The start rectangle of the media pane serves for all three pages below, which must therefore
    // share one place.
    const RECT pageStart = shelltest::ChildRect(pane->m_hWnd);
    const RECT browseStart = browse->GetWindowRect();
    main.SetWindowPos(nullptr, 0, 0, 1100 + 200, 700 + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    testwin::PumpPending();
    const RECT browseNow = browse->GetWindowRect();
    // The growth is measured on the browse page itself, since the page need not take all of the
    // 200 and 80 added to the main window.
    const int dW = (browseNow.right - browseNow.left) - (browseStart.right - browseStart.left);
    const int dH = (browseNow.bottom - browseNow.top) - (browseStart.bottom - browseStart.top);
    // With no growth the comparisons below would hold even if the pages ignored the new size.
    ASSERT_GT(dW, 0);
    ASSERT_GT(dH, 0);
    for (int page = 0; page < CBrowseFileWnd::kPageCount; ++page) {
        const RECT r = shelltest::ChildRect(browse->GetPageWindow(page));
        EXPECT_EQ(r.left, pageStart.left) << page;
        EXPECT_EQ(r.right, pageStart.right + dW) << page;
        EXPECT_EQ(r.bottom, pageStart.bottom + dH) << page;
    }
    // Each page heard its new size first.
    EXPECT_EQ(pane->GetMaxTrackSize().cx, pageStart.right + dW - pageStart.left);
    EXPECT_EQ(pane->GetMaxTrackSize().cy, pageStart.bottom + dH - pageStart.top);
    // The viewer inside stretches with the pane.
    EXPECT_EQ(shelltest::ChildRect(pane->GetViewer()->m_hWnd).right, 152 + 385 + dW);

    // Kept from the grown state, not from the start: a page that becomes too small must leave its
    // pane as it last was.
    const RECT grown = shelltest::ChildRect(pane->m_hWnd);
    // Only the width drops, to 300; the height is the one the page had at its start.
    browse->MoveWindow(RECT{browseStart.left, browseStart.top, browseStart.left + 300,
                            browseStart.top + (browseStart.bottom - browseStart.top)});
    testwin::PumpPending();
    EXPECT_EQ(shelltest::ChildRect(pane->m_hWnd).right, grown.right) << "smaller than at its start: unchanged";
}

// In a grown main window the import button moves along the bar; on the template pages, where it
// is hidden, no outline of it is left anywhere on the bar.
TEST_F(BrowsePageTest, AGrownWindowsTemplatePagesShowNoOutlineOfTheImportButton)
{
    main.SetWindowPos(nullptr, 0, 0, 1100 + 160, 700 + 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    testwin::PumpPending();
    auto* import = browse->FindButton(L"BtnImportFile");
    ASSERT_TRUE(import);
    // Despite the plural, this is the rectangle of the effect tab alone. The scan of the bar
    // begins 6 pixels to the right of it.
    RECT tabs{};
    ::GetWindowRect(browse->FindButton(L"BtnEffectView")->m_hWnd, &tabs);
    ::MapWindowPoints(nullptr, browse->m_hWnd, reinterpret_cast<POINT*>(&tabs), 2);
    // The media tab is left out because the import button is visible there and would count as
    // marks.
    for (const wchar_t* tab : {L"BtnTitleView", L"BtnEffectView"}) {
        Press(tab);
        ::RedrawWindow(browse->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
        testwin::PumpPending();
        SaveWindowShot(browse->m_hWnd, ShotPath(std::wstring(L"browse-grown-") + tab + L".png"));
        const RECT client = browse->GetClientRect();
        // Right of the tabs, the bar is one colour in the rows the button would take.
        const COLORREF bar = testwin::WindowPixel(browse->m_hWnd, tabs.right + 6, (tabs.top + tabs.bottom) / 2);
        // Reads every second pixel of every second row, from 1 pixel inside the tab's top and
        // bottom to just before the client edge. A tab from 10 to 34 is read in rows 11, 13 and so
        // on up to 31.
        int marks = 0;
        for (int y = tabs.top + 1; y < tabs.bottom - 1; y += 2)
            for (int x = tabs.right + 6; x < client.right - 2; x += 2)
                marks += testwin::WindowPixel(browse->m_hWnd, x, y) != bar;
        EXPECT_EQ(0, marks) << nsWin::WideToAnsi(tab) << ": pixels of another colour on the bar";
    }
}

// What a user sees: the main window with the media pane holding pictures, one of them selected.
TEST_F(BrowsePageTest, Screenshot_ThePaneHoldingPictures)
{
    testsupport::ScratchFolder media(L"browse-shot");
    const COLORREF colours[] = {RGB(230, 120, 40), RGB(40, 120, 200), RGB(40, 150, 60),  RGB(200, 60, 120),
                                RGB(220, 200, 60), RGB(90, 60, 200),  RGB(60, 190, 190), RGB(180, 90, 40)};
    std::vector<std::wstring> paths;
    // More than one screen holds: the skinned scroll bar shows.
    for (int i = 0; i < 14; ++i) {
        paths.push_back(media.File(L"holiday " + std::to_wstring(i + 1) + L".png"));
        // Every third picture, starting with the first, is a 900 by 900 square and the rest are
        // 1600 by 900, which gives 5 squares and 9 wide ones. The 8 colours start again with the
        // ninth picture.
        ASSERT_TRUE(WritePicture(paths.back(), i % 3 == 0 ? 900 : 1600, 900, colours[i % 8]));
    }
    // LastFolder receives the path without its final character.
    const std::wstring folder = media.Path().substr(0, media.Path().size() - 1);
    settings.values[L"LastFolder"] = folder;
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(paths), 3, nullptr));
    auto& viewer = *pane->GetViewer();
    // Indexes start at 0, so this selects the second item. The last argument is the mask of the
    // state bits to change.
    viewer.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The thumbnails are not ready when ShowFiles returns, so messages are pumped until items 0 to
    // 5, both included, are made. Without this the screenshot could show unfinished items.
    EXPECT_TRUE(testwin::PumpUntil([&] { return viewer.AreItemsMade(0, 5); })) << "the pictures of the first six";
    pane->UpdateUI(L"FolderName");
    ::RedrawWindow(main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    testwin::PumpPending();
    EXPECT_TRUE(SaveWindowShot(main.m_hWnd, ShotPath(L"browse-pane-pictures.png")));
}

// The media page's picture list as the module makes it: files dropped on it that the program
// cannot use are named in one message with their reasons; the rest is added.
TEST(MediaPagePictures, AreNamedWhenTheyCannotBeUsedAndTheRestIsAdded)
{
    // This test does not use the fixture and needs its own GDI+ session, declared first so that it
    // outlasts the view.
    nsWin::CGdiplusSession gdiplus;
    testsupport::ScratchFolder data{L"media-page-data"};
    testsupport::ScratchFolder media{L"media-page-files"};
    ASSERT_TRUE(WritePicture(media.File(L"Strand.png"), 120, 80, RGB(0, 120, 200)));
    // The length is given because the text begins with null bytes, at which a plain C string would
    // end. The literal is split after \x18 because "f" is a hex digit and would otherwise be read
    // as part of the escape.
    ASSERT_TRUE(testsupport::WriteBytes(media.File(L"photo.heic"), std::string("\0\0\0\x18"
                                                                               "ftypheic",
                                                                               12)));
    // The extension says picture but the content is text, so this file has to be refused for a
    // different reason than photo.heic.
    ASSERT_TRUE(testsupport::WriteBytes(media.File(L"broken.jpg"), "no picture in here"));
    CCountingExecutive executive;
    shelltest::CMemorySettings settings;
    FillSettings(settings, data.Path());
    CBrowseFactory factory;
    factory.block = {&executive, &factory, &settings, nullptr};
    CHostWindow host;
    ASSERT_TRUE(host.Open(600, 300));
    const RECT rect{0, 0, 600, 300};
    IMorviAppModuleView* view = nullptr;
    // The view is made by name through the factory, so the list is tested as the module creates it
    // and not as a class built directly.
    ASSERT_EQ(S_OK, factory.CreateView(L"ImageThumblist", host.m_hWnd, &rect, L"30,30,30,250,250,250", &view));
    auto* strip = dynamic_cast<CImageThumbnailCtrl*>(view);
    ASSERT_TRUE(strip);
    {
        // Must exist before the drop is sent: SendMessageW does not return until the drop is
        // handled, and the message box shown meanwhile needs someone to answer it.
        testsupport::CMessageBoxAnswerer user;
        user.SaveShotsAs(L"media-page-refusal");
        ::SendMessageW(strip->m_hWnd, WM_DROPFILES,
                       reinterpret_cast<WPARAM>(MakeFileListBlock(
                           {media.File(L"broken.jpg"), media.File(L"Strand.png"), media.File(L"photo.heic")})),
                       0);
        testwin::PumpPending();
        // Comparing the whole vector demands exactly one message. The refused files appear in the
        // order they were dropped, and the usable one between them is not mentioned.
        EXPECT_EQ(user.Texts(),
                  (std::vector<std::wstring>{
                      L"These files were not added:\n"
                      L"\u2022 broken.jpg: it is not a picture the program can read\n"
                      L"\u2022 photo.heic: it is not a picture, video or music file the program can use"}));
    }
    std::vector<std::wstring> paths;
    strip->GetAllPaths(paths);
    EXPECT_EQ(paths, (std::vector<std::wstring>{media.File(L"Strand.png")}));
    // The view goes back through the factory that made it, while its parent window still exists.
    factory.DestroyView(view);
    host.DestroyWindow();
    testwin::PumpPending();
}

} // namespace
