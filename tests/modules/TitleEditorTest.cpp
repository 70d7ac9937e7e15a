// The title editor: its working copy's rules, and the real skinned window driven by SendInput
// from a second thread while the editor runs modally on the test's own thread.
#include <gtest/gtest.h>

#include <objidl.h>

#include <gdiplus.h>

#include <atomic>
#include <functional>
#include <thread>

#include "common/Gdi.h"
#include "modules/Clipforge/EditingObject.h"
#include "modules/Clipforge/TitleEditModel.h"
#include "modules/Clipforge/TitleEditorDlg.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/framework/ModuleEventLog.h"
#include "tests/modules/SettingsTestSupport.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/Waits.h"

namespace {

// Checks title editing at two levels. The model tests call CTitleEditModel directly and compare
// the texts of its title with worked-out values. The window tests run the real editor modally on
// the test's thread, through CTitleEditorDlg or CMediaEditor, while a second thread finds the
// window by its size, sends mouse and keyboard input at fixed points and reads the preview from
// the screen. Both start from SampleTitle, except where a test needs a title without texts, so its
// times and colours explain the expected numbers. The window tests need a visible desktop, and
// input must wait until the window is up.
SC_Title_Profile SampleTitle()
{
    SC_Title_Profile title;
    title.width = 1280;
    title.height = 720;
    title.totalTimeMs = 3000;
    SC_Title_Text text;
    text.content = L"Hello";
    // The parts are face, size and style, parted by commas.
    text.font = L"DejaVu Sans,96,1";
    text.color = RGB(255, 255, 255);
    // Right and bottom repeat left and top, so the rectangle only gives a position.
    text.location = RECT{200, 300, 200, 300};
    text.start = 0;
    // The animation runs from start to stop, here 400 ms, and the text then stays until end, which
    // is also the title's own end.
    text.stop = 400;
    text.end = 3000;
    title.texts.push_back(text);
    return title;
}

TEST(TitleEditModelTest, TimesStayInsideTheTitleAndTheAnimationKeepsItsLength)
{
    struct SCase {
        const char* what;
        std::function<void(CTitleEditModel&)> change;
        int start, stop, end;
    };
    // Moving the start carries the stop along by the same amount: 0 to 400 becomes 1000 to 1400. A
    // start of 5000 is first held to the title's 3000 ms, which leaves no room for the animation,
    // so all three times meet at 3000.
    const SCase cases[] = {
        {"start moves the animation", [](CTitleEditModel& m) { m.SetStart(1000); }, 1000, 1400, 3000},
        {"start past the end pulls the end", [](CTitleEditModel& m) { m.SetStart(5000); }, 3000, 3000, 3000},
        {"negative start is 0", [](CTitleEditModel& m) { m.SetStart(-5); }, 0, 400, 3000},
        {"end before the start pulls the start",
         [](CTitleEditModel& m) {
             // After this step the times are 1000, 1400 and 3000. The end at 500 then lies before
             // both start and stop and pulls them down to 500.
             m.SetStart(1000);
             m.SetEnd(500);
         },
         500, 500, 500},
        {"end inside the animation cuts it", [](CTitleEditModel& m) { m.SetEnd(200); }, 0, 200, 200},
        {"end past the title is the title's end", [](CTitleEditModel& m) { m.SetEnd(9000); }, 0, 400, 3000},
    };
    for (const SCase& c : cases) {
        // A fresh model for each case keeps one change from reaching the next. No case selects a
        // text, so the model must start with the first one chosen.
        CTitleEditModel model(SampleTitle());
        c.change(model);
        const SC_Title_Text& text = model.Title().texts[0];
        EXPECT_EQ(c.start, text.start) << c.what;
        EXPECT_EQ(c.stop, text.stop) << c.what;
        EXPECT_EQ(c.end, text.end) << c.what;
    }
}

TEST(TitleEditModelTest, FontFaceAndSizeKeepTheStyleAndTextsAreAddedAndRemovedInOrder)
{
    CTitleEditModel model(SampleTitle());
    model.SetFace(L"DejaVu Serif");
    // A size of 0 is raised to 1, and the last part of the font string, the style, stays 1 through
    // both changes.
    model.SetSize(0);
    EXPECT_EQ(L"DejaVu Serif,1,1", model.Title().texts[0].font);
    // The comma parts the fields of the font string, so a face that holds one is refused and the
    // former face stays.
    model.SetFace(L"bad,face");
    EXPECT_EQ(L"DejaVu Serif", model.SelectedFace());
    // The top byte is dropped, leaving the plain 0x00BBGGRR value of a COLORREF.
    model.SetColour(0xFF123456);
    EXPECT_EQ(0x123456u, model.Title().texts[0].color);

    model.AddText(L"Second");
    ASSERT_EQ(2, model.TextCount());
    EXPECT_EQ(1, model.Selected());
    // This reference points into the list of texts, so it is read only before RemoveSelected
    // changes that list.
    const SC_Title_Text& added = model.Title().texts[1];
    EXPECT_EQ(L"Second", added.content);
    EXPECT_EQ(model.Title().texts[0].font, added.font) << "a new line looks like the chosen one";
    // A new text lasts for the whole title, from 0 to 3000, whatever the times of the chosen one
    // are.
    EXPECT_EQ(0, added.start);
    EXPECT_EQ(3000, added.end);
    // The first text sits at 300, so the new one has to go below it.
    EXPECT_GT(added.location.top, 300);
    // AddText left the new text selected; without this step the removal would take "Second"
    // instead of "Hello".
    model.Select(0);
    model.RemoveSelected();
    ASSERT_EQ(1, model.TextCount());
    EXPECT_EQ(L"Second", model.Title().texts[0].content);
    // Nothing is selected again by the test, so the first removal must have left the remaining
    // text chosen. With the last text gone, the index is -1 and the pointer is null.
    model.RemoveSelected();
    EXPECT_EQ(-1, model.Selected());
    EXPECT_EQ(nullptr, model.SelectedText());
}

TEST(TitleEditModelTest, TheFirstTextOfAPictureTitleIsSizedToThePicture)
{
    struct SCase {
        int width, height, points;
    };
    // The size is a twentieth of the height: 180 gives 9, 720 gives 36 and 3000 gives 150. A
    // height of 20 would give 1 and is raised to 6, and a title without a size gets 36, as if it
    // were 720 high.
    const SCase cases[] = {{320, 180, 9}, {1280, 720, 36}, {4000, 3000, 150}, {40, 20, 6}, {0, 0, 36}};
    for (const SCase& c : cases) {
        SC_Title_Profile title;
        title.width = c.width;
        title.height = c.height;
        title.totalTimeMs = 4000;
        CTitleEditModel model(title);
        model.AddText(L"Garden");
        EXPECT_EQ(c.points, model.SelectedSize()) << c.width << " x " << c.height;
        // The text has to start at least two sizes above the lower edge: 180 - 2 * 9 = 162 for the
        // first case. With no height the limit would be negative, so it becomes 0.
        EXPECT_LE(model.Title().texts[0].location.top, std::max(c.height - 2 * c.points, 0)) << c.width;
    }
}

// Input as a user gives it.
void Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // The key goes to whichever window has the keyboard focus, so callers click into their edit
    // first.
    SendInput(1, &input, sizeof(INPUT));
}

