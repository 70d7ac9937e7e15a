// The picture strip and the folder list as the default skin places and colours them: pictures
// from the skin folder, selection by mouse and keyboard, the history written and read back.
#include "tests/media/thumbs/ViewDoubles.h"
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "media/FolderHistoryList.h"
#include "media/ImageThumbnailCtrl.h"

#include "classlib/OleDragDrop.h"
#include "common/GdiplusSession.h"
#include "interfaces/SkinScrollBar.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/media/PictureFiles.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace thumbtest;

namespace {

// Static lifetime keeps this session in place before the first test starts and until after the
// last one ends, so pictures can be written, loaded and drawn in between.
nsWin::CGdiplusSession skinViewsGdiplus;

// The result ends in a backslash, so callers append a file name directly.
std::wstring SkinFolder()
{
    return testsupport::ProgramFolder() + L"Skins\\Default\\";
}

// An APPVIEWS entry of the default skin: its rectangle (x, y, width, height) and parameter text.
struct SViewEntry {
    RECT rect{};
    std::wstring params;
};

// Tries keys 1 to 19 of the section until the text before the first comma equals the name, then
// turns position and size into edges. With "Name,10,20,300,200,rest" the rectangle is {10, 20,
// 310, 220} and the parameter text is "rest".
SViewEntry ReadViewEntry(const wchar_t* section, const wchar_t* name)
{
    const std::wstring ini = SkinFolder() + L"skin.ini";
    for (int key = 1; key < 20; ++key) {
        wchar_t value[512] = {};
        // A key that is absent gives empty text, which matches no name asked for here, so gaps in
        // the numbering are stepped over.
        GetPrivateProfileStringW(section, std::to_wstring(key).c_str(), L"", value, 512, ini.c_str());
        std::wstring text = value;
        const size_t comma = text.find(L',');
        if (text.substr(0, comma) != name)
            continue;
        SViewEntry entry;
        int numbers[4] = {};
        size_t at = comma + 1;
        for (int& number : numbers) {
            // _wtoi stops at the first character that is no digit, so the rest of the line behind
            // the comma does no harm.
            number = _wtoi(text.c_str() + at);
            at = text.find(L',', at);
            // Once the commas run out, the position stays at the end of the text: the numbers
            // still to come read as 0 and the parameter text stays empty.
            at = at == std::wstring::npos ? text.size() : at + 1;
        }
        entry.rect = RECT{numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]};
        entry.params = text.substr(std::min(at, text.size()));
        return entry;
    }
    // This records a failure without leaving the test, so the caller goes on with an empty
    // rectangle and no parameters.
    ADD_FAILURE() << "no entry " << testing::PrintToString(std::wstring(name));
    return {};
}

// Sends a move, a press and a release, all at the same screen point. They pass through the
// system's input queue, so the point must be visible on screen and the caller has to pump messages
// before it can see an effect.
void Click(POINT screen)
{
    INPUT input[3]{};
    for (auto& one : input) {
        one.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen. On a screen 1920
        // wide, x = 960 becomes 960 * 65535 / 1919 = 32785, and the last column, 1919, becomes
        // 65535.
        one.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        one.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        one.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, input, sizeof(INPUT));
}

