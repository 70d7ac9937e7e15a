// The template pages and the template group list as the view factory makes them from the default
// skin, inside the browser page: the groups listed and chosen with the mouse and the keyboard,
// the grid following the chosen group, the pages stretching, and templates dragged from a page's
// grid onto the storyboard.
#include <gtest/gtest.h>

#include "interfaces/LanguageManager.h"

#include <algorithm>
#include <memory>

#include "common/CaseFold.h"
#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "interfaces/MediaEditor.h"
#include "interfaces/MediaVault.h"
#include "interfaces/SkinScrollBar.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/storyboard/ProfileListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/SkinThumbListCtl.h"
#include "shell/views/storyboard/StoryboardViewFactory.h"
#include "shell/views/storyboard/TemplateWnd.h"
#include "shell/views/storyboard/TitleWnd.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/storyboard/StoryboardViewSupport.h"

using namespace nsStoryboard;
using namespace storyboard_test;

namespace {

// Drives the template browser page, built from the default skin, with real windows and input, and
// with doubles for the executive, the settings, the thumbnail cache and the editor. Expected
// values come from the template store and skin.ini. One fixture builds the browser page and finds
// its two template pages; a test shows a page, clicks its list or drags a cell, and pumps messages
// before it reads the result. The other fixture puts a lone group list on a host window that
// records what the list reports.
std::wstring DefaultSkinFolder()
{
    return testsupport::ProgramFolder() + L"Skins\\Default";
}

// The titles a group shows: its own, and those of groups the store does not list.
std::vector<int> TitleIdsOfGroup(int groupId)
{
    // The store is one instance for the whole process, so a group or title that one test loads is
    // seen by whatever runs after it.
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();
    const std::vector<SC_Title_Group> groups = store->GetTitleGroups();
    std::vector<int> ids;
    for (const SC_Title_Profile& title : store->titles.titles) {
        // A title whose group id matches no listed group counts for every group asked about. With
        // groups 1 and 2 listed, a title of group 978 is returned for 1 and for 2.
        const bool listed = std::any_of(groups.begin(), groups.end(),
                                        [&title](const SC_Title_Group& group) { return group.id == title.groupId; });
        if (title.groupId == groupId || !listed)
            ids.push_back(title.id);
    }
    return ids;
}

// The ids come in the order of the grid's cells, so comparing two such vectors checks the order of
// the cells as well as their number.
std::vector<int> CellIds(const CSkinThumbListCtl& grid)
{
    std::vector<int> ids;
    for (const auto& cell : grid.Cells())
        ids.push_back(cell->id);
    return ids;
}

// GetWindowRect gives screen coordinates. Mapping from the null window converts them to the
// parent's client area, and the count of 2 treats the RECT as its two corner points.
RECT RectInParent(HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The rectangle is in the list's own client coordinates, which is what the clicks and the pixel
// reads on the list's window work with. It is fetched anew for each use, as rows can move.
RECT RowRect(const CProfileListCtrl& list, int row)
{
    RECT rect{};
    list.SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// "x,y,w,h,params" of a view entry of the default skin.
bool SkinViewEntry(const std::wstring& section, const std::wstring& name, RECT& rect, std::wstring& params)
{
    const CSkinIniFile ini(DefaultSkinFolder() + L"\\skin.ini");
    // Entries of the section are keyed by number, so keys 1 to 19 are tried in turn until one
    // starts with the name. A missing key reads as empty text, does not match, and does not end
    // the search.
    for (int n = 1; n < 20; ++n) {
        std::wstring value = ini.GetString(section, std::to_wstring(n), L"");
        const size_t comma = value.find(L',');
        // The name is the text before the first comma and has to match exactly, including case. An
        // entry with no comma is compared whole.
        if (value.substr(0, comma) != name)
            continue;
        // Drops the name and its comma: "SlideList,10,20,300,80,rest" becomes "10,20,300,80,rest".
        value = value.substr(comma + 1);
        rect = nsSkin::ReadSkinRect(value);
        // Taken after ReadSkinRect has had the string, so params holds whatever that call leaves
        // in it. Copying before the call could give a different text.
        params = value;
        return true;
    }
    return false;
}

// A cache that holds one frame, a green 16 x 9 packed bitmap, for every path it is asked for.
class CGreenFrameCache final : public IThumbnailCache {
public:
    // Each path is noted before the buffer is checked, so a lookup that fails for lack of room is
    // counted too.
    std::vector<std::wstring> asked;

    int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) override
    {
        asked.push_back(path);
        BITMAPINFOHEADER header{sizeof(header), 16, 9, 1, 32, BI_RGB};
        header.biSizeImage = 16 * 9 * 4;
        // 40 bytes of header and 16 * 9 * 4 = 576 bytes of pixels make 616. At 32 bits a pixel
        // there is no colour table and no padding at the end of a row, so the pixels follow the
        // header directly.
        const int length = static_cast<int>(sizeof(header) + header.biSizeImage);
        // With no buffer, no size or too little room, the answer is 0 and the caller's memory
        // stays untouched. A caller with room passes its capacity in size and gets the used length
        // back in it.
        if (!buffer || !size || *size < length)
            return 0;
        memcpy(buffer, &header, sizeof(header));
        auto* pixels = reinterpret_cast<DWORD*>(buffer + sizeof(header));
        // In memory the bytes run blue, green, red, alpha, so this value is RGB(0, 200, 0), the
        // colour the test looks for on the strip. One colour throughout also makes the row order
        // of the bitmap irrelevant.
        for (int i = 0; i < 16 * 9; ++i)
            pixels[i] = 0xFF00C800; // green
        *size = length;
        info[0] = info[1] = 0;
        return 1;
    }
    // Answers 0 and keeps nothing, so a later lookup still gets the green frame.
    int STDMETHODCALLTYPE Store(const wchar_t*, const BYTE*, int, const int[2]) override { return 0; }
};

// An editor whose title editor gives back one text of its own.
class CTextEditor final : public IMediaEditor {
public:
    int titleEdits = 0;

    HRESULT EditVideo(wchar_t*, SIZE) override { return S_FALSE; }
    HRESULT EditPicture(wchar_t*) override { return S_FALSE; }
    const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) override
    {
        ++titleEdits;
        // The result points into this object, so it is good until the next EditTitle or the end of
        // the editor. The id and the other fields stay those of the given title; the texts are
        // replaced by exactly one.
        m_edited = *title;
        m_edited.texts.assign(1, SC_Title_Text{});
        m_edited.texts[0].content = L"Edited";
        return &m_edited;
    }

private:
    SC_Title_Profile m_edited;
};

// Builds the browser page anew for each test, while GDI+, OLE and the skinned scroll bars are set
// up once for the suite. The two page pointers are borrowed from m_browse and are good only as
// long as it lives.
class TemplatePages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_gdiplus = std::make_unique<nsWin::CGdiplusSession>();
        // OLE has to be initialized on this thread before any window can take part in its drag and
        // drop.
        s_ole = std::make_unique<nsWin::COleInit>();
        SkinSB_InitializeApp();
        // The scroll bar skin is loaded after SkinSB_InitializeApp, from the same skin.ini the
        // pages are read from.
        SkinSB_LoadSkin(nsWin::WideToAnsi(DefaultSkinFolder() + L"\\skin.ini").c_str(), "SCROLLBAR");
    }
    // Undoes the set-up in reverse order, so the scroll bars are gone before OLE and GDI+ are shut
    // down.
    static void TearDownTestSuite()
    {
        SkinSB_UninitializeApp();
        s_ole.reset();
        s_gdiplus.reset();
    }

    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but TearDown still runs. That is why TearDown
        // has to cope with a page or host that was not made.
        ASSERT_TRUE(testsupport::FileExists(DefaultSkinFolder() + L"\\skin.ini")) << "the default skin is built";
        // The links are set before any view is created, since both the browser page and the views
        // the factory makes are given them at creation.
        m_factory.links.block = SViewLinks{&m_executive, &m_factory, &m_settings, nullptr};
        ASSERT_TRUE(m_host.Open(1100, 700));
        RECT rect{};
        std::wstring params;
        // Position and parameters come from the main dialog's own entry, so the page has the size
        // it is given by the skin and not one chosen by the test.
        ASSERT_TRUE(SkinViewEntry(L"MainDlg/APPVIEWS", L"BrowseFileWnd", rect, params));
        m_browse = std::make_unique<CSkinDialogChild>(CSkinDialogEx::kChildTemplate);
        m_browse->SetViewBlock(m_factory.links.block);
        m_browse->SetSkinName(L"BrowseFileWnd");
        ASSERT_TRUE(m_browse->CreateChild(&rect, &m_host, params.c_str(), CSkinDialogEx::kChildTemplate));
        // Anchoring is switched off before the page is moved to its skin rectangle, so the move is
        // made with the page no longer anchored to the host.
        m_browse->SetAnchoring(false);
        m_browse->MoveWindow(rect);
        m_browse->ShowWindow(SW_SHOW);
        for (IMorviAppModuleView* view : m_browse->GetAppViews()) {
            wchar_t name[64] = {};
            view->GetName(name, 64);
            // Views are told apart by name, whatever its case. The cast yields null if the skin
            // gives that name to another kind of view, and the ASSERT after the loop catches that.
            if (nsWin::EqualsNoCase(name, L"TitleView"))
                m_titlePage = dynamic_cast<CTemplateWnd*>(view);
            if (nsWin::EqualsNoCase(name, L"EffectView"))
                m_effectPage = dynamic_cast<CTemplateWnd*>(view);
        }
        ASSERT_TRUE(m_titlePage && m_effectPage) << "the browser page's skin names both template pages";
        testwin::PumpPending();
    }
    void TearDown() override
    {
        // The browser page goes first, while its parent window still exists. The last pump handles
        // messages the destruction left in the queue.
        m_browse.reset();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        testwin::PumpPending();
    }

    // Shows one template page and hides the other. The forced redraw with RDW_UPDATENOW paints at
    // once, so a window shot or a drag that follows does not meet a page still waiting for its
    // paint message.
    void Show(CTemplateWnd* page)
    {
        m_titlePage->ShowWindow(page == m_titlePage ? SW_SHOW : SW_HIDE);
        m_effectPage->ShowWindow(page == m_effectPage ? SW_SHOW : SW_HIDE);
        ::RedrawWindow(m_host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testwin::PumpPending();
    }

    // Creates a view of the main dialog through the factory, at the place the skin gives it. The
    // result is null if the view is of another class, so callers assert on it.
    template <typename View>
    View* MakeMainView(const wchar_t* name)
    {
        RECT rect{};
        std::wstring params;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(SkinViewEntry(L"MainDlg/APPVIEWS", name, rect, params));
        IMorviAppModuleView* view = nullptr;
        EXPECT_EQ(m_factory.CreateView(name, m_host.m_hWnd, &rect, params.c_str(), &view), S_OK);
        // The fixture takes ownership before the cast, so a view of the wrong class is released as
        // well. A null view is harmless here: unique_ptr does not call its deleter for null.
        m_mainViews.emplace_back(view);
        return dynamic_cast<View*>(view);
    }

    static std::unique_ptr<nsWin::CGdiplusSession> s_gdiplus;
    static std::unique_ptr<nsWin::COleInit> s_ole;
    CTestSettings m_settings{DefaultSkinFolder()};
    CRecordingExecutive m_executive;
    CStoryboardFactory m_factory;
    CHostWindow m_host;
    std::unique_ptr<CSkinDialogChild> m_browse;
    CTemplateWnd* m_titlePage = nullptr;
    CTemplateWnd* m_effectPage = nullptr;
    // Views are given up through their own Destroy, not with delete.
    struct SViewRelease {
        void operator()(IMorviAppModuleView* view) const { view->Destroy(); }
    };
    // Declared last and so destroyed first: the views go before the factory, settings and
    // executive they were made with, though after TearDown has destroyed the host window.
    std::vector<std::unique_ptr<IMorviAppModuleView, SViewRelease>> m_mainViews;
};

