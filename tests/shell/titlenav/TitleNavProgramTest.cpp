// The real program in the default skin: the title dialog of every start comes over the main
// window, closing it ends the program, "Use My Own Picture" puts the picture with the words typed
// in the title editor on the card, and the title page's "Get More Titles" installs a download.
#include <gtest/gtest.h>

#include "common/StringConv.h"

#include "tests/shell/app/ProgramFolder.h"
#include "tests/shell/app/ProgramRun.h"
#include "tests/shell/session/SessionSupport.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

namespace {

// The program's visible top-level dialog with a list of its own: the title dialog.
HWND WaitForTitleDialog(const programtest::CProgramRun& run)
{
    // Up to 300 rounds with 100 ms between them, so about 30 seconds for a slow start.
    // FindWindowExW looks at direct children only, which means a window whose list lies deeper
    // inside another child does not match. After the last round the result is null, and callers
    // have to check it.
    for (int wait = 0; wait < 300; ++wait) {
        for (HWND window : run.TopLevelWindows())
            if (IsWindowVisible(window) && FindWindowExW(window, nullptr, L"ListBox", nullptr))
                return window;
        Sleep(100);
    }
    return nullptr;
}

// Takes the first visible top-level window at least 1000 pixels wide as the main window. It looks
// once and does not wait, so callers either wait for the title dialog first or call it repeatedly.
HWND VisibleMainWindow(const programtest::CProgramRun& run)
{
    for (HWND window : run.TopLevelWindows()) {
        // Starts as zeros, so a window that vanishes between the listing and this call has width 0
        // and is passed over.
        RECT rect{};
        GetWindowRect(window, &rect);
        if (IsWindowVisible(window) && rect.right - rect.left >= 1000)
            return window;
    }
    return nullptr;
}

} // namespace

TEST(TitleNavProgram, ClosingTheTitleDialogEndsTheProgram)
{
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    // Declared after the staged folder and therefore destroyed before it.
    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND dialog = WaitForTitleDialog(run);
    ASSERT_TRUE(dialog) << "the title dialog at start-up";
    const HWND main = VisibleMainWindow(run);
    ASSERT_TRUE(main) << "the main window under it";
    EXPECT_FALSE(IsWindowEnabled(main)); // the dialog is modal over it
    EXPECT_GT(SendMessageW(FindWindowExW(dialog, nullptr, L"ListBox", nullptr), LB_GETCOUNT, 0, 0), 0)
        << "the shipped titles are offered";

    RECT rect{};
    GetWindowRect(dialog, &rect);
    programtest::ClickAt(POINT{rect.left + 750, rect.top + 24}); // "BtnNavDlgClose" of the default skin
    // A value other than the expected one, so the 0 checked below must have been written by the
    // wait.
    DWORD code = 99;
    ASSERT_TRUE(run.WaitForExit(30000, &code));
    EXPECT_EQ(0u, code);
}