// Takes the point relative to the window's upper left corner and turns it into a screen position
// at each click, so it does not matter where the window opened.
void Click(HWND window, int x, int y)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    testwin::SendMouseAt(POINT{rect.left + x, rect.top + y}, {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
    // SendInput returns before the window has handled the input; the pause lets the editor act on
    // the click before the next step.
    Sleep(250);
}

// Clicks into the edit at the skin point and replaces its whole text by typing.
void Retype(HWND window, int x, int y, const std::wstring& text)
{
    Click(window, x, y);
    // End puts the caret behind the last character, so that Home with Shift held then selects the
    // whole line and the typed text replaces it.
    Key(VK_END, false);
    Key(VK_END, true);
    Key(VK_SHIFT, false);
    Key(VK_HOME, false);
    Key(VK_HOME, true);
    // Shift must be up again before the typing starts, or it would change the typed characters.
    Key(VK_SHIFT, true);
    testwin::SendTypedText(text);
    Sleep(200);
}

// Travels through the LPARAM of EnumWindows: the process to look for goes in, the window comes
// out.
struct SFindEditor {
    DWORD process;
    HWND found;
};

// Knows the editor by its process, visibility and exact size of 900 x 580, not by its caption,
// which changes with the language.
BOOL CALLBACK FindEditor(HWND window, LPARAM param)
{
    auto& find = *reinterpret_cast<SFindEditor*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    RECT rect{};
    GetWindowRect(window, &rect);
    if (process == find.process && IsWindowVisible(window) && rect.right - rect.left == 900 &&
        rect.bottom - rect.top == 580) {
        find.found = window;
        // Ends the enumeration at the first match. EnumWindows then returns FALSE too, so the
        // caller looks at found and not at the return value.
        return FALSE;
    }
    return TRUE;
}

HWND WaitForEditor()
{
    // Tries 300 times with 100 ms between, so a missing editor costs about 30 seconds and gives
    // null instead of hanging the test.
    for (int i = 0; i < 300; ++i) {
        SFindEditor find{GetCurrentProcessId(), nullptr};
        EnumWindows(FindEditor, reinterpret_cast<LPARAM>(&find));
        if (find.found) {
            // The window counts as visible before it is ready for input; the extra second lets it
            // finish opening.
            Sleep(1000);
            return find.found;
        }
        Sleep(100);
    }
    return nullptr;
}

// Pixels of the colour (within a small tolerance) that the screen shows in the editor's preview.
int PreviewPixelsOf(HWND window, COLORREF colour)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // The preview takes 544 x 306 pixels and starts 24 to the right of and 64 below the window's
    // corner.
    nsWin::CDibSection picture(544, 306);
    {
        // Copies from the screen and not from the window, so the count covers what is really seen.
        // The block ends the selection and the device contexts before the bits are read.
        nsWin::CWindowDC screen(nullptr);
        nsWin::CMemoryDC memory(screen.Get());
        nsWin::CScopedSelect select(memory.Get(), picture.Get());
        BitBlt(memory.Get(), 0, 0, 544, 306, screen.Get(), rect.left + 24, rect.top + 64, SRCCOPY);
    }
    int count = 0;
    for (int i = 0; i < 544 * 306; ++i) {
        // A DIB pixel keeps blue in its lowest byte while a COLORREF keeps red there, so the two
        // are swapped here.
        const COLORREF shown =
            RGB(GetBValue(picture.Bits()[i]), GetGValue(picture.Bits()[i]), GetRValue(picture.Bits()[i]));
        if (abs(GetRValue(shown) - GetRValue(colour)) < 24 && abs(GetGValue(shown) - GetGValue(colour)) < 24 &&
            abs(GetBValue(shown) - GetBValue(colour)) < 24)
            ++count;
    }
    return count;
}