std::unique_ptr<nsWin::CGdiplusSession> TemplatePages::s_gdiplus;
std::unique_ptr<nsWin::COleInit> TemplatePages::s_ole;

TEST_F(TemplatePages, TheBrowserPageHoldsTheTitlePageAndTheTransitionPageHidden)
{
    // Pages start hidden, so each test that clicks or drags has to call Show first.
    EXPECT_FALSE(::IsWindowVisible(m_titlePage->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_effectPage->m_hWnd));
    SC_Profile_Templates* store = SC_Profile_Templates::GetInstance();

    CProfileListCtrl* groups = m_titlePage->GroupList();
    ASSERT_TRUE(groups);
    const std::vector<SC_Title_Group> storeGroups = store->GetTitleGroups();
    // With two groups or more the row-by-row comparison also checks their order, and the tests
    // that choose row 1 have a row to choose.
    ASSERT_GE(storeGroups.size(), 2u);
    ASSERT_EQ(groups->GetCount(), static_cast<int>(storeGroups.size()));
    for (size_t i = 0; i < storeGroups.size(); ++i)
        EXPECT_EQ(groups->GetText(static_cast<int>(i)), storeGroups[i].description);
    // Nothing has been clicked yet: the list picks its first row by itself, and the grid is
    // already filled to match.
    EXPECT_EQ(groups->GetCurSel(), 0);
    CSkinThumbListCtl* titles = m_titlePage->Grid();
    ASSERT_TRUE(titles);
    // The page modes and the cell types run opposite ways: the title page has mode 1 with cells of
    // type 2, the transition page mode 2 with cells of type 1.
    EXPECT_EQ(titles->PageMode(), 1);
    EXPECT_EQ(CellIds(*titles), TitleIdsOfGroup(storeGroups[0].id)) << "the grid shows the selected group";
    ASSERT_FALSE(titles->Cells().empty());
    EXPECT_EQ(titles->Cells()[0]->type, 2);

    // Transitions have no groups, so the page has no list and its grid has to hold as many cells
    // as the store has transitions.
    EXPECT_FALSE(m_effectPage->GroupList());
    CSkinThumbListCtl* transitions = m_effectPage->Grid();
    ASSERT_TRUE(transitions);
    EXPECT_EQ(transitions->PageMode(), 2);
    ASSERT_EQ(transitions->Cells().size(), store->transitions.transitions.size());
    EXPECT_EQ(transitions->Cells()[0]->type, 1);

    Show(m_titlePage);
    EXPECT_TRUE(SaveWindowShot(m_browse->m_hWnd, testsupport::ShotPath(L"template-page-titles.png")));
    Show(m_effectPage);
    EXPECT_TRUE(SaveWindowShot(m_browse->m_hWnd, testsupport::ShotPath(L"template-page-transitions.png")));
}

