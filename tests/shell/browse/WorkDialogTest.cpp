// The media-browser pane on real windows, made from the default skin's "ListWnd" entry: the
// viewer and its layout, lists filtered by kind, lists made from paths and from a folder, the
// thumbnail fit, selections and the commands the pane raises, the caption, and the folder
// watcher's batches applied to the viewer.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "media/PathParts.h"
#include "media/SampleFolder.h"
#include "shell/views/browse/WorkDialog.h"
#include "skin/SkinButton.h"
#include "skin/SkinState.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/browse/BrowseTestSupport.h"
#include "tests/skin/dialog/SkinDialogTestSupport.h"
#include "tests/support/Waits.h"

namespace {

using namespace browsetest;

// The default skin's entry: the viewer's rectangle and move type, background and selection colour.
constexpr const wchar_t* kSkinParams = L"152,34,385,328,3,17,18,20,24,192,255";
// The viewer of kSkinParams ends at 152 + 385 = 537 and 34 + 328 = 362, one pixel inside this
// rectangle on both sides.
constexpr RECT kPaneRect{0, 0, 538, 363};

// Knows three phrases and notes each section it is asked for, so a test can check both the
// translated text and where the pane looked it up.
class CWordsInGerman final : public ILanguageManager {
public:
    std::vector<std::wstring> sections;
    HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
    // Translates in place in the caller's buffer. An unknown text stays as it is and gives
    // S_FALSE.
    HRESULT TranslateText(wchar_t* text, const wchar_t* section, int capacity) override
    {
        sections.push_back(section ? section : L"");
        // "Sample Pictures" is translated for the folder list's section alone; asked for under
        // another section it comes back unchanged.
        const bool folderList = section && lstrcmpW(section, L"FolderList") == 0;
        const wchar_t* word = lstrcmpW(text, L"Items") == 0                           ? L"Elemente"
                              : lstrcmpW(text, L"Untitled Folder") == 0               ? L"Neuer Ordner"
                              : folderList && lstrcmpW(text, L"Sample Pictures") == 0 ? L"Beispielbilder"
                                                                                      : nullptr;
        if (!word)
            return S_FALSE;
        // Cuts the word to the capacity and still ends it with a null.
        lstrcpynW(text, word, capacity);
        return S_OK;
    }
    HRESULT SetLanguage(LCID) override { return S_OK; }
    HRESULT GetLanguageFile(wchar_t* path, LCID, int) override
    {
        path[0] = 0;
        return E_INVALIDARG;
    }
    HRESULT GetLanguages(LCID*, int* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetCurrentLanguage(LCID* language, int) override
    {
        *language = 0;
        return S_OK;
    }
};

// The viewer's worker may be reading the file right then: tried again for a while, as a user would.
bool MoveWhenFree(const std::wstring& from, const std::wstring& to)
{
    // At most 200 tries with 10 ms between them, so about two seconds plus the pumping. The
    // messages are pumped so that the pane's window goes on working meanwhile.
    for (int i = 0; i < 200; ++i) {
        if (::MoveFileW(from.c_str(), to.c_str()))
            return true;
        testwin::PumpPending();
        ::Sleep(10);
    }
    return false;
}

bool DeleteWhenFree(const std::wstring& path)
{
    // Same limit as in MoveWhenFree; false means that the file could not be deleted in that time.
    for (int i = 0; i < 200; ++i) {
        if (::DeleteFileW(path.c_str()))
            return true;
        testwin::PumpPending();
        ::Sleep(10);
    }
    return false;
}

// The path must end in a backslash: the last character is cut unseen.
std::wstring NoSlash(const std::wstring& folder)
{
    return folder.substr(0, folder.size() - 1);
}

// A thread that can no longer be opened counts as ended. One that has ended but whose handle is
// still held elsewhere does open, and is then signalled at once.
bool ThreadHasEnded(DWORD id)
{
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
    if (!thread)
        return true;
    // The timeout of 0 asks for the state without waiting.
    const bool ended = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return ended;
}

// Sets up what a pane needs: settings in memory, the default skin, a factory whose block links the
// doubles, and an open host window. SetUp stops short of the pane, so a test can change the
// settings, the skin or the block first and then call Make. From there tests act on the pane or
// its viewer, pump messages, and read the result from the viewer's list or from the commands the
// executive recorded.
class PaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillSettings(settings, data.Path());
        nsSkin::SetSkinFile(DefaultSkinFolder() + L"skin.ini");
        // Tests that want translated words put their language manager into block.language
        // afterwards.
        factory.block = {&executive, &factory, &settings, nullptr};
        ASSERT_TRUE(host.Open(900, 500));
    }
    void TearDown() override
    {
        // The pane goes before its parent window. A test that destroys the pane itself sets this
        // pointer to null, or it would be destroyed a second time here.
        if (pane)
            pane->Destroy();
        host.DestroyWindow();
        // Handles messages left by the destruction while the doubles are still alive.
        testwin::PumpPending();
    }

    // Builds the pane through the factory, as the name "ListWnd", and pumps once so that messages
    // posted during creation are done. Gives null when the view was not made or is not a
    // CWorkDialog, so tests wrap the call in ASSERT_TRUE.
    CWorkDialog* Make(const wchar_t* params = kSkinParams, RECT rect = kPaneRect)
    {
        IMorviAppModuleView* view = nullptr;
        if (factory.CreateView(L"ListWnd", host.m_hWnd, &rect, params, &view) != S_OK)
            return nullptr;
        pane = dynamic_cast<CWorkDialog*>(view);
        testwin::PumpPending();
        return pane;
    }
    // Dereferences without a check: Make has to have succeeded first.
    CMediaFileThumbnailViewer& Viewer() { return *pane->GetViewer(); }
    // Three pictures and two videos, in that order of kinds mixed.
    std::vector<std::wstring> MixedFiles()
    {
        // Pictures lie at 0, 2 and 4, videos at 1 and 3; the tests count on these places. The
        // third picture has a .jpg name but holds PNG data, since WritePicture has just that one
        // encoder.
        std::vector<std::wstring> paths = {media.File(L"one.png"), media.File(L"clip one.mp4"), media.File(L"two.png"),
                                           media.File(L"clip two.avi"), media.File(L"three.jpg")};
        WritePicture(paths[0], 320, 200, RGB(220, 120, 40));
        WritePicture(paths[2], 320, 200, RGB(40, 120, 220));
        WritePicture(paths[4], 320, 200, RGB(60, 180, 80));
        // Plain text is enough here: the file is counted as a video by its name.
        testsupport::WriteBytes(paths[1], "not really a video");
        testsupport::WriteBytes(paths[3], "not really a video");
        return paths;
    }
    // The text of the newest "FolderName" command, or an empty string when none was raised since
    // the last Forget.
    std::wstring Caption()
    {
        const auto raised = executive.Raised(L"FolderName");
        return raised.empty() ? L"" : raised.back().texts[0];
    }