// Gives each test GDI+, a settings bench and the services built on it. Dialogs are locals of the
// test body, so they are gone before TearDown shuts GDI+ down.
class TitleEditorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        // The services hold plain pointers into the bench, which is declared before them and so
        // outlives them.
        services.language = &bench.language;
        services.settings = &bench.settings;
        services.programFolder = testsupport::ProgramFolder();
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_gdiplus); }

    // Runs the editor modally here while the script drives it from another thread; the script
    // ends it. A script that finds no editor leaves nothing open.
    INT_PTR Run(CTitleEditorDlg& dialog, const std::function<void(HWND)>& script)
    {
        // Written by the script's thread and read by the test's thread.
        std::atomic<bool> found{false};
        bool leftOpen = false;
        const INT_PTR result = testsupport::RunScriptedModal<INT_PTR>([&] { return dialog.DoModal(); },
                                                                      [&] {
                                                                          const HWND window = WaitForEditor();
                                                                          if (!window)
                                                                              return;
                                                                          // Set before the script runs, so trouble inside the
                                                                          // script is not reported as a window that never
                                                                          // came.
                                                                          found = true;
                                                                          script(window);
                                                                      },
                                                                      leftOpen);
        EXPECT_TRUE(found.load()) << "the editor window appeared";
        EXPECT_FALSE(leftOpen) << "the editor was still open after its script had ended";
        return result;
    }

    settingstest::SSettingsBench bench{L"titleeditor"};
    SEditorServices services;