TEST_F(TemplatePages, AChosenGroupSwitchesTheGridByMouseAndKeyboard)
{
    Show(m_titlePage);
    CProfileListCtrl& groups = *m_titlePage->GroupList();
    CSkinThumbListCtl& grid = *m_titlePage->Grid();
    const std::vector<SC_Title_Group>& shown = groups.Groups();
    // Row 1 is clicked because row 0 is selected from the start, so a click there would change
    // nothing.
    ClickAt(groups.m_hWnd, Centre(RowRect(groups, 1)));
    // The click takes effect while messages are pumped, so the test waits for the selection before
    // it reads the grid.
    ASSERT_TRUE(testwin::PumpUntil([&] { return groups.GetCurSel() == 1; }));
    EXPECT_EQ(CellIds(grid), TitleIdsOfGroup(shown[1].id));
    EXPECT_TRUE(SaveWindowShot(m_browse->m_hWnd, testsupport::ShotPath(L"template-page-second-group.png")));
    // The click has to leave the focus on the list, or the key press that follows would go to
    // another window.
    ASSERT_EQ(::GetFocus(), groups.m_hWnd);
    // One step up from row 1 leads back to row 0, so the grid has to return to the first group.
    PressKey(VK_UP);
    ASSERT_TRUE(testwin::PumpUntil([&] { return groups.GetCurSel() == 0; }));
    EXPECT_EQ(CellIds(grid), TitleIdsOfGroup(shown[0].id)) << "the keyboard's choice counts too";
}

