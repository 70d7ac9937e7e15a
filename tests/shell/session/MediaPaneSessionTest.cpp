// The real program with a large folder of pictures, driven from outside as a user does:
// "Import Directory" of 82 pictures fills the media pane, End scrolls it to its last picture, and
// the whole selection dragged onto the slide strip lands there in the pane's order (read back
// from the saved project). Then the same in German, after the More menu's switch, and Help
// shows the German guide.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionMediaPane.h"
#include "tests/shell/session/SessionProduction.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/support/KeyChords.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

using namespace sessiontest;

// Where the last picture's magenta shows.
SColourSpot FindMagenta(HWND window)
{
    return FindColour(window, [](int r, int g, int b) { return r > 190 && g < 90 && b > 190; });
}

constexpr int kPictures = 82;
// The folder's pictures in the order the system lists them, which is the pane's order.
std::vector<std::wstring> ListedOrder(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((WithBackslash(folder) + L"*.jpg").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The picture names a saved project holds, in its order.
std::vector<std::wstring> SavedPictureNames(const std::wstring& project)
{
    const std::wstring text = nsWin::Utf8ToWide(testsupport::ReadBytes(project));
    std::vector<std::wstring> names;
    for (size_t at = text.find(L"Bild "); at != std::wstring::npos; at = text.find(L"Bild ", at + 1)) {
        const size_t end = text.find(L".jpg", at);
        if (end != std::wstring::npos)
            names.push_back(text.substr(at, end + 4 - at));
    }
    return names;
}

// The screen point at the middle of a pane entry's picture, from the list's own spacing (the
// icon view lays its entries out row by row from the top left); the pane at its top.
POINT EntryPoint(HWND viewer, int index)
{
    const LRESULT spacing = Ask(viewer, LVM_GETITEMSPACING);
    const int width = LOWORD(spacing);
    const int height = HIWORD(spacing);
    RECT client{};
    GetClientRect(viewer, &client);
    const int perRow = std::max(1, static_cast<int>(client.right) / std::max(width, 1));
    POINT point{(index % perRow) * width + width / 2, (index / perRow) * height + (height - 26) / 2};
    ClientToScreen(viewer, &point);
    return point;
}

// A click on the entry with Ctrl and/or Shift held, as a hand does it: the mouse comes to rest
// first (windows it crosses make the system read the keys again), the keys go down, the button
// is pressed and let go, the keys come up.
void ClickEntry(HWND viewer, int index, bool control, bool shift)
{
    const POINT point = EntryPoint(viewer, index);
    INPUT input[2] = {};
    for (INPUT& each : input) {
        each.type = INPUT_MOUSE;
        each.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        each.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        each.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    SendInput(1, input, sizeof(INPUT));
    Sleep(400);
    testsupport::HoldModifierKeys(control, shift, true);
    Sleep(100);
    input[0].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(300);
    testsupport::HoldModifierKeys(control, shift, false);
    Sleep(GetDoubleClickTime() + 100); // never taken for a double click with the next one
}

// The pane's selected rows, in list order.
std::vector<int> SelectedRows(HWND viewer)
{
    std::vector<int> rows;
    for (LRESULT row = -1;;) {
        DWORD_PTR next = 0;
        if (!SendMessageTimeoutW(viewer, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED, SMTO_ABORTIFHUNG,
                                 5000, &next) ||
            static_cast<int>(next) < 0 || rows.size() > 200)
            break;
        row = static_cast<LRESULT>(static_cast<int>(next));
        rows.push_back(static_cast<int>(row));
    }
    return rows;
}

// The text of an edit control of another program.
std::wstring EditText(HWND edit)
{
    if (!edit)
        return {};
    std::wstring text(8192, L'\0');
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             5000, &length))
        return {};
    text.resize(std::min<size_t>(length, text.size()));
    return text;
}

class MediaPaneSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(staged.Ready());
        // 82 pictures; the one the system lists last (the pane's last) is magenta, to be seen.
        for (int i = 1; i <= kPictures; ++i) {
            wchar_t name[32] = {};
            swprintf(name, 32, L"Bild %03d.jpg", i);
            ASSERT_TRUE(testsupport::WriteOrientedJpeg(pictures.File(name), 320, 200, 1));
        }
        order = ListedOrder(pictures.Path());
        ASSERT_EQ(static_cast<size_t>(kPictures), order.size());
        ASSERT_TRUE(MakeMedia(L"-f lavfi -i color=c=magenta:s=320x200 -frames:v 1 -y", pictures.File(order.back())));
        // The folder import starts where media came from last: this folder, taken by Enter.
        ASSERT_TRUE(staged.WriteSettings(staged.SkinFolder(), MediaFolderSettings(pictures.Path())));
    }

    // The program started with the folder imported into its pane; the pane's list, or null.
    HWND StartWithTheFolderImported(programtest::CProgramRun& run, HWND& main)
    {
        if (!run.Start(staged.Program(), staged.Folder()) || !(main = run.WaitForMainWindow()))
            return nullptr;
        Sleep(1500);
        ImportFolderByMenu(run, main, L"Import");
        HWND viewer = FindMediaViewer(main);
        if (viewer && !WaitFor([&] { return Ask(viewer, LVM_GETITEMCOUNT) == kPictures; }, 60000))
            ADD_FAILURE() << "the pane shows " << Ask(viewer, LVM_GETITEMCOUNT) << " items";
        return viewer;
    }

    // The pane scrolled to its end shows the last picture, the storyboard is emptied, the whole
    // list selected by Ctrl+A is dragged onto the slide strip, and the project saved then holds
    // the pictures in the pane's order.
    void ScrollSelectDropAndCheck(programtest::CProgramRun& run, HWND main, HWND viewer,
                                  const std::map<std::wstring, std::wstring>& words, const std::wstring& project,
                                  const wchar_t* shotName)
    {
        const auto word = [&](const wchar_t* english) {
            const auto found = words.find(english);
            return found == words.end() ? std::wstring(english) : found->second;
        };
        // Emptied first (the start-up's title alone enables Create Video): Create Video coming on
        // then says that the drop has landed, all of it, as the strip adds a drop at once.
        ClickButtonCaption(main, word(L"Clear").c_str());
        ASSERT_TRUE(WaitFor([&] { return !CaptionEnabled(main, word(L"Create Video")); }, testsupport::kPatientWaitMs))
            << "a cleared storyboard has no video to make";
        RECT pane{};
        GetWindowRect(viewer, &pane);
        SetForegroundWindow(main);
        programtest::ClickAt(POINT{(pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2});
        PressKey(VK_HOME);
        ASSERT_TRUE(WaitFor([&] { return FindMagenta(viewer).pixels == 0; }, testsupport::kPatientWaitMs))
            << "at the top the last picture is out of view";
        PressKey(VK_END);
        ASSERT_TRUE(WaitFor([&] { return FindMagenta(viewer).pixels > 100; }, testsupport::kPatientWaitMs))
            << "End brings the last picture into view";
        SaveShot(main, shotName);
        PressCtrlA();
        ASSERT_TRUE(
            WaitFor([&] { return Ask(viewer, LVM_GETSELECTEDCOUNT) == kPictures; }, testsupport::kPatientWaitMs))
            << "Ctrl+A selects every picture: " << Ask(viewer, LVM_GETSELECTEDCOUNT);

        POINT strip{(kSlideStrip.left + kSlideStrip.right) / 2, (kSlideStrip.top + kSlideStrip.bottom) / 2};
        ClientToScreen(main, &strip);
        // A loaded machine may miss the start of a gesture: it is tried again then, once the
        // first has had long enough to land (a second drop of the same would double the slides).
        bool dropped = false;
        for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
            programtest::DragFromTo(FindMagenta(viewer).centre, strip);
            dropped =
                WaitFor([&] { return CaptionEnabled(main, word(L"Create Video")); }, 2 * testsupport::kPatientWaitMs);
            if (!dropped && Ask(viewer, LVM_GETSELECTEDCOUNT) != kPictures) {
                SetForegroundWindow(main);
                PressCtrlA();
            }
        }
        ASSERT_TRUE(dropped) << "the pictures did not reach the slide strip";
        ClickButtonCaption(main, word(L"Save").c_str());
        ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), word(L"Save Project").c_str(), project));
        // The project file comes by a rename, whole.
        ASSERT_TRUE(WaitFor([&] { return testsupport::FileExists(project + L".KVZ"); }, testsupport::kPatientWaitMs))
            << "the saved project";
        EXPECT_EQ(order, SavedPictureNames(project + L".KVZ")) << "the strip holds the pictures in the pane's order";
    }

    nsWin::CGdiplusSession gdiplus;
    programtest::CStagedProgram staged{programtest::CStagedProgram::ESkin::Default};
    CPicturesFolder pictures{L"Sitzung"};
    testsupport::ScratchFolder projects{L"pane session projects"};
    std::vector<std::wstring> order;
};

