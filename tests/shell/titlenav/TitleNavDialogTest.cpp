// The title navigation dialog on real windows in the default skin: links from the hosted browser
// are cancelled and read, the list stands in for the page, "BtnNext" downloads a missing
// template from a local package and installs it, a failed or cancelled download leaves nothing,
// and a picture makes a custom title.
// The server first: its socket header must come before the system header.
#include "tests/shell/titlenav/HttpFileServer.h"

#include <gtest/gtest.h>

#include <list>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "common/StringConv.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TemplateStore.h"
#include "shell/views/storyboard/TitleWnd.h"
#include "shell/views/titlenav/OnlineProfileManager.h"
#include "shell/views/titlenav/TitleNavigationDlg.h"
#include "skin/BitmapListBox.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/titlenav/TitleNavTestSupport.h"
#include "tests/support/PictureSamples.h"

namespace {

using nsStoryboard::CTitleWnd;
using titlenavtest::CLater;

// Collects the dialog's problem texts and answers IDOK at once, so a test never waits for somebody
// to close a message and can compare the exact texts and their number afterwards.
class CTestTitleNavDlg final : public CTitleNavigationDlg {
public:
    std::vector<std::wstring> problems;

protected:
    int ShowProblem(const wchar_t* text, UINT) override
    {
        problems.push_back(text);
        return IDOK;
    }
};

// Gives each test a dialog wired to test doubles, a title card in a hidden host window, an empty
// template folder and a separate folder for packages. The dialog is not yet open after SetUp: a
// test calls Open itself, so it can first prepare files, the language or the title list.
class TitleNavDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(ole.Result()));
        ASSERT_TRUE(host.CreateEx(0, L"", L"host", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
        // The card is a child of the host, so the host window has to exist first. Destroying the
        // host later takes the card's window with it, and that deletes the card.
        ASSERT_TRUE(card->Create(RECT{0, 0, 200, 120}, L"", &host));
        card->SetInterfaces(&executive, &settings, nullptr, nullptr);
        block = SViewLinks{&executive, nullptr, &settings, nullptr};
        progress.SetViewBlock(block);
        // The manager is a single shared object that outlives the test, while the progress window
        // is a member of the fixture. TearDown therefore takes this pointer back.
        manager->SetProgressWindow(&progress);
        dialog.SetViewBlock(block);
        dialog.SetTitleEditor(&editor);
        dialog.SetTitleWindow(card);
    }
    void TearDown() override
    {
        // A test may have destroyed the window already, so the handle is checked. The dialog goes
        // first, while the card and the host it works with still exist.
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
        manager->SetProgressWindow(nullptr);
        host.DestroyWindow();
    }

    bool Open(const std::wstring& target = L"")
    {
        // The address is set before Create, so the dialog knows its page when it starts. An empty
        // address opens it without a page, and the list then offers the installed titles alone.
        dialog.SetTargetAddress(target);
        if (!dialog.Create(CSkinDialogEx::kPopupTemplate))
            return false;
        dialog.ShowWindow(SW_SHOW);
        SetActiveWindow(dialog.m_hWnd);
        // Handles the messages that creating and showing the window left in the queue, so the test
        // begins with a settled dialog.
        testwin::PumpPending();
        return true;
    }
    // A local page in the packages' folder: a local page's links reach its own folder only.
    std::wstring PageUrl()
    {
        const std::wstring page = source.File(L"links.html");
        EXPECT_TRUE(testsupport::WriteBytes(page, "<html><body></body></html>"));
        return titlenavtest::FileUrl(page);
    }
    // Reads the button's state from the test executive, where the dialog reports it, and not from
    // a button window.
    bool NextEnabled() { return executive.IsEnabled(L"BtnNext") != 0; }
    std::wstring WritePackage(int id, const std::wstring& name = L"Downloaded")
    {
        const std::wstring path = source.File(std::to_wstring(id) + L".vtp");
        EXPECT_TRUE(testsupport::WriteBytes(path, titlenavtest::TitlePackage(id, name)));
        return path;
    }

    // Members are destroyed in reverse order, so the GDI+ and OLE sessions, declared first, end
    // after the dialog, the windows and the folders that may need them.
    nsWin::CGdiplusSession gdiplus;
    nsWin::COleInit ole;
    shelltest::CTestExecutive executive;
    shelltest::CMemorySettings settings;
    SViewLinks block;
    CWnd host;
    CTitleWnd* card = new CTitleWnd(); // deleted with its window
    titlenavtest::CStubEditor editor;
    titlenavtest::CQuietProgressWnd progress;
    titlenavtest::CTemplateFolder templates;
    testsupport::ScratchFolder source{L"titlenav packages"};
    // The same manager serves all these tests, so a test must not leave a download running in it.
    COnlineProfileManager* manager = COnlineProfileManager::GetInstance();
    CTestTitleNavDlg dialog;
};

} // namespace