    // Members are destroyed in reverse order, so GDI+ and OLE, declared first, outlast the
    // folders, the doubles and the host window.
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    testsupport::ScratchFolder data{L"browse-data"};
    testsupport::ScratchFolder media{L"browse-media"};
    CCountingExecutive executive;
    shelltest::CMemorySettings settings;
    CBrowseFactory factory;
    CHostWindow host;
    CWorkDialog* pane = nullptr;
};

// Ties the numbers of the skin entry to the made window: the first four are left, top, width and
// height, the fifth is the move type, the next three the background colour.
TEST_F(PaneTest, TheSkinEntryMakesTheViewerAndThePaneRegistersItsNavigation)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(pane->GetViewer());
    EXPECT_EQ(Viewer().GetDlgCtrlID(), 50002);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).left, 152);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).top, 34);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).right, 152 + 385);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).bottom, 34 + 328);
    // LVS_OWNERDATA makes the list view virtual: it holds a count and asks its owner for the
    // items.
    EXPECT_TRUE(Viewer().GetStyle() & LVS_OWNERDATA);
    EXPECT_EQ(static_cast<COLORREF>(Viewer().SendMessage(LVM_GETBKCOLOR)), RGB(17, 18, 20));
    EXPECT_EQ(pane->GetLayoutRecord(0).MoveType(), 3);

    const auto registered = executive.Raised(L"RegitryInterface");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].param.words[4], 256);
    // The cast to the interface comes before the cast to a number: with several base classes the
    // interface pointer can differ from the pane's own address.
    EXPECT_EQ(registered[0].param.words[5], reinterpret_cast<INT_PTR>(static_cast<INavigationCtrl*>(pane)));

    // The folder list of the pane's own skin follows it by its section's move type.
    ASSERT_TRUE(pane->GetLayoutRecord(1).Window());
    EXPECT_EQ(pane->GetLayoutRecord(1).MoveType(), 1);
    auto* save = pane->FindButton(L"SaveToComputer");
    ASSERT_TRUE(save);
    EXPECT_FALSE(::IsWindowVisible(save->m_hWnd));
    // The point lies inside the viewer's rectangle. WM_NCHITTEST takes screen coordinates, hence
    // the conversion.
    POINT inside{300, 200};
    ClientToScreen(pane->m_hWnd, &inside);
    EXPECT_EQ(pane->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTNOWHERE);
}

// The pane grows by 100 and 60. With move type 3 the viewer takes both; with move type 1 the
// folder list takes the height and keeps its right edge.
TEST_F(PaneTest, GrowingThePaneStretchesTheViewerAndTheFolderList)
{
    ASSERT_TRUE(Make());
    const RECT list = shelltest::ChildRect(pane->GetLayoutRecord(1).Window());
    pane->MoveWindow(RECT{0, 0, 538 + 100, 363 + 60});
    testwin::PumpPending();
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).right, 152 + 385 + 100);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).bottom, 34 + 328 + 60);
    const RECT grown = shelltest::ChildRect(pane->GetLayoutRecord(1).Window());
    EXPECT_EQ(grown.right, list.right);
    EXPECT_EQ(grown.bottom, list.bottom + 60);
}

// A skin that gives the pane no "InitSize": its views follow it from the size it was made at.
TEST_F(PaneTest, WithoutADesignSizeTheViewsFollowFromTheMadeSize)
{
    testsupport::ScratchFolder skin(L"browse-skin");
    ASSERT_TRUE(skindialogtest::WritePicture(skin.File(L"page.png"), 40, 40, [](int, int) { return RGB(30, 30, 40); }));
    // The section has a background picture and nothing else.
    ASSERT_TRUE(skindialogtest::WriteSkinText(skin.File(L"skin.ini"), "[ListWnd]\r\nMain=page.png\r\n"));
    nsSkin::SetSkinFile(skin.File(L"skin.ini"));
    // The viewer starts with its right edge at 10 + 300 = 310 and its bottom at 10 + 200 = 210.
    // Growing the pane by 50 and 30 has to move them to 360 and 240.
    ASSERT_TRUE(Make(L"10,10,300,200,3,17,18,20,24,192,255", RECT{0, 0, 400, 300}));
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).right, 310);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).bottom, 210);
    pane->MoveWindow(RECT{0, 0, 450, 330});
    testwin::PumpPending();
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).right, 360);
    EXPECT_EQ(shelltest::ChildRect(Viewer().m_hWnd).bottom, 240);
    // The test's skin folder ends with this scope, so the skin file is pointed back at the default
    // one.
    nsSkin::SetSkinFile(DefaultSkinFolder() + L"skin.ini");
}

// The filter given to ShowFiles, its expected return value, the number of files left of the five,
// and the caption. As a filter, 0 is pictures, 1 videos, 2 music and 3 no filter.
struct SKindCase {
    int kind;
    BOOL shown;
    int count;
    const wchar_t* caption;
};

class ShowFilesTest : public PaneTest, public testing::WithParamInterface<SKindCase> {};

// The unfiltered list holds five files in each case, so a wrong count can come only from the
// filter, not from building the list.
TEST_P(ShowFilesTest, TheViewerShowsTheFilesOfTheKind)
{
    ASSERT_TRUE(Make());
    settings.values[L"LastFolder"] = L""; // the folder list has shown its sample folder
    const SKindCase& c = GetParam();
    IMediaFileList* list = pane->CreateListFromPaths(MixedFiles());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 5);
    EXPECT_EQ(pane->ShowFiles(list, c.kind, nullptr), c.shown);
    EXPECT_EQ(pane->GetItemCount(), c.count);
    EXPECT_EQ(pane->GetKindFilter(), c.kind);
    EXPECT_EQ(Caption(), c.caption);
    // The viewer may have no list when nothing matches; that counts as 0 files.
    IMediaFileList* shown = pane->GetViewerList();
    EXPECT_EQ(shown ? shown->GetCount() : 0, c.count);
    for (int i = 0; shown && i < shown->GetCount(); ++i)
        if (c.kind != 3) {
            EXPECT_EQ(shown->GetAt(i)->GetKind(), c.kind);
        }
}