// The press and release go to whichever window has the keyboard focus, so the view must hold it
// before this is called.
void Key(WORD key)
{
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

TEST(DefaultSkinViews, ThePictureStripShowsTheSkinsPicturesAndColoursAndIsSelectedByMouseAndKeyboard)
{
    ASSERT_TRUE(testsupport::FileExists(SkinFolder() + L"ImportMedia.PNG"));
    const SViewEntry entry = ReadViewEntry(L"MediaNavDlg/APPVIEWS", L"ImageThumblist");
    testsupport::ScratchFolder pictures(L"default-strip");
    CMapSettings settings;
    settings.values[L"CurrentSkinPath"] = SkinFolder();
    CWnd dialog;
    ASSERT_TRUE(
        dialog.CreateEx(0, nullptr, L"MediaNavDlg", WS_POPUP | WS_VISIBLE, RECT{100, 60, 880, 610}, nullptr, 0));
    auto* strip = new CImageThumbnailCtrl(&settings);
    ASSERT_TRUE(strip->Create(entry.rect, entry.params.c_str(), &dialog));
    std::vector<std::wstring> names;
    for (const wchar_t* name : {L"\x5199\x771f one.jpg", L"two.png", L"three.bmp"}) {
        names.push_back(pictures.File(name));
        // The encoder follows the extension, so what is in each file agrees with its name; a name
        // with neither .png nor .bmp is written as JPEG.
        ASSERT_TRUE(mediatest::WritePicture(names.back(),
                                            wcsstr(name, L".png")   ? L"image/png"
                                            : wcsstr(name, L".bmp") ? L"image/bmp"
                                                                    : L"image/jpeg",
                                            320, 180));
    }
    // The message is sent, not posted, so the strip's handler has returned before the pump runs.
    // This takes the route of a file drop without needing a real drag.
    strip->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileListBlock(names)));
    testwin::PumpPending();
    // Three dropped files make four items, while GetAllPaths further down gives three paths: one
    // item stands for no picture file.
    ASSERT_EQ(strip->GetItemCount(), 4);
    EXPECT_EQ(strip->GetItemText(0, 0), L"\x5199\x771f one.jpg") << "in the drag's order";
    strip->UpdateWindow();
    // The skin's background colour (17, 18, 20) around the items.
    const RECT client = strip->GetClientRect();
    EXPECT_EQ(testwin::WindowPixel(strip->m_hWnd, client.right - 5, client.bottom - 5), RGB(17, 18, 20));

    // SendInput reaches the foreground window, so without this the arrow key below could land in
    // another program.
    SetForegroundWindow(dialog.m_hWnd);
    RECT icon{};
    strip->GetItemRect(1, &icon, LVIR_ICON);
    // The item's rectangle is in client coordinates, while Click wants screen coordinates, hence
    // the conversion after taking the middle.
    POINT centre{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    ClientToScreen(strip->m_hWnd, &centre);
    Click(centre);
    // Waiting for item 1 before pressing the arrow fixes the starting point: Right must then lead
    // to item 2.
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip->GetNextItem(-1, LVNI_SELECTED) == 1; }));
    Key(VK_RIGHT);
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip->GetNextItem(-1, LVNI_SELECTED) == 2; }));
    SaveShot(dialog.m_hWnd, L"default-skin-strip.png");
    std::vector<std::wstring> paths;
    strip->GetAllPaths(paths);
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_EQ(strip->Destroy(), S_OK);
}

TEST(DefaultSkinViews, TheFolderListKeepsNonAnsiFoldersAndFollowsMouseAndKeyboard)
{
    const SViewEntry entry = ReadViewEntry(L"ListWnd/APPVIEWS", L"FolderList");
    testsupport::ScratchFolder data(L"default-folders-data");
    testsupport::ScratchFolder folders(L"default-folders");
    std::vector<std::wstring> paths;
    // A Cyrillic and a Chinese name cannot both pass through a Western ANSI code page, so a narrow
    // step anywhere in saving or loading would show up in the rows.
    for (const wchar_t* name : {L"\x0424\x043e\x0442\x043e 2012", L"\x5199\x771f", L"Garden"}) {
        paths.push_back(folders.File(name));
        CreateDirectoryW(paths.back().c_str(), nullptr);
    }
    CMapSettings settings;
    std::wstring dataPath = data.Path();
    // The scratch path ends in a separator, which the setting is given without.
    dataPath.pop_back();
    settings.values[L"AppDataPath"] = dataPath;
    settings.values[L"CurrentSkinPath"] = SkinFolder();
    CRecordingExecutive executive;
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"ListWnd", WS_POPUP | WS_VISIBLE, RECT{100, 60, 400, 460}, nullptr, 0));
    {
        // A first start whose sample folder has gone from the disk since.
        class CGoneSampleList final : public CListBoxST {
        public:
            CGoneSampleList(IAppSettings* settings, ICommandExecutive* executive, std::wstring gone)
                : CListBoxST(settings, executive), m_gone(std::move(gone))
            {
            }

        protected:
            std::wstring SampleFolder() override { return m_gone; }

        private:
            std::wstring m_gone;
        };
        // The sample path lies in the scratch folder but is never created there, unlike the three
        // folders above.
        auto* list = new CGoneSampleList(&settings, &executive, folders.File(L"Sample Pictures"));
        ASSERT_TRUE(list->Create(entry.rect, &page, entry.params.c_str()));
        for (const auto& path : paths)
            list->AddFolder(path);
        // Saves to the list's own file path, so that the second list, built from the same
        // settings, finds the file during Create.
        list->SaveFolders(list->GetIniPath());
        list->Destroy();
    }
    auto* list = new CListBoxST(&settings, &executive);
    ASSERT_TRUE(list->Create(entry.rect, &page, entry.params.c_str()));
    // The sample folder of the first start does not exist on disk, so it is left out when read.
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetText(0), L"\x0424\x043e\x0442\x043e 2012");
    EXPECT_EQ(list->GetText(1), L"\x5199\x771f");
    EXPECT_EQ(list->GetRowPath(2), paths[2]);
    EXPECT_EQ(list->GetCurSel(), 0); // the first existing folder became current
    RECT row{};
    list->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.bottom - row.top, 26);
    SetForegroundWindow(page.m_hWnd);
    // The row was measured in client coordinates; 30 pixels in and half way down falls well inside
    // it.
    POINT at{row.left + 30, (row.top + row.bottom) / 2};
    ClientToScreen(list->m_hWnd, &at);
    Click(at);
    // This relies on no command having been recorded while the list was created; otherwise the
    // wait would end before the click took effect.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !executive.executed.empty(); }));
    EXPECT_EQ(executive.executed.back().second, paths[2]);
    // The click left row 2 current, so Up moves to row 1. That raises the second command and also
    // stores the folder as the last one.
    Key(VK_UP);
    ASSERT_TRUE(testwin::PumpUntil([&] { return executive.executed.size() == 2; }));
    EXPECT_EQ(executive.executed.back().second, paths[1]);
    EXPECT_EQ(settings.values[L"LastFolder"], paths[1]);
    list->UpdateWindow();
    SaveShot(page.m_hWnd, L"default-skin-folders.png");
    list->Destroy();
}