TEST_F(TitleNavDialog, TheBrowsersProgramLinksAreCancelledAndRead)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(dialog.Browser().IsCreated()) << "the WebBrowser control is hosted";
    EXPECT_FALSE(NextEnabled());
    std::vector<std::pair<std::wstring, bool>> seen;
    // The dialog's own handler is kept and called first. What is recorded is therefore the cancel
    // flag as the dialog left it, along with the address the browser reported.
    auto original = dialog.Browser().onBeforeNavigate;
    dialog.Browser().onBeforeNavigate = [&](const std::wstring& url, bool& cancel) {
        original(url, cancel);
        seen.emplace_back(url, cancel);
    };
    // In the middle of an address: cancelled, nothing chosen.
    dialog.Browser().Navigate(L"http://page.invalid/?go=xtp://Template|15|300|http://a/15.vtp");
    // Navigation is reported through window messages, so the test pumps them until the handler has
    // run. Later steps wait for two and then three records, which keeps them from reading an
    // earlier answer.
    ASSERT_TRUE(testwin::PumpUntil([&] { return !seen.empty(); }));
    EXPECT_TRUE(seen.back().second);
    EXPECT_EQ(0, dialog.GetChosenId());
    EXPECT_FALSE(NextEnabled());
    // A title link only chooses.
    dialog.Browser().Navigate(L"xtp://titleid=15|http://host/15.vtp");
    ASSERT_TRUE(testwin::PumpUntil([&] { return seen.size() >= 2; }));
    EXPECT_EQ(L"xtp://titleid=15|http://host/15.vtp", seen.back().first);
    EXPECT_TRUE(seen.back().second);
    EXPECT_EQ(15, dialog.GetChosenId());
    EXPECT_EQ(L"http://host/15.vtp", dialog.GetChosenAddress());
    EXPECT_TRUE(NextEnabled());
    // Ordinary addresses go ahead.
    dialog.Browser().Navigate(L"about:blank");
    ASSERT_TRUE(testwin::PumpUntil([&] { return seen.size() >= 3; }));
    EXPECT_FALSE(seen.back().second);
    EXPECT_TRUE(templates.Contents().empty()); // nothing was downloaded
}

TEST_F(TitleNavDialog, WithoutAPageTheListOffersThePagesLinksAndTheInstalledTitles)
{
    const std::wstring page = source.File(L"titles.html");
    // The page holds one link of each kind, a title link with a real package and a template link
    // with a dummy address. They become the two rows "Aurora" and "Zebra stripes" on top of the
    // installed titles.
    ASSERT_TRUE(testsupport::WriteBytes(
        page, "<html><body><a href=\"xtp://titleid=9101|" +
                  nsWin::WideToUtf8(titlenavtest::FileUrl(WritePackage(9101))) +
                  "\">Aurora</a> <a href=\"xtp://Template|9102|2|x\">Zebra stripes</a></body></html>"));
    ASSERT_TRUE(Open(titlenavtest::FileUrl(page)));
    // Under this browser engine nothing renders: the chain stops and the browser stays out of sight.
    ASSERT_TRUE(testwin::PumpUntil([&] { return dialog.HasNavigationError(); }));
    // A left edge of -1 is how the test recognises the browser window moved out of view, while the
    // area meant for the page keeps its right edge at 756.
    EXPECT_EQ(-1, dialog.Browser().GetRect().left);
    EXPECT_EQ(RECT({24, 60, 756, 480}).right, dialog.GetWebRect().right);
    nsSkin::CBitmapListBox* list = dialog.LinkList();
    ASSERT_NE(nullptr, list);
    // The title list is shared by all tests and may have grown through earlier installs, so the
    // expected number is read from it and not written down as a constant.
    const size_t installed = SC_Profile_Templates::GetInstance()->titles.titles.size();
    ASSERT_EQ(2 + installed, dialog.GetListedLinks().size());
    EXPECT_EQ(static_cast<LRESULT>(2 + installed), list->SendMessage(LB_GETCOUNT, 0, 0));
    // A click on the "Aurora" row follows its link as the page would.
    const LRESULT row =
        list->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Aurora"));
    ASSERT_GE(row, 0);
    RECT item{};
    list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    // The button messages carry client coordinates a little inside the row's corner and go
    // straight to the list, so the real mouse pointer plays no part. Both down and up are sent to
    // make a full click.
    list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.left + 5, item.top + 3));
    list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(item.left + 5, item.top + 3));
    testwin::PumpPending();
    EXPECT_EQ(9101, dialog.GetChosenId());
    EXPECT_TRUE(NextEnabled());

    // What the user sees.
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testwin::PumpPending();
    EXPECT_TRUE(titlenavtest::SaveScreenPng(dialog.GetWindowRect(), titlenavtest::ShotPath(L"titlenav-dialog.png")));
}