// The mix holds no music, so filter 2 gives FALSE, yet the caption is still expected to change, to
// 0 items.
INSTANTIATE_TEST_SUITE_P(Kinds, ShowFilesTest,
                         testing::Values(SKindCase{1, TRUE, 2, L"Untitled Folder [2 Items]"},
                                         SKindCase{3, TRUE, 5, L"Untitled Folder [5 Items]"},
                                         SKindCase{0, TRUE, 3, L"Untitled Folder [3 Items]"},
                                         SKindCase{2, FALSE, 0, L"Untitled Folder [0 Items]"}));

// The test writes none of these files, so the list has to be made from the names alone. When
// nothing is accepted the result is null, not an empty list.
TEST_F(PaneTest, ListsFromPathsSkipWhatTheTypeManagerRefuses)
{
    ASSERT_TRUE(Make());
    EXPECT_EQ(pane->CreateListFromPaths({}), nullptr);
    EXPECT_EQ(pane->CreateListFromPaths({media.File(L"notes.txt"), L""}), nullptr);
    // This list is never shown, so the test owns it and deletes it through the unique_ptr; lists
    // given to ShowFiles are not deleted by the tests.
    std::unique_ptr<IMediaFileList> list(
        pane->CreateListFromPaths({media.File(L"a.png"), media.File(L"notes.txt"), media.File(L"song.mp3")}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_STREQ(list->GetAt(0)->GetFileName(), media.File(L"a.png").c_str());
    EXPECT_STREQ(list->GetAt(1)->GetFileName(), media.File(L"song.mp3").c_str());
}

// The pattern is joined to the folder's path, so an empty one searches the plain folder and
// "\*.png" gives the search its own mask.
struct SFolderCase {
    const char* what;
    std::wstring pattern; // after the folder's path without its backslash
    int kind;
    std::vector<std::wstring> names;
};

class FolderListTest : public PaneTest, public testing::WithParamInterface<SFolderCase> {};

// Sets traps next to the four media files: a text file, a hidden picture, and a folder with a
// picture's name that holds a picture. None of these may turn up, and the search must not go down
// into the folder.
TEST_P(FolderListTest, AFolderIsSearchedForMediaFiles)
{
    ASSERT_TRUE(Make());
    for (const wchar_t* name : {L"a.png", L"b.JPG", L"clip.mp4", L"song.mp3", L"notes.txt", L"hidden.png"})
        ASSERT_TRUE(testsupport::WriteBytes(media.File(name), "x"));
    SetFileAttributesW(media.File(L"hidden.png").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(CreateDirectoryW(media.File(L"folder.png").c_str(), nullptr));
    ASSERT_TRUE(testsupport::WriteBytes(media.File(L"folder.png\\deep.png"), "x"));

    const SFolderCase& c = GetParam();
    std::unique_ptr<IMediaFileList> list(
        pane->CreateListFromFolder((NoSlash(media.Path()) + c.pattern).c_str(), c.kind));
    // Stays empty when the list is null, which is what the pattern without a match expects.
    std::vector<std::wstring> names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names.push_back(GetFileNamePart(list->GetAt(i)->GetFileName()));
    // Sorted because the order in which a folder search finds files is not fixed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.what;
    if (list) {
        EXPECT_EQ(GetParentFolder(list->GetAt(0)->GetFileName()), NoSlash(media.Path())) << "one backslash";
    }
}

// In this call 2 takes every kind, as 3 does, while 2 as a filter of ShowFiles keeps music only.
// The two numberings must not be swapped.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FolderListTest,
    testing::Values(SFolderCase{"a folder", L"", 2, {L"a.png", L"b.JPG", L"clip.mp4", L"song.mp3"}},
                    SFolderCase{
                        "a folder with its backslash", L"\\", 2, {L"a.png", L"b.JPG", L"clip.mp4", L"song.mp3"}},
                    SFolderCase{"a pattern as given", L"\\*.png", 2, {L"a.png"}},
                    SFolderCase{"pictures only", L"", 0, {L"a.png", L"b.JPG"}},
                    SFolderCase{"videos only", L"", 1, {L"clip.mp4"}},
                    SFolderCase{"3 takes every kind too", L"", 3, {L"a.png", L"b.JPG", L"clip.mp4", L"song.mp3"}},
                    SFolderCase{"a pattern that finds nothing", L"\\*.gif", 2, {}}));

// Width and height are those of the thumbnail itself; the spacing between cells is added in the
// test.
struct SFitCase {
    int perRow;
    int width;
    int height;
};

class FitTest : public PaneTest, public testing::WithParamInterface<SFitCase> {};

// A viewer 800 wide, no vertical scroll bar yet: the cells fill the row at 8:5.
TEST_P(FitTest, ThumbnailsFillTheRow)
{
    // The viewer fills 800 by 300 from the pane's corner, so the sizes can be worked out from the
    // width alone.
    ASSERT_TRUE(Make(L"0,0,800,300,0,17,18,20,24,192,255", RECT{0, 0, 820, 340}));
    std::vector<std::wstring> files = MixedFiles();
    // A single file keeps the vertical bar away, which would take some of the 800 pixels; the
    // asserts below confirm it.
    files.resize(1);
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    ASSERT_EQ(Viewer().GetClientRect().right, 800);
    ASSERT_FALSE(Viewer().GetStyle() & WS_VSCROLL);
    int perRow = GetParam().perRow;
    EXPECT_EQ(pane->SetThumbnailsPerRow(&perRow), 1);
    // FALSE asks for the spacing of the large icon view: the cell's width in the low word, its
    // height in the high word.
    const LRESULT spacing = Viewer().SendMessage(LVM_GETITEMSPACING, FALSE);
    EXPECT_EQ(LOWORD(spacing), GetParam().width + CWorkDialog::kSpacingX);
    EXPECT_EQ(HIWORD(spacing), GetParam().height + CWorkDialog::kSpacingY);
}

INSTANTIATE_TEST_SUITE_P(PerRow, FitTest,
                         testing::Values(SFitCase{4, 178, 111}, SFitCase{3, 244, 152}, SFitCase{5, 139, 86},
                                         SFitCase{2, 374, 233},
                                         // one per row would be taller than the viewer
                                         SFitCase{1, 766, 300 - 26},
                                         // a count of 0 from the settings is read as one per row
                                         SFitCase{0, 766, 300 - 26}));

// The setting is put in place before Make, as the pane starts with it. The new count is looked up
// again after Destroy.
TEST_F(PaneTest, TheCountPerRowComesFromTheSettingsAndIsWrittenBack)
{
    settings.values[L"LastThumbnail"] = L"5";
    ASSERT_TRUE(Make());
    EXPECT_EQ(pane->GetThumbnailsPerRow(), 5);
    int four = 4;
    pane->SetThumbnailsPerRow(&four);
    pane->Destroy();
    // Keeps TearDown from destroying the pane again.
    pane = nullptr;
    EXPECT_EQ(settings.values[L"LastThumbnail"], L"4");
}

// First one picked item, then whole selections. What reaches the executive is compared, not how
// buttons look.
TEST_F(PaneTest, SelectingReportsThePreviewTheSelectionAndTheToolbarGroups)
{
    ASSERT_TRUE(Make());
    const std::vector<std::wstring> files = MixedFiles();
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));

    // One picture picked: the preview command carries its path.
    executive.Forget();
    // Selection and focus are set together, as a click would leave them. The third argument is the
    // mask of the states to change.
    Viewer().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    testwin::PumpPending();
    const auto previews = executive.Raised(L"ProViewFile");
    ASSERT_FALSE(previews.empty());
    // The newest of the commands counts, since one selection may raise more than one.
    EXPECT_EQ(previews.back().texts[0], files[2]);
    EXPECT_EQ(previews.back().param.words[5], -1);
    IMediaFileList* selection = pane->GetSelection();
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->GetCount(), 1);
    EXPECT_STREQ(selection->GetAt(0)->GetFileName(), files[2].c_str());

    // An action and the state it should leave in each of the four toolbar groups.
    struct SGroupCase {
        const char* what;
        std::function<void()> act;
        bool enabled[4];
    };
    const std::vector<SGroupCase> cases = {
        // pictures with videos summarise as pictures
        {"everything: pictures and videos", [&] { pane->SelectAll(); }, {true, true, false, true}},
        {"nothing", [&] { pane->SelectNone(); }, {false, false, false, true}},
    };
    for (const SGroupCase& c : cases) {
        // Cleared before each action so that the list holds just what this action enabled.
        executive.enablings.clear();
        c.act();
        const auto& groups = CWorkDialog::ToolbarGroups();
        // Walks the recorded enablings in step with the names of the groups. That checks the
        // names, their order and their states, and the last comparison shows that nothing more was
        // enabled.
        size_t at = 0;
        for (size_t g = 0; g < groups.size(); ++g) {
            for (const wchar_t* name : groups[g]) {
                // Guards the index below, as a short record would otherwise be read past its end.
                ASSERT_LT(at, executive.enablings.size()) << c.what;
                EXPECT_EQ(executive.enablings[at].first, name) << c.what;
                EXPECT_EQ(executive.enablings[at].second, c.enabled[g] ? 1 : 0) << c.what << " group " << g + 1;
                ++at;
            }
        }
        EXPECT_EQ(at, executive.enablings.size()) << c.what;
    }
    // The last case selected nothing: the selection is then an empty list, not null.
    EXPECT_EQ(pane->GetSelection()->GetCount(), 0);
}