namespace {

// Callback for EnumChildWindows: TRUE goes on to the next child, FALSE stops at the first match,
// whose handle has been stored through the parameter.
BOOL CALLBACK FindShownList(HWND window, LPARAM out)
{
    // A longer class name is cut to fit the buffer, which does no harm because a cut name of 31
    // characters cannot equal "ListBox".
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (lstrcmpiW(name, L"ListBox") != 0)
        return TRUE;
    // The list and each window above it must be visible, so a list on a page that is currently
    // hidden does not count.
    for (HWND up = window; up; up = GetParent(up))
        if (!IsWindowVisible(up))
            return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    return FALSE;
}

// The shown list box of the main window's current page: the title groups on the title page.
HWND VisibleGroupList(HWND main)
{
    // Stays null when no list matches. The result of EnumChildWindows is not used, as it is FALSE
    // when the callback stops early, which here means success.
    HWND found = nullptr;
    EnumChildWindows(main, FindShownList, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

TEST(TitleNavProgram, GetMoreTitlesInstallsADownloadedTitleAndThePageListsItsGroup)
{
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    // The online page: a local page whose one template link is a package beside it.
    testsupport::ScratchFolder source(L"online page");
    // The package has to lie in the same folder as the page: a local page may send the download
    // only to its own folder, and any other place would be refused.
    const std::wstring package = source.File(L"9301.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(9301, L"Aurora")));
    const std::wstring page = source.File(L"online.html");
    // The link carries the id 9301, a size of 1 and the package's file address, in the order the
    // template format wants.
    ASSERT_TRUE(testsupport::WriteBytes(page, "<html><body><p><a href=\"xtp://Template|9301|1|" +
                                                  nsWin::WideToUtf8(titlenavtest::FileUrl(package)) +
                                                  "\">Aurora</a></p></body></html>"));
    // Written before the program starts, so that the address of the test's page is already in
    // place when the program looks for it.
    ASSERT_TRUE(testsupport::WriteBytes(staged.Folder() + L"\\Product.ini",
                                        "[Product]\r\nProductName=Vostrel\r\nOnlineTemplateUrl=" +
                                            nsWin::WideToUtf8(titlenavtest::FileUrl(page)) + "\r\n"));

    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    HWND main = run.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    Sleep(1000);
    HWND titles = sessiontest::FindByText(main, L"Titles");
    ASSERT_NE(nullptr, titles);
    // The click goes to a point on the screen and reaches whatever window lies on top there, so
    // the main window is brought forward first.
    SetForegroundWindow(main);
    programtest::ClickAt(sessiontest::CentreOf(titles));
    Sleep(800);
    HWND groups = VisibleGroupList(main);
    ASSERT_NE(nullptr, groups) << "the title page's group list";
    // The package's group is 700 + 9301 % 100 = 701. The count can only rise by one if the staged
    // titles have no such group yet.
    const LRESULT groupsBefore = SendMessageW(groups, LB_GETCOUNT, 0, 0);

    HWND more = sessiontest::FindByText(main, L"Get More Titles");
    ASSERT_NE(nullptr, more);
    programtest::ClickAt(sessiontest::CentreOf(more));
    HWND online = sessiontest::WaitForProcessWindow(run.ProcessId(), nullptr, L"Online Templates", 15000);
    ASSERT_NE(nullptr, online) << "the online template page";
    Sleep(1000);
    HWND links = FindWindowExW(online, nullptr, L"ListBox", nullptr);
    ASSERT_TRUE(links && IsWindowVisible(links)) << "the page's template links";
    // The skin's window at the size of its list, centred over the main window.
    RECT pageRect{};
    RECT owner{};
    GetWindowRect(online, &pageRect);
    GetWindowRect(main, &owner);
    EXPECT_EQ(600, pageRect.right - pageRect.left);
    EXPECT_EQ(440, pageRect.bottom - pageRect.top);
    // The centres may differ by one pixel because halving an odd sum drops the remainder.
    EXPECT_NEAR((owner.left + owner.right) / 2, (pageRect.left + pageRect.right) / 2, 1);
    EXPECT_NEAR((owner.top + owner.bottom) / 2, (pageRect.top + pageRect.bottom) / 2, 1);
    RECT row{};
    GetWindowRect(links, &row);
    // Eight pixels below the top of the list lies within its first row, the page's single link.
    programtest::DoubleClickAt(POINT{row.left + 40, row.top + 8});
    const std::wstring installed = staged.Folder() + L"\\template\\Title\\9301\\Template.xml";
    // The result of the wait is not used. The check after it looks again, so a wait that runs out
    // is reported there with its message.
    testsupport::WaitUntil([&] { return testsupport::FileExists(installed); }, testsupport::kPatientWaitMs, 100);
    EXPECT_TRUE(testsupport::FileExists(installed)) << "the title was installed";
    // Template.xml on the disk shows that the files are arriving, not that the program has
    // finished, so it gets another second before the picture and the close.
    Sleep(1000);
    sessiontest::SaveShot(online, L"program-online-templates");
    // Posted rather than sent, so the test is not held up while the program handles the close; the
    // wait below watches for the result.
    PostMessageW(online, WM_CLOSE, 0, 0);
    testsupport::WaitUntil([&] { return !IsWindowVisible(online); }, testsupport::kPatientWaitMs, 100);
    Sleep(800);
    // The same list handle as before the download, so the title page must have refreshed its
    // existing list.
    EXPECT_EQ(groupsBefore + 1, SendMessageW(groups, LB_GETCOUNT, 0, 0)) << "the new group is listed";
    sessiontest::SaveShot(main, L"program-title-page-after-download");
    run.Kill();
}

TEST(TitleNavProgram, UseMyOwnPictureWithATypedTextPutsBothOnTheCardAndOpensTheMainWindow)
{
    programtest::CStagedProgram staged(programtest::CStagedProgram::ESkin::Default);
    ASSERT_TRUE(staged.Ready());
    testsupport::ScratchFolder media(L"own picture");
    const std::wstring picture = media.File(L"Garten.jpg");
    // One frame of a single colour, 320 by 180. The same colour is looked for on the card further
    // down.
    ASSERT_TRUE(sessiontest::MakeMedia(L"-f lavfi -i color=c=0x2060C0:s=320x180 -frames:v 1", picture));
    programtest::CProgramRun run;
    ASSERT_TRUE(run.Start(staged.Program(), staged.Folder()));
    const HWND dialog = WaitForTitleDialog(run);
    ASSERT_TRUE(dialog) << "the title dialog at start-up";
    Sleep(1000);

    RECT rect{};
    GetWindowRect(dialog, &rect);
    programtest::ClickAt(POINT{rect.left + 134, rect.top + 519}); // "Use My Own Picture"
    ASSERT_TRUE(sessiontest::AnswerFileDialog(run.ProcessId(), L"Select Background Image", picture));
    const HWND editor = programtest::WaitForTitleEditor(run.ProcessId(), 20000);
    ASSERT_TRUE(editor) << "the title editor opens on the picture";
    Sleep(1000);
    // The offsets below count from the editor's own corner, so the dialog's rectangle cannot be
    // reused.
    RECT frame{};
    GetWindowRect(editor, &frame);
    programtest::ClickAt(POINT{frame.left + 661, frame.top + 230}); // "Add Text"
    // The typed text goes to whatever has the focus, so the editor gets time to set up the new
    // text first.
    Sleep(500);
    sessiontest::TypeText(L"Hallo Garten");
    Sleep(800);
    sessiontest::SaveShot(editor, L"own-picture-title-editor");
    programtest::AcceptTitleEditor(editor);

    testsupport::WaitUntil([&] { return !IsWindowVisible(dialog); }, testsupport::kPatientWaitMs, 100);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "OK in the editor ends the title dialog";
    HWND main = nullptr;
    // The main window already exists under the dialog but is disabled while the dialog is modal,
    // so finding it is not enough. The loop asks up to 100 times, 100 ms apart, until it is also
    // enabled.
    for (int i = 0; i < 100 && !(main && IsWindowEnabled(main)); ++i) {
        main = VisibleMainWindow(run);
        Sleep(100);
    }
    ASSERT_TRUE(main && IsWindowEnabled(main)) << "the main window opens";
    Sleep(1500);
    sessiontest::SaveShot(main, L"own-picture-main");
    // The title card of the default skin shows the picture; its title holds the typed words, as
    // the saved project shows.
    RECT card{};
    GetWindowRect(main, &card);
    // The mean over a field of 128 by 66 pixels, counted from the window's corner. The typed words
    // may lie over the picture and shift the mean, hence the wide tolerance of 60 below.
    const COLORREF shown =
        sessiontest::ScreenMeanColour(RECT{card.left + 30, card.top + 556, card.left + 158, card.top + 622});
    EXPECT_LT(sessiontest::ColourDistance(shown, RGB(0x20, 0x60, 0xC0)), 60) << "the card shows the picture";
    const HWND save = sessiontest::FindByText(main, L"Save");
    ASSERT_TRUE(save);
    SetForegroundWindow(main);
    programtest::ClickAt(sessiontest::CentreOf(save));
    // The name is given without an extension, and the file is read back as "Eigenes.KVZ", so the
    // program has to add the extension itself.
    ASSERT_TRUE(sessiontest::AnswerFileDialog(run.ProcessId(), L"Save Project", media.File(L"Eigenes")));
    Sleep(1000);
    const std::string saved = testsupport::ReadBytes(media.File(L"Eigenes.KVZ"));
    const std::wstring words = L"Hallo Garten";
    // The raw bytes of the wide text: 12 characters of 2 bytes give 24. The check accepts the
    // words in either form, so it does not depend on how the project file stores its text.
    const std::string wide(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(wchar_t));
    EXPECT_TRUE(saved.find("Hallo Garten") != std::string::npos || saved.find(wide) != std::string::npos)
        << "the card's title holds the typed words";
    EXPECT_NE(std::string::npos, saved.find("Garten.jpg")) << "and the picture";
    run.Kill();
}