namespace {

// The mean red, green and blue of width x height pixels given as 0x00RRGGBB.
template <class PixelAt>
std::array<double, 3> MeanColour(int width, int height, PixelAt pixelAt)
{
    // Sums the channels separately and divides by the pixel count. Two pixels 0x00FF0000 and
    // 0x000000FF give 127.5, 0 and 127.5. Width and height must be above zero, or the division has
    // no meaningful result.
    std::array<double, 3> sum{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = pixelAt(x, y);
            sum[0] += (pixel >> 16) & 0xFF;
            sum[1] += (pixel >> 8) & 0xFF;
            sum[2] += pixel & 0xFF;
        }
    for (double& channel : sum)
        channel /= static_cast<double>(width) * height;
    return sum;
}

// The mean colour of a client rectangle as the window shows it.
std::array<double, 3> MeanWindowColour(HWND window, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    nsWin::CDibSection pixels(width, height);
    nsWin::CMemoryDC memory;
    {
        // The inner scope ends the selection before the pixels are read and before the bitmap is
        // destroyed, since GDI does not delete a bitmap that is still selected into a device
        // context.
        nsWin::CScopedSelect select(memory.Get(), pixels.Get());
        // This device context covers the client area, so the rectangle must be in client
        // coordinates, as the list gives them for its rows.
        const HDC dc = GetDC(window);
        BitBlt(memory.Get(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
        ReleaseDC(window, dc);
    }
    return MeanColour(width, height, [&](int x, int y) { return pixels.Pixel(x, y); });
}

// The mean colour of a picture file fitted into width x height, as the list draws it.
std::array<double, 3> MeanPictureColour(const std::wstring& path, int width, int height)
{
    CFrameCanvas canvas;
    // A picture that cannot be loaded gives 0, 0, 0, the same as a black one. The caller therefore
    // checks that the file exists before it compares.
    if (!BuildPictureCanvas(path, width, height, canvas))
        return {};
    // The top byte is masked off because MeanColour expects pixels as 0x00RRGGBB.
    return MeanColour(width, height, [&](int x, int y) { return canvas.Pixel(x, y) & 0x00FFFFFF; });
}

} // namespace

// Every installed title shows its own picture in its row, and no row carries a word every row
// would carry ("(installed)" when nothing but installed titles is listed).
TEST_F(TitleNavDialog, InstalledTitlesShowTheirThumbnailsAndNoWordEveryRowHas)
{
    ASSERT_TRUE(Open());
    nsSkin::CBitmapListBox* list = dialog.LinkList();
    ASSERT_NE(nullptr, list);
    const auto& titles = SC_Profile_Templates::GetInstance()->titles.titles;
    ASSERT_FALSE(titles.empty());
    const LRESULT count = list->SendMessage(LB_GETCOUNT, 0, 0);
    // No page was given, so the rows must be the installed titles and nothing else. The search by
    // description below relies on that.
    ASSERT_EQ(static_cast<LRESULT>(titles.size()), count);
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testwin::PumpPending();
    const RECT client = list->GetClientRect();
    int compared = 0;
    for (LRESULT row = 0; row < count; ++row) {
        const std::wstring text = list->GetText(static_cast<int>(row));
        EXPECT_EQ(std::wstring::npos, text.find(L"installed")) << text;
        // Without a language the row text is the plain description, so it leads back to the title
        // and from there to the picture file the row should show.
        const auto title = std::find_if(titles.begin(), titles.end(),
                                        [&](const SC_Title_Profile& t) { return t.description == text; });
        ASSERT_NE(titles.end(), title) << text;
        const RECT box = list->RowPictureRect(static_cast<int>(row));
        ASSERT_GE(box.right - box.left, 64) << "a thumbnail a user can recognise";
        if (box.bottom > client.bottom || GetFileAttributesW(title->thumbPath.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue; // scrolled out of sight, or a title (of another test) without a picture
        // Mean colours are compared, not single pixels, so small differences in scaling do not
        // matter. A wrong or missing picture should still move a channel by more than the allowed
        // 10 of 255.
        const auto shown = MeanWindowColour(list->m_hWnd, box);
        const auto expected = MeanPictureColour(title->thumbPath, box.right - box.left, box.bottom - box.top);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(expected[channel], shown[channel], 10.0) << text << " channel " << channel;
        ++compared;
    }
    // Rows can be skipped above, so this makes sure that enough of them were really compared;
    // otherwise a list without visible pictures would pass.
    EXPECT_GE(compared, 4);
    EXPECT_TRUE(titlenavtest::SaveScreenPng(dialog.GetWindowRect(), titlenavtest::ShotPath(L"titlenav-titles.png")));
}

// Many installed titles cost the dialog's opening no more than a few: a row's thumbnail is made
// when the row is first drawn.
TEST_F(TitleNavDialog, ThumbnailsAreMadeOnlyForTheRowsDrawn)
{
    auto& titles = SC_Profile_Templates::GetInstance()->titles.titles;
    ASSERT_FALSE(titles.empty());
    // A copy of an existing title, so the added ones have a usable picture path and differ in id
    // and description alone. The ids 870000 to 870299 mark them for removal.
    const SC_Title_Profile pattern = titles.front();
    constexpr int kExtra = 300;
    for (int i = 0; i < kExtra; ++i) {
        SC_Title_Profile copy = pattern;
        copy.id = 870000 + i;
        copy.description = L"Many " + std::to_wstring(i);
        titles.push_back(copy);
    }
    // Takes the added titles out again when the test function ends, also when an ASSERT returns
    // early. Without it the 300 extra titles would stay in the shared list and turn up in later
    // tests.
    struct SRemoveExtra {
        std::list<SC_Title_Profile>& titles;
        ~SRemoveExtra()
        {
            titles.remove_if([](const SC_Title_Profile& t) { return t.id >= 870000 && t.id < 870000 + kExtra; });
        }
    } removeExtra{titles};
    ASSERT_TRUE(Open());
    nsSkin::CBitmapListBox* list = dialog.LinkList();
    ASSERT_NE(nullptr, list);
    RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testwin::PumpPending();
    const LRESULT count = list->SendMessage(LB_GETCOUNT, 0, 0);
    ASSERT_EQ(static_cast<LRESULT>(titles.size()), count);
    const RECT client = list->GetClientRect();
    size_t inSight = 0;
    for (LRESULT row = 0; row < count; ++row) {
        RECT rect{};
        // A row counts as in sight if any part of it overlaps the client area, so a row cut off at
        // the lower edge is included. It may have been drawn too, and then it has a thumbnail.
        if (list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) != LB_ERR &&
            rect.bottom > 0 && rect.top < client.bottom)
            ++inSight;
    }
    // Shows that most rows really are out of sight. If all fitted into the window, the upper limit
    // below would prove nothing.
    ASSERT_LT(inSight, static_cast<size_t>(kExtra));
    // The lower limit catches a list that made no thumbnails at all, which would meet the upper
    // limit without any effort.
    EXPECT_GE(dialog.CountRowThumbnailsMade(), 1u);
    EXPECT_LE(dialog.CountRowThumbnailsMade(), inSight) << "of " << count << " rows";
}

// The installed titles are listed under the names the Titles page gives them, in the user's
// language.
TEST_F(TitleNavDialog, InstalledTitlesAreNamedInTheUsersLanguage)
{
    shelltest::CWordsLanguage german;
    // Prefixes texts of the section "Templates" alone, so a row can match only if the dialog
    // looked its name up there. A description "Aurora" must appear as "Deutsch: Aurora".
    german.words = [](const std::wstring& text, const std::wstring& section) {
        return section == L"Templates" ? L"Deutsch: " + text : text;
    };
    block.language = &german;
    // The block is handed over again after the language was put in, and before Open, because the
    // rows get their names when the dialog opens.
    dialog.SetViewBlock(block);
    ASSERT_TRUE(Open());
    nsSkin::CBitmapListBox* list = dialog.LinkList();
    ASSERT_NE(nullptr, list);
    const auto& titles = SC_Profile_Templates::GetInstance()->titles.titles;
    ASSERT_EQ(static_cast<LRESULT>(titles.size()), list->SendMessage(LB_GETCOUNT, 0, 0));
    for (const SC_Title_Profile& title : titles) {
        if (title.description.empty())
            continue;
        bool found = false;
        // Looks through all rows, so the order of the list does not matter. Titles without a
        // description are left out above because they have no name to translate.
        for (int row = 0; row < static_cast<int>(titles.size()); ++row)
            found = found || list->GetText(row) == L"Deutsch: " + title.description;
        EXPECT_TRUE(found) << nsWin::WideToUtf8(title.description);
    }
}

TEST_F(TitleNavDialog, NextDownloadsAMissingTemplateAndInstallsIt)
{
    ASSERT_TRUE(Open(PageUrl()));
    // The title must be unknown at first: for an installed one the download is skipped, and the
    // test would pass without testing anything.
    ASSERT_EQ(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9001));
    const std::wstring package = WritePackage(9001, L"Fresh download");
    dialog.FollowLink(L"xtp://titleid=9001|" + titlenavtest::FileUrl(package));
    ASSERT_TRUE(NextEnabled());
    int percentSeen = -1;
    CLater whileOpen([&] { percentSeen = progress.GetShownPercent(); }, 1);
    // The call returns after the download, the install and the editor are done, so the results can
    // be checked directly. Result 1 means the dialog ended with a title chosen.
    EXPECT_TRUE(dialog.ProcessCommand(L"BtnNext"));
    EXPECT_TRUE(progress.failures.empty());
    EXPECT_TRUE(dialog.problems.empty());
    EXPECT_EQ(1, dialog.GetResult());
    const SC_Title_Profile* title = SC_Profile_Templates::GetInstance()->FindTitle(9001);
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(L"Fresh download", title->description);
    // The editor was offered the template; it gave nothing back, so the card has the template.
    EXPECT_EQ(9001, editor.lastTitleId);
    ASSERT_TRUE(card->Card().HasTitle());
    EXPECT_EQ(9001, card->Card().Title()->id);
    // The downloaded package itself is not in the list, so it was deleted after the install.
    EXPECT_EQ(
        (std::vector<std::wstring>{L"Title", L"Title\\9001", L"Title\\9001\\Template.xml", L"Title\\9001\\back.png"}),
        templates.Contents());
}

TEST_F(TitleNavDialog, ATemplateAlreadyInstalledIsNotDownloaded)
{
    ASSERT_TRUE(Open());
    const SC_Title_Profile& shipped = SC_Profile_Templates::GetInstance()->titles.titles.front();
    // The editor accepts and returns one text. The card must then show the shipped title's id with
    // that single text, which tells the editor's result from the untouched template.
    editor.answer = true;
    editor.texts = {SC_Title_Text{}};
    // The address leads to no package, so any attempt to download would fail and be noticed. The
    // dialog must find the title by its id and leave the address alone.
    dialog.FollowLink(L"xtp://titleid=" + std::to_wstring(shipped.id) + L"|file:///C:/nowhere.vtp");
    EXPECT_TRUE(dialog.ProcessCommand(L"BtnNext"));
    EXPECT_EQ(1, dialog.GetResult());
    EXPECT_TRUE(templates.Contents().empty());
    ASSERT_TRUE(card->Card().HasTitle());
    EXPECT_EQ(shipped.id, card->Card().Title()->id);
    EXPECT_EQ(1u, card->Card().Title()->texts.size()); // the editor's result
}

TEST_F(TitleNavDialog, AFailedDownloadLeavesNothingAndTheDialogOpen)
{
    ASSERT_TRUE(Open(PageUrl()));
    // The missing file lies in the page's own folder, so the address is permitted and it is the
    // download that fails. That failure is reported twice, by the progress window and by the
    // dialog.
    dialog.FollowLink(L"xtp://titleid=9002|" + titlenavtest::FileUrl(source.File(L"missing.vtp")));
    EXPECT_TRUE(dialog.ProcessCommand(L"BtnNext"));
    EXPECT_EQ(std::vector<std::wstring>{L"Failed!"}, progress.failures);
    EXPECT_EQ(std::vector<std::wstring>{L"Load Title Profile Fail!"}, dialog.problems);
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    EXPECT_FALSE(card->Card().HasTitle());
    EXPECT_TRUE(templates.Contents().empty());

    // A package that is not one: downloaded, refused, deleted.
    const std::wstring fake = source.File(L"9003.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(fake, "MZ\x90\0 a program, not a template"));
    // Cleared so that the next comparison sees the second attempt's message alone; the same text
    // from the first attempt would otherwise still be in the list.
    dialog.problems.clear();
    dialog.FollowLink(L"xtp://titleid=9003|" + titlenavtest::FileUrl(fake));
    EXPECT_TRUE(dialog.ProcessCommand(L"BtnNext"));
    EXPECT_EQ(std::vector<std::wstring>{L"Load Title Profile Fail!"}, dialog.problems);
    EXPECT_TRUE(templates.Contents().empty());
}

TEST_F(TitleNavDialog, LinksToSharesAndOtherFoldersAreNotDownloaded)
{
    ASSERT_TRUE(Open(PageUrl()));
    // A good package in a folder other than the page's. It could be installed if it were fetched,
    // so a refusal here must come from where it lies.
    testsupport::ScratchFolder elsewhere(L"titlenav elsewhere");
    const std::wstring package = elsewhere.File(L"9006.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(9006)));
    // Three ways out of the page's folder: a local file elsewhere, a share path, and a file
    // address with a host name. The template form of the link is used because following it would
    // start a download without "BtnNext".
    for (const std::wstring& address : {titlenavtest::FileUrl(package), std::wstring(L"\\\\127.0.0.1\\share\\9006.vtp"),
                                        std::wstring(L"file://127.0.0.1/share/9006.vtp")}) {
        dialog.problems.clear();
        dialog.FollowLink(L"xtp://Template|9006|1|" + address);
        EXPECT_EQ(1u, dialog.problems.size()) << std::string(address.begin(), address.end()).c_str();
    }
    EXPECT_TRUE(progress.failures.empty()) << "no download was started";
    EXPECT_EQ(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9006));
    EXPECT_TRUE(templates.Contents().empty());
}

TEST_F(TitleNavDialog, ACancelledDownloadLeavesNothing)
{
    // A source that keeps sending until it is cancelled.
    titlenavtest::CHttpFileServer server{titlenavtest::CHttpFileServer::SEndless{}};
    ASSERT_TRUE(server.IsListening());
    ASSERT_TRUE(Open());
    dialog.FollowLink(L"xtp://titleid=9004|" + server.Url(L"/9004.vtp"));
    // Both flags are set inside the callback, while the download is still running, and are checked
    // after ProcessCommand has returned.
    bool sawRunning = false;
    bool dialogWaited = false;
    // ProcessCommand does not return until the download ends, and this source never ends by
    // itself. The cancelling code must therefore be queued beforehand, to run while the command is
    // waiting.
    CLater cancel([&] {
        testwin::PumpUntil([&] { return progress.GetShownPercent() > 0; }, 200);
        sawRunning = manager->HasRunningTask();
        dialogWaited = !IsWindowEnabled(dialog.m_hWnd);
        // With one download running, a second request is answered with 2 and does not disturb the
        // first, which still ends below as "Cancelled.".
        EXPECT_EQ(2, manager->RunDownload([] { return true; })); // one download at a time
        RedrawWindow(progress.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testwin::PumpPending();
        titlenavtest::SaveScreenPng(progress.GetWindowRect(), titlenavtest::ShotPath(L"titlenav-download.png"));
        progress.ProcessCommand(L"BtnProgressCancel");
    });
    EXPECT_TRUE(dialog.ProcessCommand(L"BtnNext"));
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(dialogWaited) << "the dialog cannot be used while its download runs";
    // The dialog was disabled during the download and must be usable again after a cancel, and the
    // manager must be free for the next one.
    EXPECT_TRUE(IsWindowEnabled(dialog.m_hWnd));
    EXPECT_FALSE(manager->HasRunningTask());
    EXPECT_EQ(std::vector<std::wstring>{L"Cancelled."}, progress.failures);
    EXPECT_EQ(std::vector<std::wstring>{L"Load Title Profile Fail!"}, dialog.problems);
    EXPECT_TRUE(templates.Contents().empty());
}

TEST_F(TitleNavDialog, ATemplateLinkInstallsAtOnce)
{
    ASSERT_TRUE(Open(PageUrl()));
    const std::wstring package = WritePackage(9005);
    dialog.FollowLink(L"xtp://Template|9005|1|" + titlenavtest::FileUrl(package));
    // No command was sent: following the link has both chosen the title and installed it. A link
    // with "titleid=" would merely choose and leave the download to "BtnNext".
    EXPECT_EQ(9005, dialog.GetChosenId());
    EXPECT_TRUE(NextEnabled());
    EXPECT_NE(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9005));
    EXPECT_TRUE(testsupport::FileExists(templates.Path() + L"\\Title\\9005\\Template.xml"));
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\9005.vtp"));
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd)); // the user goes on with "BtnNext"
}

TEST_F(TitleNavDialog, APackageIsInstalledBehindTheDownloadWindowOffTheWindowsThread)
{
    ASSERT_TRUE(Open(PageUrl()));
    const std::wstring package = source.File(L"9006.vtp");
    // The 300 extra parts make the install long enough for progress reports to arrive while it is
    // still writing.
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(9006, L"Many folders", 300)));
    // Reports while the install writes its folder: the window is open and hears them from the
    // install's own thread.
    const std::wstring staging = templates.Path() + L"\\Title\\9006.installing";
    const DWORD windowThread = GetCurrentThreadId();
    // The reports come from another thread than the one that runs this test, so the counters are
    // atomic.
    std::atomic<int> installReports{0};
    std::atomic<int> fromWindowThread{0};
    std::atomic<int> windowClosed{0};
    progress.onProgress = [&](int) {
        if (GetFileAttributesW(staging.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        ++installReports;
        // The comparison adds 1 when the report came on the window's thread and 0 otherwise; the
        // next line counts reports that found the window gone in the same way.
        fromWindowThread += GetCurrentThreadId() == windowThread;
        windowClosed += !IsWindow(progress.m_hWnd);
    };
    dialog.FollowLink(L"xtp://Template|9006|1|" + titlenavtest::FileUrl(package));
    // The callback refers to local variables of this test, while the progress window lives on in
    // the fixture, so it is removed before they go out of scope.
    progress.onProgress = nullptr;
    // Without at least one report during the install, the two zero counts that follow would be
    // true for no reason.
    EXPECT_GT(installReports.load(), 0) << "the download window showed the install";
    EXPECT_EQ(0, fromWindowThread.load());
    EXPECT_EQ(0, windowClosed.load());
    EXPECT_TRUE(progress.failures.empty());
    EXPECT_TRUE(dialog.problems.empty());
    EXPECT_NE(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9006));
    EXPECT_TRUE(testsupport::FileExists(templates.Path() + L"\\Title\\9006\\part299\\back.png"));
    EXPECT_FALSE(testsupport::FileExists(staging));
    EXPECT_FALSE(testsupport::FileExists(templates.Path() + L"\\9006.vtp"));
}