TEST_F(PaneTest, AClickOnAThumbnailPreviewsItsFile)
{
    ASSERT_TRUE(Make());
    const std::vector<std::wstring> files = MixedFiles();
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    testwin::PumpPending();
    // The left field carries the question in: LVIR_BOUNDS asks for the whole item. The call then
    // overwrites it with the answer.
    RECT item{LVIR_BOUNDS};
    ASSERT_TRUE(Viewer().SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
    executive.Forget();
    // Aims at the middle of entry 1, which is a video, so the preview is checked for that kind as
    // well.
    ClickAt(Viewer().m_hWnd, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    testwin::PumpPending();
    const auto previews = executive.Raised(L"ProViewFile");
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back().texts[0], files[1]);
    ASSERT_EQ(pane->GetSelection()->GetCount(), 1);
    EXPECT_STREQ(pane->GetSelection()->GetAt(0)->GetFileName(), files[1].c_str());
}

// A second import shows a longer list: every entry gets its own place, and clicks and Ctrl+A
// reach the last one as they reach the first.
TEST_F(PaneTest, ASecondListLaysOutEveryEntry)
{
    ASSERT_TRUE(Make());
    std::vector<std::wstring> files = MixedFiles();
    // The first import has three entries, so indices 3 and up exist only after the second one.
    std::vector<std::wstring> first(files.begin(), files.begin() + 3);
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(first), 3, nullptr));
    testwin::PumpPending();
    for (int i = 0; i < 4; ++i)
        files.push_back(media.File(L"more " + std::to_wstring(i) + L".png"));
    // These four are upright, 200 by 320, among pictures that lie flat. The green part runs from
    // 60 to 150.
    for (size_t i = 5; i < files.size(); ++i)
        WritePicture(files[i], 200, 320, RGB(200, 60 + 30 * static_cast<int>(i - 5), 200));
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    testwin::PumpPending();
    ASSERT_EQ(pane->GetItemCount(), 9);
    std::vector<RECT> places;
    for (int i = 0; i < 9; ++i) {
        RECT item{LVIR_BOUNDS};
        ASSERT_TRUE(Viewer().SendMessage(LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)));
        // Each rectangle is compared with those before it. Rectangles that merely touch at an edge
        // do not intersect.
        for (const RECT& other : places) {
            RECT both{};
            EXPECT_FALSE(IntersectRect(&both, &item, &other)) << "entry " << i << " lies over another";
        }
        places.push_back(item);
    }
    // Entry 4 is the last of the mixed files, not of the nine, and lies beyond the end of the
    // first list.
    const RECT last = places[4];
    LVHITTESTINFO hit{};
    hit.pt = POINT{(last.left + last.right) / 2, (last.top + last.bottom) / 2};
    // The list view's own hit test has to name the same entry before the real click is tried.
    EXPECT_EQ(Viewer().SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
    executive.Forget();
    ClickAt(Viewer().m_hWnd, hit.pt);
    testwin::PumpPending();
    ASSERT_EQ(pane->GetSelection()->GetCount(), 1);
    EXPECT_STREQ(pane->GetSelection()->GetAt(0)->GetFileName(), files[4].c_str());
    pane->SelectAll();
    EXPECT_EQ(pane->GetSelection()->GetCount(), 9);
    // Clears the selection so that the picture shows the plain thumbnails.
    pane->SelectNone();
    SaveWindowShot(pane->m_hWnd, ShotPath(L"media-pane-second-import.png"));
}