private:
    ULONG_PTR m_gdiplus = 0;
};

// Points from the window's upper left corner, as Click takes them. They follow the skin's layout
// and must move with it.
constexpr POINT kTextEdit{700, 289};
constexpr POINT kStartEdit{650, 475};
constexpr POINT kRedButton{714, 412};
constexpr POINT kAddButton{661, 230};
constexpr POINT kTitleOkButton{816, 539};
constexpr POINT kTitleCancelButton{680, 539};

TEST_F(TitleEditorWindowTest, TypedWordsAndAPickedColourComeBackOnOkAndShowInThePreview)
{
    CTitleEditorDlg dialog(SampleTitle(), services, nullptr);
    int whiteBefore = 0;
    int redAfter = 0;
    std::wstring row;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        const HWND list = FindWindowExW(window, nullptr, L"ListBox", nullptr);
        wchar_t text[64] = {};
        // If the list is missing or does not hold exactly one text, row stays empty and the later
        // comparison fails.
        if (list && SendMessageW(list, LB_GETCOUNT, 0, 0) == 1)
            SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        row = text;
        // The preview is drawn after the window shows, which an emulated machine takes a while for.
        testsupport::WaitUntil([&] { return PreviewPixelsOf(window, RGB(255, 255, 255)) > 200; },
                               testsupport::kPatientWaitMs, 100);
        // Counted again after the wait, so a wait that ran out shows the real number in the failed
        // check.
        whiteBefore = PreviewPixelsOf(window, RGB(255, 255, 255));
        testsupport::SaveScreenPng(
            [&] {
                RECT r{};
                GetWindowRect(window, &r);
                return r;
            }(),
            testsupport::ShotPath(L"title-editor-en.png"));
        Retype(window, kTextEdit.x, kTextEdit.y, L"Welcome home");
        Click(window, kRedButton.x, kRedButton.y);
        // The field is in seconds: 0,5 moves the start to 500 ms and with it the animation's stop
        // from 400 to 900.
        Retype(window, kStartEdit.x, kStartEdit.y, L"0,5");
        Sleep(800);
        // The preview still stands at 0 ms, before the text's new start, so no red pixel may be
        // found.
        redAfter = PreviewPixelsOf(window, RGB(230, 57, 70));
        RECT rect{};
        GetWindowRect(window, &rect);
        testsupport::SaveScreenPng(rect, testsupport::ShotPath(L"title-editor-en-changed.png"));
        Click(window, kTitleOkButton.x, kTitleOkButton.y);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(L"Hello", row) << "the list shows the title's one text";
    const SC_Title_Profile& edited = dialog.Edited();
    ASSERT_EQ(1u, edited.texts.size());
    EXPECT_EQ(L"Welcome home", edited.texts[0].content);
    EXPECT_EQ(RGB(230, 57, 70), edited.texts[0].color);
    EXPECT_EQ(500, edited.texts[0].start) << "a comma reads as the decimal sign";
    EXPECT_EQ(900, edited.texts[0].stop) << "the animation keeps its length";
    EXPECT_GT(whiteBefore, 200) << "the preview shows the white words at the start";
    EXPECT_EQ(0, redAfter) << "at 0 s the moved text is not shown yet";
}