TEST_F(TemplatePages, AGrownPageStretchesItsListAndGridAndASmallerOneLeavesThem)
{
    CProfileListCtrl& groups = *m_titlePage->GroupList();
    CSkinThumbListCtl& grid = *m_titlePage->Grid();
    // The sizes before any move are the base for every case below. They are not measured again, so
    // a case does not inherit the result of the one before.
    const RECT listBefore = RectInParent(groups.m_hWnd);
    const RECT gridBefore = RectInParent(grid.m_hWnd);
    const RECT page = RectInParent(m_titlePage->m_hWnd);
    const int width = page.right - page.left;
    const int height = page.bottom - page.top;
    struct {
        int dW, dH;
        bool grows;
    } cases[] = {{-20, -10, false}, {40, 30, true}, {0, 0, true}};
    for (const auto& c : cases) {
        m_titlePage->MoveWindow(RECT{page.left, page.top, page.left + width + c.dW, page.top + height + c.dH});
        testwin::PumpPending();
        const RECT list = RectInParent(groups.m_hWnd);
        const RECT cells = RectInParent(grid.m_hWnd);
        const int dW = c.grows ? c.dW : 0;
        const int dH = c.grows ? c.dH : 0;
        EXPECT_EQ(cells.right - cells.left, gridBefore.right - gridBefore.left + dW) << c.dW << "x" << c.dH;
        EXPECT_EQ(cells.bottom - cells.top, gridBefore.bottom - gridBefore.top + dH) << c.dW << "x" << c.dH;
        // The grid's left edge and the list's width stay put: extra width goes to the grid alone,
        // while extra height goes to both.
        EXPECT_EQ(cells.left, gridBefore.left);
        EXPECT_EQ(list.right - list.left, listBefore.right - listBefore.left);
        EXPECT_EQ(list.bottom - list.top, listBefore.bottom - listBefore.top + dH) << c.dW << "x" << c.dH;
    }
}