TEST_F(MediaPaneSessionTest, AFolderOf82PicturesScrollsToItsEndAndLandsOnTheStripInItsOrderInEnglishAndGerman)
{
    programtest::CProgramRun run;
    HWND main = nullptr;
    HWND viewer = StartWithTheFolderImported(run, main);
    ASSERT_NE(nullptr, viewer);
    ASSERT_EQ(kPictures, Ask(viewer, LVM_GETITEMCOUNT));
    EXPECT_TRUE(WaitFor([&] { return CaptionShows(main, L"[82 Items]"); }, testsupport::kPatientWaitMs))
        << "the caption counts the pictures";
    const std::wstring f = WithBackslash(projects.Path());
    ScrollSelectDropAndCheck(run, main, viewer, {}, f + L"Reihenfolge", L"session-pane-end");

    // In German: the caption counts in German, the storyboard is cleared and filled again.
    const std::map<std::wstring, std::wstring> german =
        ReadLanguageSections(staged.Folder() + L"\\Language\\Deutsch.lng",
                             {L"MainDlg", L"BrowseFileWnd", L"ListWnd", L"EditingDialog", L"Common"});
    ChooseLanguage(main, L"More", 0);
    EXPECT_TRUE(
        WaitFor([&] { return CaptionShows(main, L"[82 " + german.at(L"Items") + L"]"); }, testsupport::kPatientWaitMs))
        << "the caption in German, with its count";
    ScrollSelectDropAndCheck(run, main, viewer, german, f + L"Zweite", L"session-pane-end-german");

    // Help in German shows the German guide.
    ChooseHelp(main, german.at(L"More").c_str());
    const HWND guide = WaitForWindowTitled(L"Anleitung", 30000);
    EXPECT_NE(nullptr, guide) << "Help shows the German guide";
    const HWND guideText = guide ? FindWindowExW(guide, nullptr, L"Edit", nullptr) : nullptr;
    EXPECT_TRUE(WaitFor([&] { return EditText(guideText).rfind(L"Vostrel - Anleitung", 0) == 0; }, 15000))
        << "the guide shows its first line";
    SaveShot(guide, L"session-guide-german");
    CloseWindowsTitled(L"Anleitung");
    run.Kill();
}