// A large import after a small one, in the pane as made, grown and made small again: the bar's
// range reaches the last row, End and the wheel bring the last entry whole into view, and no
// sideways bar shows.
TEST_F(PaneTest, EveryEntryOfALargeImportCanBeReachedAtEverySize)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(MixedFiles()), 3, nullptr));
    testwin::PumpPending();
    std::vector<std::wstring> files;
    for (int i = 0; i < 83; ++i) {
        files.push_back(media.File(L"large " + std::to_wstring(i) + L".png"));
        // The red part ends at 40 + 2 * 82 = 204, within the range of a colour byte.
        WritePicture(files.back(), 80, 50, RGB(40 + 2 * i, 120, 200));
    }
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    testwin::PumpPending();
    ASSERT_EQ(pane->GetItemCount(), 83);
    const HWND viewer = Viewer().m_hWnd;
    // The rectangle is relative to the visible area, so it moves as the view scrolls and is asked
    // for afresh each time.
    const auto lastEntry = [&] {
        RECT item{LVIR_BOUNDS};
        Viewer().SendMessage(LVM_GETITEMRECT, 82, reinterpret_cast<LPARAM>(&item));
        return item;
    };
    // Whole means that neither the top nor the bottom edge is cut off by the client area.
    const auto lastEntryWhole = [&] {
        RECT client{};
        GetClientRect(viewer, &client);
        const RECT item = lastEntry();
        return item.top >= 0 && item.bottom <= client.bottom;
    };
    struct SSize {
        const char* name;
        int grow;
    };
    // The third size equals the first but is reached from the grown pane, so a layout left over
    // from the larger size would show up.
    for (const SSize size : {SSize{"as made", 0}, SSize{"grown", 300}, SSize{"small again", 0}}) {
        SCOPED_TRACE(size.name);
        pane->MoveWindow(RECT{0, 0, 538 + size.grow, 363 + size.grow});
        testwin::PumpPending();
        // Back to the top, so each size is measured from the same place.
        Viewer().SendMessage(WM_KEYDOWN, VK_HOME, 0);
        testwin::PumpPending();
        EXPECT_TRUE(Viewer().GetStyle() & WS_VSCROLL) << "83 entries do not fit: the viewer has a bar";
        EXPECT_FALSE(Viewer().GetStyle() & WS_HSCROLL) << "the rows fit the width: no sideways bar";
        SCROLLINFO range{sizeof(range), SIF_ALL};
        ASSERT_TRUE(GetScrollInfo(viewer, SB_VERT, &range));
        POINT origin{};
        Viewer().SendMessage(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin));
        // Adding the origin turns the visible position into one within the whole content. nMax is
        // the last position, not the length, hence the + 1.
        EXPECT_GE(range.nMax + 1, lastEntry().bottom + origin.y) << "the bar's range reaches the last row";

        Viewer().SendMessage(WM_KEYDOWN, VK_END, 0);
        testwin::PumpPending();
        EXPECT_TRUE(lastEntryWhole()) << "End shows the last entry whole";

        Viewer().SendMessage(WM_KEYDOWN, VK_HOME, 0);
        testwin::PumpPending();
        // If the last entry were already in view at the top, the wheel loop would end at once and
        // prove nothing.
        ASSERT_FALSE(lastEntryWhole());
        // A wheel message carries screen coordinates, so the point in the viewer is converted.
        POINT at{40, 40};
        ClientToScreen(viewer, &at);
        // A notch scrolls a few lines: the grown pane's rows are tall.
        for (int turn = 0; turn < 300 && !lastEntryWhole(); ++turn) {
            Viewer().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(at.x, at.y));
            testwin::PumpPending();
        }
        EXPECT_TRUE(lastEntryWhole()) << "the wheel reaches the last entry whole";
    }
    SaveWindowShot(pane->m_hWnd, ShotPath(L"media-pane-large-import-end.png"));
}

// More pictures than the viewer shows: its bar appears in the skin's colours, and keeps them
// after the thumb is dragged by the mouse.
TEST_F(PaneTest, ManyPicturesScrollWithTheSkinsBar)
{
    ASSERT_TRUE(Make());
    std::vector<std::wstring> files;
    for (int i = 0; i < 24; ++i) {
        files.push_back(media.File(L"many " + std::to_wstring(i) + L".png"));
        // The red part ends at 40 + 8 * 23 = 224, so the 24 colours stay distinct and in range.
        WritePicture(files.back(), 320, 200, RGB(40 + 8 * i, 120, 200));
    }
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    ASSERT_TRUE(testwin::PumpUntil([&] { return (Viewer().GetStyle() & WS_VSCROLL) != 0; }, 100))
        << "24 pictures do not fit: the viewer has a bar";
    // Every thumbnail made: the viewer is idle, as after an import.
    testwin::PumpFor(500);
    SCROLLBARINFO bar{sizeof(bar)};
    RECT window{};
    GetWindowRect(Viewer().m_hWnd, &window);
    // Reads one pixel of the thumb and one of the track from the window itself. Each call also
    // refreshes bar, which the drag below takes its coordinates from.
    const auto barPixels = [&] {
        EXPECT_TRUE(GetScrollBarInfo(Viewer().m_hWnd, OBJID_VSCROLL, &bar));
        // The window's own device context includes the scroll bar, and its origin is the window's
        // corner; so the screen coordinates of the bar are reduced by that corner.
        HDC dc = GetWindowDC(Viewer().m_hWnd);
        const int left = bar.rcScrollBar.left - window.left;
        const int top = bar.rcScrollBar.top - window.top;
        const std::pair<COLORREF, COLORREF> pixels{
            GetPixel(dc, left + (bar.rcScrollBar.right - bar.rcScrollBar.left) / 2,
                     top + (bar.xyThumbTop + bar.xyThumbBottom) / 2),
            GetPixel(dc, left + 1, bar.rcScrollBar.bottom - window.top - bar.dxyLineButton - 2)};
        ReleaseDC(Viewer().m_hWnd, dc);
        return pixels;
    };
    const auto [thumbShown, trackShown] = barPixels();
    EXPECT_NE(thumbShown, RGB(255, 255, 255)) << "the skin's thumb";
    EXPECT_NE(trackShown, RGB(255, 255, 255)) << "the skin's track";
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    // The thumb's position is counted from the top of the bar, so bar.rcScrollBar.top makes it a
    // screen position.
    const POINT grab{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    testwin::SendMouseAt(grab, {0, MOUSEEVENTF_LEFTDOWN});
    // Four steps of 20 pixels move the thumb by 80 in all, like a hand would, and the button is
    // let go where the last step ended.
    for (int step = 1; step <= 4; ++step)
        testwin::SendMouse(0, POINT{x, grab.y + step * 20});
    testwin::SendMouse(MOUSEEVENTF_LEFTUP, POINT{x, grab.y + 80});
    // GetKeyState follows the messages this thread has taken, so both conditions together mean
    // that the drag has scrolled and that its release has been handled.
    ASSERT_TRUE(testwin::PumpUntil(
        [&] { return GetScrollPos(Viewer().m_hWnd, SB_VERT) > 0 && !(GetKeyState(VK_LBUTTON) & 0x8000); }));
    // Takes the pointer off the bar and waits until the viewer no longer tracks it there, so the
    // pixels are read from a bar at rest.
    testwin::SendMouse(0, POINT{window.left + 20, window.top + 20});
    ASSERT_TRUE(testwin::PumpUntil([&] { return !testwin::TracksNonClientLeave(Viewer().m_hWnd); }));
    testwin::PumpPending();
    const auto [thumb, track] = barPixels();
    EXPECT_NE(thumb, RGB(255, 255, 255)) << "the skin's thumb after a drag";
    EXPECT_NE(track, RGB(255, 255, 255)) << "the skin's track after a drag";
    SaveWindowShot(pane->m_hWnd, ShotPath(L"media-pane-scrolled.png"));
}

// The names under videos are drawn in a colour that reads on the pane's dark background.
TEST_F(PaneTest, VideoNamesReadOnTheDarkBackground)
{
    ASSERT_TRUE(Make());
    // Wide letters give the name many pixels to count.
    const std::wstring clip = media.File(L"WWWWWWWW.mp4");
    testsupport::WriteBytes(clip, "not really a video");
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths({clip}), 3, nullptr));
    testwin::PumpPending();
    // Paints at once, before pixels are read from the window.
    Viewer().UpdateWindow();
    RECT picture{};
    ASSERT_TRUE(Viewer().GetMediaPictureRect(0, &picture));
    SaveWindowShot(pane->m_hWnd, ShotPath(L"media-pane-video-name.png"));
    int light = 0;
    // Looks at the 21 rows under the picture, from 2 to 22 pixels below its edge, where the name
    // is drawn.
    for (int y = picture.bottom + 2; y < picture.bottom + 23; ++y)
        for (int x = picture.left; x < picture.right - 3; ++x) {
            const COLORREF c = testwin::WindowPixel(Viewer().m_hWnd, x, y);
            // Counts a pixel as light when its three parts add up to more than 450 of 765. The
            // background 17, 18, 20 adds up to just 55.
            light += GetRValue(c) + GetGValue(c) + GetBValue(c) > 450;
        }
    EXPECT_GT(light, 20) << "the name is drawn light on dark";
}