TEST_F(TemplatePages, TemplatesAreDraggedFromThePagesOntoATransitionBoxAndTheTitleCard)
{
    testsupport::ScratchFolder media(L"template drags");
    ASSERT_TRUE(WriteColourPicture(media.File(L"dunes.png"), 1600, 900, RGB(220, 170, 90)));
    ASSERT_TRUE(WriteColourPicture(media.File(L"sea.png"), 900, 900, RGB(30, 110, 190)));
    auto* strip = MakeMainView<CSkinSlideListCtrl>(L"SlideList");
    auto* card = MakeMainView<CTitleWnd>(L"TitleWnd");
    ASSERT_TRUE(strip && card);
    // Two pictures make two slides. The first one's transition box is the target of the drag
    // below.
    strip->AddFiles({media.File(L"dunes.png"), media.File(L"sea.png")});
    // The layout and the pictures have to be ready before the slot rectangles are used as drop
    // points.
    ASSERT_TRUE(WaitForSlidePictures(*strip));

    Show(m_effectPage);
    CSkinThumbListCtl& transitions = *m_effectPage->Grid();
    // A transition the slide does not have already (its own was drawn at random).
    size_t cell = 5;
    while (transitions.Cells()[cell]->id == strip->Storyboard().Slides()[0].transitionId)
        ++cell;
    const int transitionId = transitions.Cells()[cell]->id;
    // Adding the files may have raised commands of its own. With the record emptied, the front
    // entry is the first one the drag raised.
    m_executive.raised.clear();
    DragCell(transitions, cell, strip->m_hWnd, Centre(strip->Model().Slots()[0].transitionBox));
    ASSERT_FALSE(m_executive.raised.empty());
    EXPECT_EQ(m_executive.raised.front().name, L"ProViewProfile");
    // Word 3 is 1, the type of a transition cell, and word 4 is the id of the dragged one.
    EXPECT_EQ(m_executive.raised.front().param.words[3], 1);
    EXPECT_EQ(m_executive.raised.front().param.words[4], transitionId);
    EXPECT_EQ(strip->Storyboard().Slides()[0].transitionId, transitionId);

    EXPECT_TRUE(SaveWindowShot(card->m_hWnd, testsupport::ShotPath(L"title-card-empty.png")));
    // The title page has to be the visible one before the drag starts from its grid. This also
    // hides the transition page.
    Show(m_titlePage);
    CSkinThumbListCtl& titles = *m_titlePage->Grid();
    ASSERT_FALSE(titles.Cells().empty());
    const int titleId = titles.Cells().back()->id;
    // The last cell is dragged, so the id also shows that the cell under the mouse was taken and
    // not simply the first one.
    DragCell(titles, titles.Cells().size() - 1, card->m_hWnd, Centre(card->PictureBox()));
    ASSERT_TRUE(card->Card().HasTitle());
    EXPECT_EQ(card->Card().Title()->id, titleId);
    ::RedrawWindow(m_host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(SaveWindowShot(m_host.m_hWnd, testsupport::ShotPath(L"template-drags.png")));
}

TEST_F(TemplatePages, TheFactoryGivesTheStripAndTheCardTheEditorAndTheThumbnails)
{
    CGreenFrameCache cache;
    CTextEditor editor;
    // Both links are set before the views are made, because the factory hands them over when it
    // creates a view.
    m_factory.links.editor = &editor;
    m_factory.links.thumbnails = &cache;
    auto* strip = MakeMainView<CSkinSlideListCtrl>(L"SlideList");
    auto* card = MakeMainView<CTitleWnd>(L"TitleWnd");
    ASSERT_TRUE(strip && card);
    testsupport::ScratchFolder media(L"factory links");
    // The file is never written to the scratch folder, so the strip has no video to decode and the
    // green frame can come from the cache alone.
    strip->AddFile(media.File(L"clip.mp4"));
    ASSERT_TRUE(WaitForSlidePictures(*strip));
    // One request for the one file: a second lookup of the same path would make the vector longer
    // and fail here.
    EXPECT_EQ(cache.asked, std::vector<std::wstring>{media.File(L"clip.mp4")});
    const RECT frame = strip->Model().Slots()[0].pictureBox;
    EXPECT_EQ(PixelAt(strip->m_hWnd, Centre(frame).x, Centre(frame).y), RGB(0, 200, 0)) << "the video's frame";

    const int titleId = SC_Profile_Templates::GetInstance()->titles.titles.front().id;
    // The text names a template by type and id; type 2 is the type the title cells carry. The card
    // needs a title before a double click can have one to edit.
    card->DropItem(L"Profile::Type:2,ID:" + std::to_wstring(titleId));
    const POINT inside = Centre(card->PictureBox());
    ::SendMessageW(card->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    // SendMessage returns after the window has handled the double click, so the count can be read
    // without pumping.
    EXPECT_EQ(editor.titleEdits, 1);
    ASSERT_TRUE(card->Card().HasTitle());
    ASSERT_EQ(card->Card().Title()->texts.size(), 1u);
    // The stored title may have other texts. This one exists only in the editor's answer, so the
    // card has taken over what the editor returned.
    EXPECT_EQ(card->Card().Title()->texts[0].content, L"Edited");
}

// A parent that keeps the group reports of its list.
class CReportHost : public CHostWindow {
public:
    std::vector<std::pair<WPARAM, LPARAM>> reports;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TEMPLATE_GROUP_CHOSEN)
            reports.emplace_back(wParam, lParam);
        return CHostWindow::WindowProc(message, wParam, lParam);
    }
};