// The default skin's scroll-bar colours, as the program loads them at start-up.
class DefaultSkinScrollBars : public testing::Test {
protected:
    // The library is initialised before the skin is loaded, and the two expected colours come from
    // the same file the library reads. A failed assertion here skips the test body, but TearDown
    // still runs.
    void SetUp() override
    {
        const std::wstring wide = SkinFolder() + L"skin.ini";
        ini = std::string(wide.begin(), wide.end());
        ASSERT_TRUE(SkinSB_InitializeApp()) << "SkinScrollBar.dll beside the program";
        ASSERT_TRUE(SkinSB_LoadSkin(ini.c_str(), "SCROLLBAR"));
        track = SkinColor("TrackColor");
        thumb = SkinColor("ThumbColor");
    }
    void TearDown() override { SkinSB_UninitializeApp(); }
    // Reads a value such as "17,18,20" into RGB(17, 18, 20). Fewer than three numbers count as a
    // failure, and the parts not read stay 0.
    COLORREF SkinColor(const char* key)
    {
        char value[64] = {};
        GetPrivateProfileStringA("SCROLLBAR", key, "", value, sizeof(value), ini.c_str());
        int r = 0, g = 0, b = 0;
        EXPECT_EQ(sscanf(value, "%d,%d,%d", &r, &g, &b), 3) << key;
        return RGB(r, g, b);
    }
    // The vertical bar's track below the thumb and the thumb's middle, read from the window.
    void ExpectSkinnedBar(HWND window)
    {
        // RDW_FRAME includes the non-client area, where the bar lies, and RDW_UPDATENOW paints
        // before the call returns, so the pixels read below are current.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
        testwin::PumpPending();
        SCROLLBARINFO bar{sizeof(bar)};
        ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
        // Entry 0 of the state array describes the bar as a whole. Without this check a list too
        // short to scroll would fail on colours instead.
        ASSERT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no scroll bar shows";
        RECT frame{};
        GetWindowRect(window, &frame);
        // The bar is reported in screen coordinates, but a window DC starts at the window's own
        // corner. With the window at x = 150, a bar at 400 moves to 250.
        OffsetRect(&bar.rcScrollBar, -frame.left, -frame.top);
        const int middle = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
        const int arrow = GetSystemMetrics(SM_CYVSCROLL);
        EXPECT_EQ(FramePixel(window, bar.rcScrollBar.right - 2, bar.rcScrollBar.bottom - arrow - 2), track);
        // While the thumb rests at the top, this point is level with it, so the check needs a
        // thumb that leaves this spot near the right edge to the track.
        EXPECT_EQ(FramePixel(window, bar.rcScrollBar.right - 2, bar.rcScrollBar.top + arrow + 2), track);
        // The thumb's ends are measured from the top of the bar, so their mean is added to it:
        // ends at 17 and 57 give a point 37 below the top.
        EXPECT_EQ(FramePixel(window, middle, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2), thumb);
    }
    // Uses the window DC because scroll bars lie outside the client area, which a client DC cannot
    // read.
    static COLORREF FramePixel(HWND window, int x, int y)
    {
        HDC dc = GetWindowDC(window);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return color;
    }
    std::string ini;
    COLORREF track = 0;
    COLORREF thumb = 0;
};

