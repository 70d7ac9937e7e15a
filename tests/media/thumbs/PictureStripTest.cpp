// The picture strip of the media navigation dialog on real windows: its pictures from the skin
// folder, files dropped and chosen, selection by mouse and keyboard.
#include "tests/media/thumbs/ViewDoubles.h"

#include "media/ImageThumbnailCtrl.h"
#include "media/DialogFolders.h"

#include "classlib/OleDragDrop.h"

#include "common/GdiplusSession.h"
#include "tests/classlib/FileDialogTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/media/PictureFiles.h"
#include "tests/support/KeyChords.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <memory>
#include <string>

using namespace thumbtest;

namespace {

nsWin::CGdiplusSession stripGdiplus;

class CTestStrip : public CImageThumbnailCtrl {
public:
    using CImageThumbnailCtrl::CImageThumbnailCtrl;
    std::vector<std::wstring> chosen;
    int dialogs = 0;

protected:
    bool ChooseFiles(std::vector<std::wstring>& paths) override
    {
        ++dialogs;
        paths = chosen;
        return true;
    }
};

void ClickStripAt(POINT screen)
{
    INPUT input[3]{};
    for (auto& one : input) {
        one.type = INPUT_MOUSE;
        one.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        one.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        one.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, input, sizeof(INPUT));
}

// A skin folder of our own with the two pictures the strip takes from it.
class PictureStrip : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mediatest::WritePicture(skin.File(L"ImportMedia.PNG"), L"image/png", 96, 54));
        ASSERT_TRUE(mediatest::WritePicture(skin.File(L"DefaultImageimg.bmp"), L"image/bmp", 64, 64));
        settings.values[L"CurrentSkinPath"] = skin.Path();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"strip", WS_POPUP | WS_VISIBLE, RECT{50, 50, 650, 350}, nullptr, 0));
        strip = std::make_unique<CTestStrip>(&settings);
        ASSERT_TRUE(strip->Create(RECT{0, 0, 600, 300}, L"30,30,30,250,250,250", &host));
        testwin::PumpPending();
    }
    void Drop(const std::vector<std::wstring>& names)
    {
        strip->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileListBlock(names)));
        testwin::PumpPending();
    }
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < strip->GetItemCount(); ++i)
            texts.push_back(strip->GetItemText(i, 0));
        return texts;
    }
    int ImageOf(int item)
    {
        LVITEMW entry{};
        entry.mask = LVIF_IMAGE;
        entry.iItem = item;
        strip->SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
        return entry.iImage;
    }
    testsupport::ScratchFolder skin{L"strip-skin"};
    testsupport::ScratchFolder pictures{L"strip-pictures"};
    CMapSettings settings;
    CWnd host;
    std::unique_ptr<CTestStrip> strip;
};

TEST_F(PictureStrip, DroppedFilesAreAddedInTheirOrderBeforeTheImportItem)
{
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"a.jpg"), L"image/jpeg", 400, 100));
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"b.PNG"), L"image/png", 50, 200));
    testsupport::WriteBytes(pictures.File(L"clip.webm"), "not a picture");
    Drop({pictures.File(L"a.jpg"), pictures.File(L"b.PNG")});
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a.jpg", L"b.PNG", L""}));
    Drop({pictures.File(L"song.mp3")}); // ".MP3" is not in the filter text
    EXPECT_EQ(strip->GetItemCount(), 3);
    Drop({pictures.File(L"clip.webm"), pictures.File(L"README")});
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a.jpg", L"b.PNG", L"clip.webm", L"README", L""}));
    EXPECT_EQ(ImageOf(3), 1); // no picture: the default one
    EXPECT_EQ(ImageOf(4), 0);
    std::vector<std::wstring> paths;
    strip->GetAllPaths(paths);
    EXPECT_EQ(paths, (std::vector<std::wstring>{pictures.File(L"a.jpg"), pictures.File(L"b.PNG"),
                                                pictures.File(L"clip.webm"), pictures.File(L"README")}));
}