// Tests the group list without the page around it. The reports arrive at m_host, the list's
// parent, and not at the recording executive.
class TemplateGroupList : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Open(400, 300)); }
    void TearDown() override
    {
        // The list is given up through Destroy, while its parent window still exists. The test is
        // needed because the pointer stays null if SetUp fails before a list is made.
        if (m_list)
            m_list->Destroy();
        m_host.DestroyWindow();
        testwin::PumpPending();
    }
    // Passing null for the executive makes a list that does not report. The pump lets the list
    // finish its first painting before pixels are read.
    CProfileListCtrl& MakeList(ICommandExecutive* executive, const wchar_t* colours)
    {
        m_list = new CProfileListCtrl(nullptr, executive);
        EXPECT_TRUE(m_list->Create(RECT{10, 10, 170, 250}, &m_host, colours));
        testwin::PumpPending();
        return *m_list;
    }
    // Counts exact matches, so glyph edges blended with the background do not count. Right and
    // bottom are exclusive, as in any RECT.
    int PixelsOf(const RECT& area, COLORREF colour)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += PixelAt(m_list->m_hWnd, x, y) == colour;
        return count;
    }

    CReportHost m_host;
    CRecordingExecutive m_executive;
    CProfileListCtrl* m_list = nullptr;
};

TEST_F(TemplateGroupList, RowsInTheirColoursAndTheClickedGroupReported)
{
    // The string holds four RGB triples. The checks below tie the second, navy, to the ground of
    // the selected row and the third, black, to the text of the other rows; the first and the last
    // are both white.
    CProfileListCtrl& list = MakeList(&m_executive, L"255,255,255,0,0,128,0,0,0,255,255,255");
    const RECT selected = RowRect(list, 0);
    const RECT other = RowRect(list, 1);
    // The count starts 30 pixels in, so whatever is drawn at the left end of a row cannot pass for
    // text.
    const RECT selectedText{selected.left + 30, selected.top, selected.right, selected.bottom};
    const RECT otherText{other.left + 30, other.top, other.right, other.bottom};
    // Sampled near the upper right corner, away from the text, so the pixel shows the row's
    // ground. Row 0 is selected although the test has chosen nothing.
    EXPECT_EQ(PixelAt(list.m_hWnd, selected.right - 4, selected.top + 3), RGB(0, 0, 128)) << "the selected row";
    EXPECT_EQ(PixelAt(list.m_hWnd, other.right - 4, other.top + 3), RGB(255, 255, 255));
    EXPECT_GT(PixelsOf(selectedText, RGB(255, 255, 255)), 10) << "white text on navy";
    EXPECT_GT(PixelsOf(otherText, RGB(0, 0, 0)), 10) << "black text on white";
    EXPECT_TRUE(SaveWindowShot(m_host.m_hWnd, testsupport::ShotPath(L"template-group-list.png")));

    ClickAt(list.m_hWnd, Centre(other));
    ASSERT_TRUE(testwin::PumpUntil([&] { return !m_host.reports.empty(); }));
    // A report carries 2 as wParam and the group's id as lParam, not the row number.
    EXPECT_EQ(m_host.reports.back(), std::make_pair(WPARAM{2}, static_cast<LPARAM>(list.Groups()[1].id)));
}