// Calls EnableToolbarGroups directly, so summaries that the mixed files cannot produce, such as
// music, are covered too.
TEST_F(PaneTest, KindSummariesEnableTheirGroups)
{
    ASSERT_TRUE(Make());
    const bool expected[5][4] = {{false, false, false, true}, // -1 nothing
                                 {true, true, false, true},   // 0 pictures
                                 {true, false, true, true},   // 1 videos
                                 {true, false, false, true},  // 2 music
                                 {true, true, true, true}};   // 3 mixed
    // The summary starts at -1 and the table at 0, hence k + 1: music, 2, is read from row 3.
    for (int k = -1; k <= 3; ++k) {
        executive.enablings.clear();
        pane->EnableToolbarGroups(k);
        // Runs on across the groups, because the enablings form one flat list. Too few of them
        // make at() throw, which fails the test.
        size_t at = 0;
        const auto& groups = CWorkDialog::ToolbarGroups();
        for (size_t g = 0; g < groups.size(); ++g)
            for (size_t n = 0; n < groups[g].size(); ++n, ++at)
                EXPECT_EQ(executive.enablings.at(at).second, expected[k + 1][g] ? 1 : 0) << "summary " << k;
    }
}

TEST_F(PaneTest, FrameGrabsFromAnotherThreadBecomeTheCommandWithItsWords)
{
    ASSERT_TRUE(Make());
    SThumbnailInfo info{};
    // The main thread waits in join without pumping, so GrabFrame has to raise its command without
    // needing a message handled there.
    std::thread snapshot([&] { pane->GrabFrame(L"C:\\media\\clip.mp4", L"C:\\cache\\clip.jpg", 1500.0f, &info); });
    snapshot.join();
    const auto grabs = executive.Raised(L"Framegrab");
    ASSERT_EQ(grabs.size(), 1u);
    EXPECT_EQ(grabs[0].param.words[0], 0);
    // The info travels as a pointer, so the command refers to the caller's own object.
    EXPECT_EQ(grabs[0].param.words[1], reinterpret_cast<INT_PTR>(&info));
    // The position 1500.0f arrives as the whole number 1500.
    EXPECT_EQ(grabs[0].param.words[3], 1500);
    EXPECT_EQ(grabs[0].texts[0], L"C:\\media\\clip.mp4");
    EXPECT_EQ(grabs[0].texts[1], L"C:\\cache\\clip.jpg");
}

// The folder given to UpdateCaption, the "LastFolder" setting that stands in when it is null, the
// count, the language and the expected text.
struct SCaptionCase {
    const wchar_t* folder;
    const wchar_t* lastFolder;
    int count;
    bool german;
    const wchar_t* caption;
};

class CaptionTest : public PaneTest, public testing::WithParamInterface<SCaptionCase> {};

TEST_P(CaptionTest, TheCaptionReachesTheFolderLabel)
{
    const SCaptionCase& c = GetParam();
    CWordsInGerman german;
    // The language goes into the block before Make, as the factory hands the block over when it
    // creates the view.
    if (c.german)
        factory.block.language = &german;
    ASSERT_TRUE(Make());
    settings.values[L"LastFolder"] = c.lastFolder ? c.lastFolder : L""; // after the folder list's own
    // Drops the captions raised while the pane was made, so that exactly one is left to find.
    executive.Forget();
    pane->UpdateCaption(c.folder, c.count);
    const auto raised = executive.Raised(L"FolderName");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].texts[0], c.caption);
    // The second text names the row of the label, the first is what it should show.
    EXPECT_EQ(raised[0].texts[1], L"FolderName");
    std::wstring text;
    // The command has also run through the executive's table, so the text can be read back from
    // there.
    EXPECT_EQ(executive.GetText(text, L"FolderName"), c.caption);
    if (c.german) {
        EXPECT_NE(std::find(german.sections.begin(), german.sections.end(), L"ListWnd"), german.sections.end());
    }
    // A refresh of the name shows it in the label.
    pane->UpdateUI(L"FolderName");
    CWnd* label = pane->FindControl(L"FolderName");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetWindowText(), c.caption);
}