TEST_F(TitleEditorWindowTest, ScrubbingShowsTheTextAtItsTimeAndAnAddedTextComesBack)
{
    CTitleEditorDlg dialog(SampleTitle(), services, nullptr);
    int redShown = 0;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        Click(window, kAddButton.x, kAddButton.y);
        // No click goes into the edit first, so the add button must leave the focus there with the
        // new text ready to be typed over.
        testwin::SendTypedText(L"Second line");
        Sleep(200);
        // The colour goes to the chosen text, which is the added one; "Hello" has to stay white.
        Click(window, kRedButton.x, kRedButton.y);
        // Three quarters along the time slider.
        Click(window, 72 + 396 * 3 / 4, 396);
        Sleep(800);
        RECT rect{};
        GetWindowRect(window, &rect);
        testsupport::SaveScreenPng(rect, testsupport::ShotPath(L"title-editor-en-added.png"));
        redShown = PreviewPixelsOf(window, RGB(230, 57, 70));
        Click(window, kTitleOkButton.x, kTitleOkButton.y);
    });
    ASSERT_EQ(IDOK, result);
    const SC_Title_Profile& edited = dialog.Edited();
    ASSERT_EQ(2u, edited.texts.size());
    EXPECT_EQ(L"Hello", edited.texts[0].content);
    EXPECT_EQ(L"Second line", edited.texts[1].content);
    EXPECT_EQ(RGB(230, 57, 70), edited.texts[1].color);
    EXPECT_EQ(RGB(255, 255, 255), edited.texts[0].color);
    // The slider is 396 pixels long and stands for 3000 ms, so 297 pixels along it is 2250 ms. A
    // pixel is about 7.6 ms, and the tolerance allows for some 16 of them.
    EXPECT_NEAR(2250, dialog.PreviewTime(), 120);
    EXPECT_GT(redShown, 100) << "the added red line shows in the preview";
}

TEST_F(TitleEditorWindowTest, CancelGivesNoTitleThroughTheEditingObject)
{
    moduletest::CRecordingOutput output;
    CMediaEditor editor(output, [this] { return services; });
    const SC_Title_Profile title = SampleTitle();
    // Started before EditTitle, because that call blocks this thread until the editor closes.
    std::thread user([&] {
        if (const HWND window = WaitForEditor()) {
            Retype(window, kTextEdit.x, kTextEdit.y, L"Changed");
            Click(window, kTitleCancelButton.x, kTitleCancelButton.y);
        }
    });
    EXPECT_EQ(nullptr, editor.EditTitle(&title));
    // The thread uses locals of this test by reference and has to end before they do.
    user.join();
    EXPECT_EQ(L"Hello", title.texts[0].content);
    // No thread is left to close a window here, so a null title has to return at once without
    // opening one.
    EXPECT_EQ(nullptr, editor.EditTitle(nullptr));
}

TEST_F(TitleEditorWindowTest, OkThroughTheEditingObjectGivesItsOwnCopy)
{
    moduletest::CRecordingOutput output;
    CMediaEditor editor(output, [this] { return services; });
    const SC_Title_Profile title = SampleTitle();
    std::thread user([&] {
        if (const HWND window = WaitForEditor()) {
            Retype(window, kTextEdit.x, kTextEdit.y, L"Accepted");
            Click(window, kTitleOkButton.x, kTitleOkButton.y);
        }
    });
    // The result belongs to the editor object, so it is read while editor is still alive.
    const SC_Title_Profile* edited = editor.EditTitle(&title);
    user.join();
    // GetCapture answers for the calling thread, which is the one the editor ran on.
    EXPECT_EQ(nullptr, GetCapture()) << "the closed editor holds no mouse capture";
    // Stays empty when nothing holds the capture; otherwise the failed comparison names the class
    // of the window that does.
    wchar_t className[64] = {};
    if (GetCapture())
        GetClassNameW(GetCapture(), className, 64);
    EXPECT_STREQ(L"", className);
    ASSERT_NE(nullptr, edited);
    EXPECT_NE(&title, edited);
    EXPECT_EQ(L"Accepted", edited->texts[0].content);
    EXPECT_EQ(L"Hello", title.texts[0].content);
}

TEST_F(TitleEditorWindowTest, GermanShowsTheTranslatedWindow)
{
    // 1031 is German. It is set before the dialog is built, so the window is made with the
    // translated texts.
    ASSERT_EQ(S_OK, bench.language.SetLanguage(1031));
    CTitleEditorDlg dialog(SampleTitle(), services, nullptr);
    std::wstring caption;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        caption = text;
        RECT rect{};
        GetWindowRect(window, &rect);
        testsupport::SaveScreenPng(rect, testsupport::ShotPath(L"title-editor-de.png"));
        Click(window, kTitleCancelButton.x, kTitleCancelButton.y);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(L"Titel bearbeiten", caption);
}

} // namespace