// A phone photo stored turned (EXIF 6) shows upright, fitted into the 96 x 54 box: the list's
// background on both sides, the photo's green top band above its red and blue halves.
TEST_F(PictureStrip, ThumbnailsAreUprightAndFittedInto96By54)
{
    ASSERT_TRUE(testsupport::WriteOrientedJpeg(pictures.File(L"phone.jpg"), 200, 300, 6));
    Drop({pictures.File(L"phone.jpg")});
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(strip->SendMessage(LVM_GETIMAGELIST, LVSIL_NORMAL));
    int width = 0;
    int height = 0;
    ImageList_GetIconSize(images, &width, &height);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 54);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 96, 54);
    HGDIOBJ old = SelectObject(dc, canvas);
    const RECT all{0, 0, 96, 54};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    ImageList_Draw(images, ImageOf(0), dc, 0, 0, ILD_NORMAL);
    // 200 x 300 fitted: 36 x 54 from x = 30.
    struct SPoint {
        int x;
        int y;
        testsupport::ESceneColour colour;
    };
    for (const SPoint p :
         {SPoint{48, 5, testsupport::ESceneColour::Green}, SPoint{38, 40, testsupport::ESceneColour::Red},
          SPoint{58, 40, testsupport::ESceneColour::Blue}})
        EXPECT_EQ(testsupport::ClassifyColour(testsupport::ToRgbWord(GetPixel(dc, p.x, p.y))), p.colour)
            << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(dc, 10, 27), RGB(30, 30, 30)) << "the list's background beside the fitted photo";
    EXPECT_EQ(GetPixel(dc, 86, 27), RGB(30, 30, 30));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureStrip, ClickingTheImportItemOpensTheDialogAndAPictureDoesNot)
{
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"one.png"), L"image/png", 64, 64));
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"two.png"), L"image/png", 64, 64));
    strip->chosen = {pictures.File(L"one.png"), pictures.File(L"two.png")};
    SetForegroundWindow(host.m_hWnd);
    auto clickItem = [&](int item) {
        RECT rect{};
        strip->GetItemRect(item, &rect, LVIR_ICON);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(strip->m_hWnd, &centre);
        ClickStripAt(centre);
        testwin::PumpFor(150);
    };
    clickItem(0);
    EXPECT_EQ(strip->dialogs, 1);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"one.png", L"two.png", L""}));
    clickItem(1); // a picture: selected, no dialog
    EXPECT_EQ(strip->dialogs, 1);
    EXPECT_EQ(strip->GetNextItem(-1, LVNI_SELECTED), 1);
    // The keyboard moves the selection as in any list.
    ::SetFocus(strip->m_hWnd);
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_LEFT;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    ASSERT_TRUE(testwin::PumpUntil([&] { return strip->GetNextItem(-1, LVNI_SELECTED) == 0; }));
    EXPECT_EQ(strip->dialogs, 1);
    wchar_t name[32] = {};
    EXPECT_EQ(strip->GetName(name, 32), S_OK);
    EXPECT_STREQ(name, L"ImageThumblist");
    EXPECT_EQ(strip->GetName(nullptr, 32), E_POINTER);
}

// The strip selects as every list of several items does: Shift+click the range from the anchor in
// list order (across rows), Ctrl+click one in or out, Ctrl+A every picture but the import tile.
TEST_F(PictureStrip, ShiftCtrlAndCtrlASelectAsWindowsListsDo)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 9; ++i) {
        names.push_back(pictures.File(L"p" + std::to_wstring(i) + L".png"));
        ASSERT_TRUE(mediatest::WritePicture(names.back(), L"image/png", 64, 64));
    }
    Drop(names);
    SetForegroundWindow(host.m_hWnd);
    auto click = [&](int item, bool control, bool shift) {
        RECT rect{};
        strip->GetItemRect(item, &rect, LVIR_ICON);
        POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(strip->m_hWnd, &centre);
        testsupport::HoldModifierKeys(control, shift, true);
        ClickStripAt(centre);
        testwin::PumpFor(100);
        testsupport::HoldModifierKeys(control, shift, false);
        testwin::PumpFor(GetDoubleClickTime() / 2 + 60);
    };
    auto selected = [&] {
        std::vector<int> rows;
        for (int row = strip->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = strip->GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    };
    click(1, false, false);
    click(7, false, true);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    click(4, true, false);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
    ::SetFocus(strip->m_hWnd);
    testsupport::SendControlChord('A');
    ASSERT_TRUE(testwin::PumpUntil([&] { return selected().size() == 9; }));
    EXPECT_EQ(selected().back(), 8) << "the import tile is no picture";
    EXPECT_EQ(strip->dialogs, 0);
}

// After pictures are added the tiles close up from the first place: the first picture takes the
// import tile's old place and the import tile follows the last picture on the same row.
TEST_F(PictureStrip, TheImportTileFollowsThePicturesOnTheirRow)
{
    POINT first{};
    strip->SendMessage(LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first));
    for (const wchar_t* name : {L"p1.png", L"p2.png", L"p3.png"})
        ASSERT_TRUE(mediatest::WritePicture(pictures.File(name), L"image/png", 80, 45));
    Drop({pictures.File(L"p3.png"), pictures.File(L"p2.png"), pictures.File(L"p1.png")});
    ASSERT_EQ(4, strip->GetItemCount());
    std::vector<POINT> at(4);
    for (int item = 0; item < 4; ++item)
        strip->SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&at[item]));
    EXPECT_EQ(first.x, at[0].x);
    EXPECT_EQ(first.y, at[0].y);
    for (int item = 1; item < 4; ++item) {
        EXPECT_EQ(at[0].y, at[item].y) << "item " << item << " on the first row";
        EXPECT_GT(at[item].x, at[item - 1].x) << "item " << item;
    }
    EXPECT_EQ(3, strip->GetImportItem());
}

// The strip's own file dialog, shown for real: it opens where the user took pictures from last
// time, else in the user's Pictures folder, and remembers the folder of the choice.
class CDialogStrip : public CImageThumbnailCtrl {
public:
    using CImageThumbnailCtrl::ChooseFiles;
    using CImageThumbnailCtrl::CImageThumbnailCtrl;
};

std::wstring g_dialogFolder;
std::wstring g_typedName;