// The caption is the last part of the path, with or without a trailing backslash. German changes
// "Items" and "Untitled Folder" but leaves the user's own folder name "Sommer" alone.
INSTANTIATE_TEST_SUITE_P(
    Folders, CaptionTest,
    testing::Values(SCaptionCase{L"D:\\Photos\\Holiday", nullptr, 12, false, L"Holiday [12 Items]"},
                    SCaptionCase{nullptr, L"E:\\trips\\R\u00f6m\\", 3, false, L"R\u00f6m [3 Items]"},
                    SCaptionCase{nullptr, nullptr, 0, false, L"Untitled Folder [0 Items]"},
                    SCaptionCase{nullptr, nullptr, 0, true, L"Neuer Ordner [0 Elemente]"},
                    SCaptionCase{L"D:\\Fotos\\Sommer", nullptr, 7, true, L"Sommer [7 Elemente]"}));

// The sample folder is named in the caption as the folder list names its row; a folder of the
// user's that bears the same name keeps it.
TEST_F(PaneTest, TheSampleFolderReadsInTheCaptionAsInItsRow)
{
    CWordsInGerman german;
    factory.block.language = &german;
    ASSERT_TRUE(Make());
    const std::wstring sample = nsMedia::SampleFolder();
    ASSERT_FALSE(sample.empty()) << "the test programs' folder holds the sample pictures";
    // The count 4 is simply passed in and has nothing to do with the files in the folder. The
    // third path ends in the same name but lies elsewhere, so its name stays untranslated while
    // "Items" does not.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {sample, L"Beispielbilder [4 Elemente]"},
        {sample + L"\\", L"Beispielbilder [4 Elemente]"},
        {L"D:\\Kamera\\Sample Pictures", L"Sample Pictures [4 Elemente]"},
    };
    for (const auto& [folder, caption] : cases) {
        settings.values[L"LastFolder"] = folder;
        // With no folder given, the name comes from the setting written just above.
        pane->UpdateCaption(nullptr, 4);
        std::wstring text;
        EXPECT_EQ(executive.GetText(text, L"FolderName"), caption) << nsWin::WideToUtf8(folder);
    }
}

// A language switch re-skins the pane: its caption comes back in the new words with its count,
// not as the skin's bare "Untitled Folder".
TEST_F(PaneTest, AfterALanguageSwitchTheCaptionKeepsItsCount)
{
    CWordsInGerman german;
    // The pane is made without a language, so the first caption is in English.
    ASSERT_TRUE(Make());
    settings.values[L"LastFolder"] = L""; // after the folder list's own: media imported, no folder
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(MixedFiles()), 3, nullptr));
    testwin::PumpPending();
    EXPECT_EQ(Caption(), L"Untitled Folder [5 Items]");
    factory.block.language = &german;
    // The pane gets the new block before the skin is reloaded, so that the reload already finds
    // the German words.
    pane->SetViewBlock(factory.block);
    pane->ReloadSkin(L"ListWnd");
    testwin::PumpPending();
    EXPECT_EQ(Caption(), L"Neuer Ordner [5 Elemente]");
    pane->UpdateUI(L"FolderName");
    CWnd* label = pane->FindControl(L"FolderName");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetWindowText(), L"Neuer Ordner [5 Elemente]");
}

TEST_F(PaneTest, BatchesOfAnotherFolderOrWithoutPathsChangeNothing)
{
    ASSERT_TRUE(Make());
    const std::vector<std::wstring> files = MixedFiles();
    // ShowFiles gets no folder here, so this setting is what names the pane's folder.
    settings.values[L"LastFolder"] = NoSlash(media.Path());
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    // The batch is allocated with new and not deleted here, as it is handed over to the pane. The
    // result 2 stands for a batch without paths.
    EXPECT_EQ(pane->OnFolderChangeBatch(CNotifyDirCheck::kPathsRemoved, new std::vector<std::wstring>()), 2);
    // The first path lies in another folder, so the whole batch is refused with 1, although
    // files[0] does belong to the pane.
    EXPECT_EQ(pane->OnFolderChangeBatch(CNotifyDirCheck::kPathsRemoved,
                                        new std::vector<std::wstring>{L"C:\\elsewhere\\one.png", files[0]}),
              1);
    EXPECT_EQ(pane->GetItemCount(), 5);
    // The result 0 means that the batch was applied. The file is still on the disk: the batch
    // alone takes the entry out.
    EXPECT_EQ(pane->OnFolderChangeBatch(CNotifyDirCheck::kPathsRemoved, new std::vector<std::wstring>{files[0]}), 0);
    EXPECT_EQ(pane->GetItemCount(), 4);
}

TEST_F(PaneTest, SeveralFilesRenamedInOneBatchAreAllFollowed)
{
    ASSERT_TRUE(Make());
    const std::vector<std::wstring> files = MixedFiles();
    settings.values[L"LastFolder"] = NoSlash(media.Path());
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromPaths(files), 3, nullptr));
    const std::wstring first = media.File(L"erste.png");
    const std::wstring second = media.File(L"zweite.jpg");
    // The files are really moved first: a rename batch carries the new names only, so the old
    // entries have to be recognised without being named.
    ASSERT_TRUE(MoveWhenFree(files[0], first));
    ASSERT_TRUE(MoveWhenFree(files[4], second));
    EXPECT_EQ(pane->OnFolderChangeBatch(CNotifyDirCheck::kPathsRenamed, new std::vector<std::wstring>{first, second}),
              0);
    std::vector<std::wstring> shown;
    for (int i = 0; i < pane->GetItemCount(); ++i)
        shown.push_back(Viewer().GetItemPath(i));
    // The renamed files stand at the end in the order of the batch, and the untouched ones keep
    // their order before them.
    EXPECT_EQ(shown, (std::vector<std::wstring>{files[1], files[2], files[3], first, second}));
}