TEST_F(TitleNavDialog, ACancelDuringTheInstallLeavesNothing)
{
    ASSERT_TRUE(Open(PageUrl()));
    const std::wstring package = source.File(L"9007.vtp");
    ASSERT_TRUE(testsupport::WriteBytes(package, titlenavtest::TitlePackage(9007, L"Cancelled", 400)));
    const std::wstring staging = templates.Path() + L"\\Title\\9007.installing";
    bool sawInstall = false;
    // FollowLink downloads and installs before it returns, so the cancel is queued first and runs
    // while FollowLink is waiting.
    CLater cancel(
        [&] {
            // Waits for the install's working folder, so that the cancel falls into the install
            // and not into the download before it. The result is asserted later, because a cancel
            // that came too early would test something else.
            sawInstall = testwin::PumpUntil([&] { return testsupport::FileExists(staging); }, 500);
            RedrawWindow(progress.m_hWnd, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            testwin::PumpPending();
            titlenavtest::SaveScreenPng(progress.GetWindowRect(), titlenavtest::ShotPath(L"titlenav-install.png"));
            progress.ProcessCommand(L"BtnProgressCancel");
        },
        10);
    dialog.FollowLink(L"xtp://Template|9007|1|" + titlenavtest::FileUrl(package));
    ASSERT_TRUE(sawInstall);
    EXPECT_EQ(std::vector<std::wstring>{L"Cancelled."}, progress.failures);
    EXPECT_TRUE(dialog.problems.empty()) << "the download window has said it";
    EXPECT_EQ(nullptr, SC_Profile_Templates::GetInstance()->FindTitle(9007));
    // The working folder and the downloaded package are gone. The empty "Title" folder, made for
    // the install, stays.
    EXPECT_EQ(std::vector<std::wstring>{L"Title"}, templates.Contents());
}

TEST_F(TitleNavDialog, APictureMakesACustomTitle)
{
    ASSERT_TRUE(Open());
    const std::wstring picture = source.File(L"holiday.png");
    ASSERT_TRUE(testsupport::WriteSamplePicture(picture, L"image/png", 320, 200));
    // Chooses title 15 first, so that the id -1 seen later shows the custom title does not take
    // over the chosen template's id.
    dialog.FollowLink(L"xtp://titleid=15|x");

    // The editor gives nothing back: the title stays with the dialog, which stays open.
    editor.answer = false;
    dialog.CreateCustomTitle(picture);
    ASSERT_NE(nullptr, dialog.GetCustomTitle());
    EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
    EXPECT_FALSE(card->Card().HasTitle());

    SC_Title_Text greeting;
    greeting.content = L"Summer 2026";
    SC_Title_Text second;
    second.content = L"by the sea";
    editor.answer = true;
    editor.texts = {greeting, second};
    // The same picture again, now with an editor that accepts: the title moves to the card and the
    // dialog ends with 1, where the first attempt left the card empty and the dialog open.
    dialog.CreateCustomTitle(picture);
    EXPECT_EQ(-1, editor.lastTitleId);
    EXPECT_EQ(1, dialog.GetResult());
    ASSERT_TRUE(card->Card().HasTitle());
    // Refers to the title now on the card. The next CreateCustomTitle changes what the card holds,
    // so the last check asks the card again and does not use this reference.
    const SC_Title_Profile& title = *card->Card().Title();
    EXPECT_EQ(-1, title.id);
    // The title takes its size from the 320 x 200 picture. The same file serves as thumbnail and
    // as the single image, which fills the whole area and ends with the title at 4000 ms.
    EXPECT_EQ(320, title.width);
    EXPECT_EQ(200, title.height);
    EXPECT_EQ(picture, title.thumbPath);
    EXPECT_EQ(4000, title.totalTimeMs);
    ASSERT_EQ(1u, title.images.size());
    EXPECT_EQ(picture, title.images[0].path);
    EXPECT_EQ(200, title.images[0].location.bottom);
    EXPECT_EQ(320, title.images[0].location.right);
    EXPECT_EQ(4000, title.images[0].end);
    ASSERT_EQ(2u, title.texts.size());
    EXPECT_EQ(L"by the sea", title.texts[1].content);

    // A file that is no picture gives a title of no size, not a failure.
    dialog.CreateCustomTitle(source.File(L"none.png"));
    EXPECT_EQ(0, card->Card().Title()->width);
}

// "Choose a Title" opens in the middle of the window that opened it, as every other dialog does,
// not in the middle of the screen.
TEST_F(TitleNavDialog, OpensCentredOverTheWindowThatOpenedIt)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"main", WS_POPUP | WS_VISIBLE, RECT{20, 10, 1100, 700}, nullptr, 0));
    // The base class's Create is named explicitly because this test has to pass an owner window,
    // which Open does not do.
    ASSERT_TRUE(dialog.CDialog::Create(CSkinDialogEx::kPopupTemplate, &owner));
    const RECT window = dialog.GetWindowRect();
    EXPECT_GT(window.right - window.left, 0);
    // The owner reaches from 20 to 1100 and from 10 to 700, so its centre is (20 + 1100) / 2 = 560
    // and (10 + 700) / 2 = 355. One pixel of difference is allowed for halving odd sizes.
    EXPECT_NEAR(560, (window.left + window.right) / 2, 1);
    EXPECT_NEAR(355, (window.top + window.bottom) / 2, 1);
    // The owner is a local object and the dialog belongs to the fixture, so the dialog's window is
    // closed here, before its owner goes.
    dialog.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(TitleNavDialog, CloseEndsWithTwo)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(dialog.ProcessCommand(L"btnnavdlgclose"));
    // Result 2 tells closing apart from the 1 of a chosen title. A command the dialog does not
    // know gives false, so it counts as not handled.
    EXPECT_EQ(2, dialog.GetResult());
    EXPECT_FALSE(dialog.ProcessCommand(L"SomethingElse"));
}