// Group names in the interface language: each row asks the "Templates" section.
TEST_F(TemplateGroupList, GroupNamesAreShownInTheInterfaceLanguage)
{
    class CPrefixLanguage final : public ILanguageManager {
    public:
        std::vector<std::wstring> sections;
        HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
        HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity) override
        {
            sections.push_back(section ? section : L"");
            // The prefixed text is built in a temporary first, because source and target are the
            // same buffer. The copy stops at capacity, which includes the closing null.
            lstrcpynW(text, (L"DE " + std::wstring(text)).c_str(), capacity);
            return S_OK;
        }
        HRESULT SetLanguage(LCID) override { return S_OK; }
        HRESULT GetLanguageFile(wchar_t*, LCID, int) override { return E_NOTIMPL; }
        HRESULT GetLanguages(LCID*, int*) override { return E_NOTIMPL; }
        HRESULT GetCurrentLanguage(LCID*, int) override { return E_NOTIMPL; }
    } german;
    m_list = new CProfileListCtrl(nullptr, &m_executive);
    // The language is set before Create, since the rows are filled while the list is being
    // created.
    m_list->SetLanguage(&german);
    ASSERT_TRUE(m_list->Create(RECT{10, 10, 170, 250}, &m_host, L"28,30,34,20,70,95,220,224,230,255,255,255"));
    ASSERT_GE(m_list->GetCount(), 1);
    for (int row = 0; row < m_list->GetCount(); ++row) {
        wchar_t text[256] = {};
        m_list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        // Groups() keeps the untranslated description and the row alone shows the translated one.
        // A name translated twice would read "DE DE " and fail.
        EXPECT_EQ(std::wstring(text), L"DE " + m_list->Groups()[static_cast<size_t>(row)].description);
    }
    ASSERT_FALSE(german.sections.empty());
    EXPECT_EQ(german.sections.front(), L"Templates");
}

// After a language switch the page is re-skinned: the group names follow at once, and the group
// shown stays chosen.
TEST_F(TemplateGroupList, GroupNamesFollowALanguageSwitchAtOnce)
{
    std::wstring prefix;
    shelltest::CWordsLanguage language;
    // The lambda holds prefix by reference, so changing the variable later acts as the language
    // switch. While it is empty the names come out unchanged.
    language.words = [&](const std::wstring& text, const std::wstring&) { return prefix + text; };
    m_list = new CProfileListCtrl(nullptr, &m_executive);
    m_list->SetLanguage(&language);
    ASSERT_TRUE(m_list->Create(RECT{10, 10, 170, 250}, &m_host, L"28,30,34,20,70,95,220,224,230,255,255,255"));
    ASSERT_GE(m_list->GetCount(), 2);
    // Row 1, because row 0 is also what a freshly filled list selects. Only another row shows that
    // the choice was kept.
    m_list->SetCurSel(1);
    prefix = L"DE ";
    // The notice is handed over directly and nothing is pumped before the rows are read, so the
    // names have to change within this call.
    m_list->OnNotify(nullptr, WM_RESKIN_NOTICE);
    for (int row = 0; row < m_list->GetCount(); ++row) {
        wchar_t text[256] = {};
        m_list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        // A single prefix also shows that the names are made from the descriptions and not from
        // the texts shown before.
        EXPECT_EQ(std::wstring(text), L"DE " + m_list->Groups()[static_cast<size_t>(row)].description);
    }
    EXPECT_EQ(m_list->GetCurSel(), 1);
}

TEST_F(TemplateGroupList, WithoutAnExecutiveAChoiceIsNotReported)
{
    CProfileListCtrl& list = MakeList(nullptr, L"28,30,34,20,70,95,220,224,230,255,255,255");
    ClickAt(list.m_hWnd, Centre(RowRect(list, 1)));
    // Waiting for the selection makes sure the click was handled. Without it the empty record
    // would prove nothing.
    ASSERT_TRUE(testwin::PumpUntil([&] { return list.GetCurSel() == 1; }));
    EXPECT_TRUE(m_host.reports.empty());
}