// The pane follows the folder it is given: files added, renamed and removed there appear and go.
TEST_F(PaneTest, TheWatchedFolderChangesReachTheViewer)
{
    ASSERT_TRUE(Make());
    const std::vector<std::wstring> files = MixedFiles();
    const std::wstring folder = NoSlash(media.Path());
    settings.values[L"LastFolder"] = folder;
    // 2 collects every kind from the folder and 3 shows them all. The folder in the last argument
    // is the one the watcher follows.
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromFolder(folder.c_str(), 2), 3, folder.c_str()));
    ASSERT_EQ(pane->GetItemCount(), 5);
    EXPECT_TRUE(pane->GetWatcher().IsRunning());
    EXPECT_EQ(pane->GetWatcher().GetDirectory(), folder);
    ::Sleep(200);

    auto shows = [&](const std::wstring& path) {
        for (int i = 0; i < pane->GetItemCount(); ++i)
            if (Viewer().GetItemPath(i) == path)
                return true;
        return false;
    };
    // Batches reach the pane as posted messages, so waiting has to pump; a plain sleep would never
    // deliver them.
    const auto pumpUntil = [](const std::function<bool()>& done) { return testwin::PumpUntil(done); };

    const std::wstring added = media.File(L"\u65b0\u3057\u3044 \u00e4.png");
    ASSERT_TRUE(WritePicture(added, 300, 200, RGB(200, 200, 40)));
    EXPECT_TRUE(pumpUntil([&] { return shows(added); })) << "an added picture appears";
    // The count is checked as well, since a file may be reported both as added and as modified and
    // must still appear once.
    EXPECT_EQ(pane->GetItemCount(), 6);
    EXPECT_EQ(Caption(), GetPathLeaf(folder.c_str()) + L" [6 Items]");

    const std::wstring renamed = media.File(L"\u041b\u0435\u0442\u043e.png");
    // Goes through the retrying helper because the viewer may still be reading the new picture.
    ASSERT_TRUE(MoveWhenFree(added, renamed));
    EXPECT_TRUE(pumpUntil([&] { return shows(renamed) && !shows(added); })) << "a renamed one follows its name";
    EXPECT_EQ(pane->GetItemCount(), 6);

    ASSERT_TRUE(DeleteWhenFree(files[0]));
    EXPECT_TRUE(pumpUntil([&] { return !shows(files[0]); })) << "a removed one goes";
    EXPECT_EQ(pane->GetItemCount(), 5);

    // Cleared, the pane stops following the folder.
    pane->Clear();
    EXPECT_EQ(pane->GetWatcher().GetDirectory(), L"");
    EXPECT_EQ(pane->GetItemCount(), 0);
    // Written after Clear: a watcher still following the folder would bring it in.
    ASSERT_TRUE(WritePicture(media.File(L"late.png"), 100, 100, RGB(0, 0, 0)));
    testwin::PumpFor(5000); // long enough for a followed folder's change to have come
    EXPECT_EQ(pane->GetItemCount(), 0);
}

TEST_F(PaneTest, AFolderThatCouldNotBeOpenedDoesNotStopTheNextFromBeingFollowed)
{
    ASSERT_TRUE(Make());
    const std::wstring folder = NoSlash(media.Path());
    settings.values[L"LastFolder"] = folder;
    const std::vector<std::wstring> files = MixedFiles();
    const std::wstring missing = folder + L"\\gone";
    // The files shown do exist; only the folder to follow is missing, so its watcher has nothing
    // to open.
    pane->ShowFiles(pane->CreateListFromPaths(files), 3, missing.c_str());
    // Waits for the first thread to end, so the next ShowFiles meets a watcher whose thread is
    // gone and not one still starting.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return pane->GetWatcher().HasThreadEnded(); }))
        << "the watcher of the missing folder did not end";
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromFolder(folder.c_str(), 2), 3, folder.c_str()));
    ::Sleep(200);
    const std::wstring added = media.File(L"arrived.png");
    ASSERT_TRUE(WritePicture(added, 200, 100, RGB(10, 200, 10)));
    EXPECT_TRUE(testwin::PumpUntil([&] { return pane->GetItemCount() >= 6; })) << "the added picture did not appear";
    // The wait accepts six or more, so this catches a picture that was entered twice.
    EXPECT_EQ(pane->GetItemCount(), 6);
}

TEST_F(PaneTest, ARemovedPathEndsTheWatchOnlyWhenTheFolderLiesInIt)
{
    ASSERT_TRUE(Make());
    const std::wstring folder = NoSlash(media.Path());
    MixedFiles();
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromFolder(folder.c_str(), 2), 3, folder.c_str()));
    // An unrelated path must leave the watch as it was.
    pane->OnPathRemoved(L"Q:\\other");
    EXPECT_EQ(pane->GetWatcher().GetDirectory(), folder);
    // The drive letter case differs: paths are compared without case.
    std::wstring drive = folder.substr(0, 3);
    // The first three characters are the drive's root, such as "C:\", which contains the folder;
    // with a small letter it has to match all the same.
    drive[0] = static_cast<wchar_t>(towlower(drive[0]));
    pane->OnPathRemoved(drive.c_str());
    EXPECT_EQ(pane->GetWatcher().GetDirectory(), L"");
}

// Destroyed while its folder keeps changing: the watcher ends, nothing is posted to the gone
// window, and the watcher's thread is gone.
TEST_F(PaneTest, DestroyingThePaneWithChangesPendingStopsCleanly)
{
    // The writer keeps changing files before, during and after Destroy, so the watcher is stopped
    // while notices are still coming in.
    ASSERT_TRUE(Make());
    const std::wstring folder = NoSlash(media.Path());
    settings.values[L"LastFolder"] = folder;
    MixedFiles();
    ASSERT_TRUE(pane->ShowFiles(pane->CreateListFromFolder(folder.c_str(), 2), 3, folder.c_str()));
    ::Sleep(200);
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i)
            testsupport::WriteBytes(media.File(L"burst " + std::to_wstring(i % 20) + L".jpg"), std::string(2048, 'x'));
    });
    // Batches queue up: nothing is pumped while the watcher posts.
    ::Sleep(300);
    MSG peek{};
    // PM_NOREMOVE leaves the batch in the queue, so the pane is destroyed with one still
    // undelivered.
    EXPECT_TRUE(::PeekMessageW(&peek, pane->m_hWnd, WM_FOLDER_CHANGE_BATCH, WM_FOLDER_CHANGE_BATCH, PM_NOREMOVE));
    // The thread's id and the window handle are taken now, because the pane must not be touched
    // after Destroy.
    const DWORD watcherThread = pane->GetWatcher().GetThreadId();
    ASSERT_NE(watcherThread, 0u);
    const HWND window = pane->m_hWnd;
    pane->Destroy();
    pane = nullptr;
    EXPECT_FALSE(::IsWindow(window));
    // The static pointer to the current pane has to be cleared too, or later callers would reach
    // the destroyed object.
    EXPECT_EQ(CWorkDialog::GetCurrentPane(), nullptr);
    writing = false;
    writer.join();
    EXPECT_TRUE(ThreadHasEnded(watcherThread));
    // Takes whatever is left in the queue, which must not reach the pane that is gone.
    testwin::PumpPending();
}

} // namespace