TEST_F(DefaultSkinScrollBars, ThePictureStripScrollsWithTheSkinsBarAndEndsCleanly)
{
    const SViewEntry entry = ReadViewEntry(L"MediaNavDlg/APPVIEWS", L"ImageThumblist");
    testsupport::ScratchFolder pictures(L"default-strip-bar");
    CMapSettings settings;
    settings.values[L"CurrentSkinPath"] = SkinFolder();
    CWnd dialog;
    ASSERT_TRUE(
        dialog.CreateEx(0, nullptr, L"MediaNavDlg", WS_POPUP | WS_VISIBLE, RECT{100, 60, 880, 610}, nullptr, 0));
    auto* strip = new CImageThumbnailCtrl(&settings);
    ASSERT_TRUE(strip->Create(entry.rect, entry.params.c_str(), &dialog));
    const std::wstring one = pictures.File(L"one.png");
    ASSERT_TRUE(mediatest::WritePicture(one, L"image/png", 160, 90));
    std::vector<std::wstring> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back(pictures.File((L"p" + std::to_wstring(i) + L".png").c_str()));
        // One picture is encoded and then copied forty times, which gives enough items to overflow
        // the strip and bring up its bar.
        ASSERT_TRUE(CopyFileW(one.c_str(), names.back().c_str(), FALSE));
    }
    strip->AddFiles(names);
    testwin::PumpPending();
    ExpectSkinnedBar(strip->m_hWnd);
    // Still the list's own bar underneath: scrolling moves the rows and the painting follows.
    strip->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    testwin::PumpPending();
    // A position above 0 shows that the window's standard bar moved, beyond what the skin paints
    // over it.
    EXPECT_GT(GetScrollPos(strip->m_hWnd, SB_VERT), 0);
    ExpectSkinnedBar(strip->m_hWnd);
    SaveShot(dialog.m_hWnd, L"default-skin-strip-scrolled.png");
    // The strip lets its bars go while it is destroyed (its own WM_DESTROY).
    EXPECT_EQ(strip->Destroy(), S_OK);
    // Messages left over from the strip's end are handled while its parent window still exists;
    // the parent goes last.
    testwin::PumpPending();
    dialog.DestroyWindow();
}

TEST_F(DefaultSkinScrollBars, TheFolderListShowsTheSkinsBar)
{
    const SViewEntry entry = ReadViewEntry(L"ListWnd/APPVIEWS", L"FolderList");
    testsupport::ScratchFolder data(L"default-folders-bar-data");
    testsupport::ScratchFolder folders(L"default-folders-bar");
    CMapSettings settings;
    std::wstring dataPath = data.Path();
    dataPath.pop_back();
    settings.values[L"AppDataPath"] = dataPath;
    settings.values[L"CurrentSkinPath"] = SkinFolder();
    CRecordingExecutive executive;
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, L"ListWnd", WS_POPUP | WS_VISIBLE, RECT{100, 60, 400, 460}, nullptr, 0));
    auto* list = new CListBoxST(&settings, &executive);
    ASSERT_TRUE(list->Create(entry.rect, &page, entry.params.c_str()));
    // With the row height of 26 that the folder list test measures for this entry, forty rows need
    // 1040 pixels, far more than the page's 400.
    for (int i = 0; i < 40; ++i) {
        const std::wstring path = folders.File((L"Folder " + std::to_wstring(i)).c_str());
        CreateDirectoryW(path.c_str(), nullptr);
        list->AddFolder(path);
    }
    ExpectSkinnedBar(list->m_hWnd);
    list->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    testwin::PumpPending();
    // A list box scrolls by whole rows, so its top index tells whether the page-down arrived.
    EXPECT_GT(list->SendMessage(LB_GETTOPINDEX), 0);
    ExpectSkinnedBar(list->m_hWnd);
    SaveShot(page.m_hWnd, L"default-skin-folders-scrolled.png");
    list->Destroy();
    testwin::PumpPending();
    page.DestroyWindow();
}

} // namespace