// Chosen as in any Windows list: a click, Shift+click for the range, Ctrl+click to take one out
// and another in; dragged onto the slide strip, exactly those land there, in the pane's order.
TEST_F(MediaPaneSessionTest, PicturesChosenWithShiftAndCtrlLandOnTheStripExactlyAndInOrder)
{
    programtest::CProgramRun run;
    HWND main = nullptr;
    HWND viewer = StartWithTheFolderImported(run, main);
    ASSERT_NE(nullptr, viewer);
    ASSERT_EQ(kPictures, Ask(viewer, LVM_GETITEMCOUNT));
    SetForegroundWindow(main);
    Sleep(1000);

    // The range runs across a row's end: the icon view's own Shift+click took a rectangle of icons.
    RECT client{};
    GetClientRect(viewer, &client);
    const int perRow = std::max(2, static_cast<int>(client.right) /
                                       std::max(1, static_cast<int>(LOWORD(Ask(viewer, LVM_GETITEMSPACING)))));
    const int rangeEnd = perRow + 1;
    ClickEntry(viewer, 2, false, false);
    ASSERT_EQ(SelectedRows(viewer), (std::vector<int>{2})) << "a click selects the entry it is on";
    ClickEntry(viewer, rangeEnd, false, true);
    std::vector<int> range;
    for (int row = 2; row <= rangeEnd; ++row)
        range.push_back(row);
    EXPECT_EQ(SelectedRows(viewer), range) << "Shift+click: the range from the anchor in the pane's order";
    ClickEntry(viewer, 3, true, false);
    ClickEntry(viewer, rangeEnd + 2, true, false);
    std::vector<int> chosen = range;
    chosen.erase(chosen.begin() + 1);
    chosen.push_back(rangeEnd + 2);
    ASSERT_EQ(SelectedRows(viewer), chosen) << "Ctrl+click takes one out and another in";
    SaveShot(main, L"session-pane-shift-ctrl");

    POINT strip{(kSlideStrip.left + kSlideStrip.right) / 2, (kSlideStrip.top + kSlideStrip.bottom) / 2};
    ClientToScreen(main, &strip);
    bool dropped = false;
    for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
        programtest::DragFromTo(EntryPoint(viewer, rangeEnd + 2), strip);
        dropped = WaitFor([&] { return CaptionEnabled(main, L"Create Video"); }, 15000);
        if (!dropped && SelectedRows(viewer) != chosen)
            break; // a missed gesture changed the selection: the test cannot go on honestly
    }
    ASSERT_TRUE(dropped) << "the chosen pictures did not reach the slide strip";
    Sleep(1500);
    SaveShot(main, L"session-pane-shift-ctrl-dropped");
    const std::wstring project = WithBackslash(projects.Path()) + L"Auswahl";
    ClickButtonCaption(main, L"Save");
    ASSERT_TRUE(AnswerFileDialog(run.ProcessId(), L"Save Project", project));
    ASSERT_TRUE(WaitFor([&] { return testsupport::FileExists(project + L".KVZ"); }, 10000));
    Sleep(500);
    std::vector<std::wstring> expected;
    for (int row : chosen)
        expected.push_back(order[static_cast<size_t>(row)]);
    EXPECT_EQ(expected, SavedPictureNames(project + L".KVZ"))
        << "the strip holds exactly the chosen pictures, in order";
    run.Kill();
}

} // namespace