// It adds a group to the process's template store: the other tests read the store as it is.
TEST_F(TemplateGroupList, ARefreshAfterADownloadKeepsTheGroupShownEvenBesideALongerName)
{
    CProfileListCtrl& list = MakeList(&m_executive, L"28,30,34,20,70,95,220,224,230,255,255,255");
    ASSERT_GE(list.GetCount(), 1);
    // A copy, because the list's groups may be replaced by the Refresh below while the id and the
    // name are still needed after it.
    const SC_Title_Group first = list.Groups()[0];
    testsupport::ScratchFolder download(L"downloaded titles");
    // The new name begins with the whole of the old one, as in "Travel" and "Travel Lights". A
    // search that matches by prefix, as LB_FINDSTRING does, could then settle on the wrong row.
    const std::string name = nsWin::WideToUtf8(first.description) + " Lights";
    ASSERT_TRUE(testsupport::WriteBytes(
        download.File(L"Template.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Templates>\n<Titles description=\"Title\\Lights\">\n"
        "<TitleGroupInfo>\n<Group id=\"977\" description=\"" +
            name +
            "\"/>\n</TitleGroupInfo>\n"
            "<Title id=\"977\" description=\"Lanterns\" Totaltime=\"4000\" Thumb=\"none.jpg\" GroupID=\"977\" "
            "VideoSize=\"1280,720\">\n"
            "<Images>\n</Images>\n<Texts>\n</Texts>\n</Title>\n"
            "<Title id=\"978\" description=\"Stray\" Totaltime=\"4000\" Thumb=\"none.jpg\" GroupID=\"978\" "
            "VideoSize=\"1280,720\">\n"
            "<Images>\n</Images>\n<Texts>\n</Texts>\n</Title>\n</Titles>\n</Templates>\n"));
    // The file declares group 977 with title 977, and title 978 in a group 978 that it does not
    // declare. The second one is the stray title for the grid checks.
    ASSERT_TRUE(SC_Profile_Templates::GetInstance()->LoadTitleTemplate(download.File(L"Template.xml")));

    const int before = list.GetCount();
    list.SetCurSel(0);
    list.Refresh();
    // One row more and not two: the group of title 978 is not declared, so it gets no row.
    EXPECT_EQ(list.GetCount(), before + 1);
    EXPECT_EQ(list.GetCurSel(), 0) << "not the new group whose name begins with the old one";
    ASSERT_FALSE(m_host.reports.empty());
    EXPECT_EQ(m_host.reports.back(), std::make_pair(WPARAM{2}, static_cast<LPARAM>(first.id)));

    // The new group shows its title; a title of a group no list shows is in every group.
    CSkinThumbListCtl grid;
    ASSERT_TRUE(grid.Create(RECT{180, 10, 390, 250}, &m_host, L"255,0,0,0,255,0,0,0,10,10,80,45,10,30,255,0,0,0"));
    grid.FillTitleGroup(977);
    // 977 belongs to the group and 978 is there because no listed group owns it, in the order they
    // were loaded.
    EXPECT_EQ(CellIds(grid), (std::vector<int>{977, 978}));
    grid.FillTitleGroup(first.id);
    const std::vector<int> firstGroup = CellIds(grid);
    EXPECT_EQ(std::count(firstGroup.begin(), firstGroup.end(), 977), 0);
    // The stray was loaded after everything else in the store, so it comes last in the first group
    // too.
    EXPECT_EQ(firstGroup.back(), 978);
    // The grid is a local object, so its window is destroyed here and not left to go with the host
    // in TearDown.
    grid.DestroyWindow();

    // The downloaded group was added at the end of the list, so the last row is the new one.
    const int added = list.GetCount() - 1;
    ClickAt(list.m_hWnd, Centre(RowRect(list, added)));
    // The record is known to hold a report by now, so back() is valid. The wait ends when the
    // newest one names group 977.
    ASSERT_TRUE(testwin::PumpUntil([&] { return m_host.reports.back().second == 977; }));
    // An index of -1 clears the selection. The record is emptied after it, so anything found later
    // would come from Refresh.
    list.SetCurSel(-1);
    m_host.reports.clear();
    list.Refresh();
    EXPECT_TRUE(m_host.reports.empty()) << "nothing selected, nothing reported";
}

} // namespace