// A callback of the system: its calling convention (stdcall in 32 bits) is not a lambda's.
BOOL CALLBACK FindFileDialog(HWND window, LPARAM found)
{
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && lstrcmpW(title, L"Select Files") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Inside the dialog's own loop: reads the folder it shows, then types a name or cancels.
void CALLBACK AnswerFileDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    g_dialogFolder = folder;
    if (g_typedName.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(g_typedName.c_str()));
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(g_typedName.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::wstring WithoutSlash(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

TEST_F(PictureStrip, TheFileDialogStartsInTheUsersPicturesOrTheLastFolder)
{
    CDialogStrip real(&settings);
    ASSERT_TRUE(real.Create(RECT{0, 0, 300, 200}, L"", &host));
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"shot.png"), L"image/png", 32, 32));
    std::vector<std::wstring> paths;

    // Never used: the user's Pictures folder, not the program's current folder.
    settings.values.erase(L"LastMediaFolder");
    g_typedName.clear();
    SetTimer(nullptr, 0, 100, AnswerFileDialog);
    EXPECT_FALSE(real.ChooseFiles(paths));
    const std::wstring myPictures = nsMedia::UserMediaFolder(nsMedia::EMediaFolder::Pictures);
    ASSERT_FALSE(myPictures.empty());
    EXPECT_EQ(0, lstrcmpiW(WithoutSlash(myPictures).c_str(), WithoutSlash(g_dialogFolder).c_str())) << g_dialogFolder;

    // The folder used last; a file chosen in another folder becomes the next start.
    settings.values[L"LastMediaFolder"] = WithoutSlash(skin.Path());
    g_typedName = pictures.File(L"shot.png");
    SetTimer(nullptr, 0, 100, AnswerFileDialog);
    ASSERT_TRUE(real.ChooseFiles(paths));
    EXPECT_EQ(0, lstrcmpiW(WithoutSlash(skin.Path()).c_str(), WithoutSlash(g_dialogFolder).c_str())) << g_dialogFolder;
    ASSERT_EQ(1u, paths.size());
    EXPECT_EQ(0, lstrcmpiW(pictures.File(L"shot.png").c_str(), paths[0].c_str()));
    EXPECT_EQ(WithoutSlash(pictures.Path()), settings.values[L"LastMediaFolder"]);
    real.DestroyWindow();
}

// The dialog's title is the interface language's each time it opens: a switch between two
// openings shows at the next one.
TEST_F(PictureStrip, TheFileDialogsTitleFollowsTheLanguage)
{
    COneWordLanguage language(L"Select Files", L"Dateien auswählen");
    CDialogStrip real(&settings);
    real.SetLanguage(&language);
    ASSERT_TRUE(real.Create(RECT{0, 0, 300, 200}, L"", &host));
    for (const bool german : {false, true, false}) {
        language.german = german;
        const wchar_t* title = german ? L"Dateien auswählen" : L"Select Files";
        bool shown = false;
        testsupport::CScriptedUser user([&shown, title] {
            if (HWND box = testwin::WaitForFileDialog(title)) {
                shown = true;
                PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            }
        });
        std::vector<std::wstring> paths;
        EXPECT_FALSE(real.ChooseFiles(paths));
        EXPECT_FALSE(user.Join()) << "the window the script plays was still open after it";
        EXPECT_TRUE(shown) << (german ? "German" : "English");
    }
    real.DestroyWindow();
}

// With a screen, every dropped or chosen name is judged by it, whatever its extension, and only
// what it keeps is added: the shell's screen names the rest to the user.
TEST_F(PictureStrip, AScreenJudgesEveryDroppedAndChosenFile)
{
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"a.jpg"), L"image/jpeg", 400, 100));
    ASSERT_TRUE(mediatest::WritePicture(pictures.File(L"b.png"), L"image/png", 50, 200));
    std::vector<std::vector<std::wstring>> judged;
    std::vector<HWND> owners;
    strip->SetFileScreen([&](const std::vector<std::wstring>& paths, HWND owner) {
        judged.push_back(paths);
        owners.push_back(owner);
        std::vector<std::wstring> kept;
        for (const std::wstring& path : paths)
            if (path == pictures.File(L"a.jpg") || path == pictures.File(L"b.png"))
                kept.push_back(path);
        return kept;
    });
    Drop({pictures.File(L"a.jpg"), pictures.File(L"README"), pictures.File(L"photo.heic")});
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0], (std::vector<std::wstring>{pictures.File(L"a.jpg"), pictures.File(L"README"),
                                                    pictures.File(L"photo.heic")}));
    EXPECT_EQ(owners[0], strip->m_hWnd);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a.jpg", L""}));
    Drop({pictures.File(L"README")}); // nothing kept: nothing changes
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a.jpg", L""}));

    strip->chosen = {pictures.File(L"clip.webm"), pictures.File(L"b.png")};
    strip->AddFiles(strip->chosen);
    ASSERT_EQ(judged.size(), 3u);
    EXPECT_EQ(judged[2], strip->chosen);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"a.jpg", L"b.png", L""}));
}

} // namespace
