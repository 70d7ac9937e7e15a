// The folder history list on real windows: the history file read and written (also with folder
// names outside the ANSI code page), selection by keyboard and mouse, and the context menu.
#include "tests/media/thumbs/ViewDoubles.h"

#include "media/FolderHistoryFile.h"
#include "media/FolderHistoryList.h"

#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include "common/GdiplusSession.h"

#include <memory>

using namespace thumbtest;

namespace {

// Replaces two virtual steps of the list: where the sample folder is, and what the user picks from
// the context menu. A right click can then be tested without a menu waiting for input.
class CTestFolderList : public CListBoxST {
public:
    CTestFolderList(IAppSettings* settings, ICommandExecutive* executive, std::wstring sample)
        : CListBoxST(settings, executive), m_sample(std::move(sample))
    {
    }
    // The command handed back as the user's pick. Set it before sending the right click, because
    // the handler asks for it while the message is being processed.
    UINT menuAnswer = 0;
    // Keeps what the list reported in its latest menu request: whether the click hit a row.
    bool menuOnRow = false;

protected:
    std::wstring SampleFolder() override { return m_sample; }
    UINT ChooseFromMenu(POINT, bool onRow) override
    {
        menuOnRow = onRow;
        return menuAnswer;
    }

private:
    std::wstring m_sample;
};

// Goes to the window with the focus, as a press followed by a release.
void SendKey(WORD key)
{
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// The position is in screen pixels and is scaled to the 0 to 65535 range of absolute input. The
// button flags are added to the second and third event, so the pointer is in place before the
// press.
void ClickAt(POINT screen, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP)
{
    INPUT input[3]{};
    for (auto& one : input) {
        one.type = INPUT_MOUSE;
        one.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        one.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        one.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    input[1].mi.dwFlags |= down;
    input[2].mi.dwFlags |= up;
    SendInput(3, input, sizeof(INPUT));
}

// Each test gets fresh scratch folders, settings and command record. The host window is declared
// last and so destroyed first, before the folders on disk go away; lists made in a test body go
// earlier still.
class FolderHistory : public testing::Test {
protected:
    void SetUp() override
    {
        settings.values[L"AppDataPath"] = TrimSlash(data.Path());
        // The folders have to exist on disk, because the list leaves out entries whose folder is
        // missing.
        for (const wchar_t* name :
             {L"Sample Pictures", L"Photos 2012", L"Camera", L"\x0424\x043e\x0442\x043e 2012", L"\x5199\x771f"}) {
            CreateDirectoryW(folders.File(name).c_str(), nullptr);
        }
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"folders", WS_POPUP | WS_VISIBLE, RECT{60, 60, 300, 360}, nullptr, 0));
    }
    static std::wstring TrimSlash(std::wstring path)
    {
        if (!path.empty() && path.back() == L'\\')
            path.pop_back();
        return path;
    }
    std::wstring Ini() const { return TrimSlash(data.Path()) + L"\\MediaFileInfo.ini"; }
    std::wstring Folder(const wchar_t* name) const { return folders.File(name); }
    // Writes the history as UTF-16 text behind a byte order mark, with keys counted from 1: two
    // paths give Count=2, then 1= and 2= with the paths.
    void WriteIni(const std::vector<std::wstring>& paths)
    {
        std::wstring text = L"\xFEFF[ImageList]\r\nCount=" + std::to_wstring(paths.size()) + L"\r\n";
        for (size_t i = 0; i < paths.size(); ++i)
            text += std::to_wstring(i + 1) + L"=" + paths[i] + L"\r\n";
        // The wide text is written byte for byte. On Windows wchar_t is two bytes, low byte first,
        // so the mark U+FEFF lands in the file as FF FE.
        testsupport::WriteBytes(Ini(),
                                std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
    }
    // Create also loads the history, so the file and LastFolder must be set up before this is
    // called. The pump lets the first paint finish.
    std::unique_ptr<CTestFolderList> MakeList()
    {
        auto list = std::make_unique<CTestFolderList>(&settings, &executive, Folder(L"Sample Pictures"));
        // The first colour is the row background and the second the selection, as the pixel checks
        // of the mouse and keyboard test show. EXPECT is used since ASSERT cannot leave a function
        // that returns a value.
        EXPECT_TRUE(list->Create(RECT{0, 0, 240, 300}, &host, L"240,240,240, 0,120,215, 20,20,20, 255,255,255"));
        testwin::PumpPending();
        return list;
    }
    std::vector<std::wstring> RowPaths(CListBoxST& list)
    {
        std::vector<std::wstring> paths;
        for (int row = 0; row < list.GetCount(); ++row)
            paths.push_back(list.GetRowPath(row));
        return paths;
    }
    testsupport::ScratchFolder data{L"folders-data"};
    testsupport::ScratchFolder folders{L"folders-pictures"};
    CMapSettings settings;
    CRecordingExecutive executive;
    CWnd host;
};

TEST_F(FolderHistory, WithoutAHistoryFileTheSampleFolderIsShownAndRemembered)
{
    auto list = MakeList();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetText(0), L"Sample Pictures");
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(settings.values[L"LastFolder"], Folder(L"Sample Pictures"));
    // This test writes no history file, and loading from that path directly answers E_POINTER.
    EXPECT_EQ(list->LoadFolders(Ini()), E_POINTER);
}

// A history of thousands of folders (made by another program or by hand) shows its first ones up
// to the list's bound; the file keeps them all.
TEST_F(FolderHistory, AHistoryOfFourThousandFoldersShowsItsFirstUpToTheBound)
{
    constexpr size_t kListed = 4000;
    testsupport::ScratchFolder many{L"folders-many"};
    std::vector<std::wstring> paths;
    for (size_t i = 0; i < kListed; ++i) {
        paths.push_back(many.File(L"folder " + std::to_wstring(i)));
        // Every folder is really made, so a shorter list can come from the bound alone and not
        // from missing folders.
        ASSERT_TRUE(CreateDirectoryW(paths.back().c_str(), nullptr)) << i;
    }
    WriteIni(paths);
    const std::string before = testsupport::ReadBytes(Ini());
    auto list = MakeList();
    ASSERT_EQ(static_cast<size_t>(list->GetCount()), kMaxFolderHistoryRows);
    // The rows must be the first ones in file order, not merely the right number of them.
    EXPECT_EQ(RowPaths(*list), std::vector<std::wstring>(paths.begin(), paths.begin() + kMaxFolderHistoryRows));
    EXPECT_EQ(list->GetCurrentFolder(), paths[0]);
    EXPECT_EQ(testsupport::ReadBytes(Ini()), before) << "the file is only read";
    list->DestroyWindow();
}

// The sample row never opens an empty folder: it names the pictures the program ships (drawn by
// the build) when the system has none, and without any sample pictures there is no row at all.
class CShippedSampleList : public CListBoxST {
public:
    using CListBoxST::CListBoxST;
    using CListBoxST::SampleFolder;
};

TEST_F(FolderHistory, TheSampleRowNamesPicturesThatExistOrIsLeftOut)
{
    // No window is created for this list; it is asked for its sample folder and nothing else.
    CShippedSampleList shipped(&settings, &executive);
    const std::wstring sample = shipped.SampleFolder();
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(L"Sample Pictures", sample.substr(sample.find_last_of(L'\\') + 1));
    int pictures = 0;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((sample + L"\\*.jpg").c_str(), &found);
    // FindFirstFileW gives this value when nothing matches, so the loop below starts with a valid
    // first entry.
    ASSERT_NE(INVALID_HANDLE_VALUE, search) << sample;
    do {
        Gdiplus::Bitmap picture((sample + L"\\" + found.cFileName).c_str());
        // Opening each file through GDI+ proves that it decodes as a picture, which its name alone
        // would not.
        EXPECT_EQ(Gdiplus::Ok, picture.GetLastStatus()) << found.cFileName;
        EXPECT_GE(picture.GetWidth(), 640u) << found.cFileName;
        ++pictures;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_GE(pictures, 3);

    auto none = std::make_unique<CTestFolderList>(&settings, &executive, L"");
    ASSERT_TRUE(none->Create(RECT{0, 0, 200, 300}, &host, L""));
    EXPECT_EQ(0, none->GetCount());
    // Looked up with find because operator[] would add the key and so hide whether the list had
    // set it.
    EXPECT_EQ(settings.values.end(), settings.values.find(L"LastFolder"));
    none->DestroyWindow();
}

// The sample row follows the language, at start-up and after a switch (the re-skin notice); a
// folder of the user's that happens to be called so keeps its name.
TEST_F(FolderHistory, TheSampleRowReadsInTheInterfaceLanguageAlsoAfterASwitch)
{
    // Shares its last name with the sample but sits below Camera, so telling the two apart takes
    // the full path, not the displayed name.
    const std::wstring users = Folder(L"Camera") + L"\\Sample Pictures";
    ASSERT_TRUE(CreateDirectoryW(users.c_str(), nullptr));
    COneWordLanguage language(L"Sample Pictures", L"Beispielbilder", L"FolderList");
    language.german = true;
    CTestFolderList list(&settings, &executive, Folder(L"Sample Pictures"));
    // The language is set before Create, since the rows and their texts are made there.
    list.SetLanguage(&language);
    ASSERT_TRUE(list.Create(RECT{0, 0, 240, 300}, &host, L""));
    ASSERT_EQ(1, list.GetCount());
    EXPECT_EQ(L"Beispielbilder", list.GetText(0)) << "German from the start";
    // The answer is the index of the new row: the sample holds row 0, so this folder gets row 1.
    ASSERT_EQ(1, list.AddFolder(users));

    // The list starts in German, so each of the three steps is a real change, and the sequence
    // goes both ways.
    struct SStep {
        bool german;
        const wchar_t* sampleRow;
    } steps[] = {{false, L"Sample Pictures"}, {true, L"Beispielbilder"}, {false, L"Sample Pictures"}};
    for (const SStep& step : steps) {
        language.german = step.german;
        list.OnNotify(nullptr, WM_RESKIN_NOTICE);
        testwin::PumpPending();
        ASSERT_EQ(2, list.GetCount());
        EXPECT_EQ(step.sampleRow, list.GetText(0)) << "after the switch";
        EXPECT_EQ(Folder(L"Sample Pictures"), list.GetRowPath(0)) << "the row keeps its folder";
        EXPECT_EQ(0, list.GetCurSel()) << "and its selection";
        EXPECT_EQ(L"Sample Pictures", list.GetText(1)) << "the user's own folder keeps its name";
        EXPECT_EQ(users, list.GetRowPath(1));
    }
    list.DestroyWindow();
}

TEST_F(FolderHistory, MissingFoldersAreSkippedAndADuplicateEndsTheLoad)
{
    // In the first case the missing folder is passed over and Camera still follows. In the second,
    // CAMERA equals the Camera already listed when case is ignored, so loading stops there and
    // Sample Pictures behind it never becomes a row.
    struct SCase {
        std::vector<std::wstring> listed;
        std::vector<std::wstring> rows;
    } cases[] = {
        {{Folder(L"Photos 2012"), Folder(L"gone"), Folder(L"Camera")}, {Folder(L"Photos 2012"), Folder(L"Camera")}},
        {{Folder(L"Camera"), Folder(L"Photos 2012"), folders.Path() + L"CAMERA", Folder(L"Sample Pictures")},
         {Folder(L"Camera"), Folder(L"Photos 2012")}},
    };
    for (const auto& c : cases) {
        WriteIni(c.listed);
        auto list = MakeList();
        EXPECT_EQ(RowPaths(*list), c.rows);
        list->DestroyWindow();
    }
}

// Counts the messages the thread's windows are sent or given while it lives, and the paints
// among them.
class CMessageCount {
public:
    CMessageCount()
    {
        // Set before the hooks go in, because the static callbacks find the counter through this
        // pointer. It holds one object, so two counters must not live at the same time.
        s_current = this;
        m_sent = SetWindowsHookExW(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId());
        m_taken = SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId());
    }
    ~CMessageCount()
    {
        // The hooks are removed before the pointer is cleared, and both callbacks test the pointer
        // as well.
        UnhookWindowsHookEx(m_sent);
        UnhookWindowsHookEx(m_taken);
        s_current = nullptr;
    }
    // A copy would remove the same hooks a second time, so copying is ruled out.
    CMessageCount(const CMessageCount&) = delete;
    CMessageCount& operator=(const CMessageCount&) = delete;

    long long messages = 0;
    long long paints = 0;

private:
    void Count(UINT message)
    {
        ++messages;
        // The comparison adds 1 or 0. Frame and background drawing count as paints too, so partial
        // redraws are noticed.
        paints += message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND;
    }
    // Sees messages sent straight to a window procedure, which never pass through the message
    // queue. A negative code must be handed on without being looked at.
    static LRESULT CALLBACK Sent(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code >= 0 && s_current)
            s_current->Count(reinterpret_cast<const CWPSTRUCT*>(lParam)->message);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Taken(int code, WPARAM wParam, LPARAM lParam)
    {
        // This hook also fires when a message is merely peeked at and left in the queue. Counting
        // removals alone keeps such a message from being counted twice.
        if (code >= 0 && s_current && wParam == PM_REMOVE)
            s_current->Count(reinterpret_cast<const MSG*>(lParam)->message);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline CMessageCount* s_current = nullptr;
    HHOOK m_sent = nullptr;
    HHOOK m_taken = nullptr;
};

TEST_F(FolderHistory, LoadingAndShowingManyRowsGrowsLinearlyWithTheRows)
{
    std::vector<std::wstring> paths;
    constexpr size_t kMany = 256; // the list's bound
    // Beyond the bound the list would cut the rows off, and the comparison of the two loads would
    // no longer be eight to one.
    static_assert(kMany <= kMaxFolderHistoryRows);
    for (size_t i = 0; i < kMany; ++i) {
        paths.push_back(Folder((L"many " + std::to_wstring(i)).c_str()));
        ASSERT_TRUE(CreateDirectoryW(paths.back().c_str(), nullptr)) << i;
    }
    struct SLoad {
        long long messages;
        long long paints;
    };
    const auto load = [&](size_t rows) {
        WriteIni(std::vector<std::wstring>(paths.begin(), paths.begin() + rows));
        // Starts before the list is made, so that creating, loading and the first paint are all
        // counted.
        CMessageCount count;
        auto list = MakeList(); // shown, and pumped until its paint is done
        EXPECT_EQ(list->GetCount(), static_cast<int>(rows));
        // The counts are copied before the screenshot and the destruction, whose messages do not
        // belong to the load.
        const SLoad work{count.messages, count.paints};
        // The rows added while the list drew nothing show once it draws again.
        EXPECT_TRUE(testsupport::SaveScreenPng(
            list->GetWindowRect(), testsupport::ShotPath(L"folder-history-" + std::to_wstring(rows) + L".png")));
        list->DestroyWindow();
        return work;
    };
    // 32 rows against 256.
    const SLoad few = load(kMany / 8);
    const SLoad many = load(kMany);
    // Eight times the rows, at most about eight times the messages, and the list drawn once,
    // not once a row.
    EXPECT_LE(many.messages, 10 * few.messages + 200) << few.messages << " then " << many.messages;
    // An absolute limit beside the relative one: 4 * 256 + 400 = 1424 messages, so a costly small
    // load cannot excuse a costly large one.
    EXPECT_LE(many.messages, static_cast<long long>(4 * kMany + 400)) << "a few messages a row";
    EXPECT_LE(many.paints, few.paints + 10) << few.paints << " then " << many.paints;
}

TEST_F(FolderHistory, AVanishedLastFolderGivesWayToTheFirstExistingOne)
{
    // Neither this folder nor the first one in the file exists. Camera, second in the file,
    // therefore becomes row 0 and is stored as the last folder.
    settings.values[L"LastFolder"] = Folder(L"deleted meanwhile");
    WriteIni({Folder(L"gone"), Folder(L"Camera"), Folder(L"Photos 2012")});
    auto list = MakeList();
    EXPECT_EQ(list->GetCurrentFolder(), Folder(L"Camera"));
    EXPECT_EQ(settings.values[L"LastFolder"], Folder(L"Camera"));
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(FolderHistory, NonAnsiFolderNamesAreWrittenAndReadBack)
{
    const std::vector<std::wstring> names{Folder(L"\x0424\x043e\x0442\x043e 2012"), Folder(L"\x5199\x771f"),
                                          Folder(L"Camera")};
    {
        auto list = MakeList(); // no file yet: the sample folder
        for (const auto& name : names)
            EXPECT_GE(list->AddFolder(name), 0);
        // The list goes out of scope after this, so the one made below knows the names from the
        // file alone.
        list->SaveFolders(Ini());
    }
    const std::string bytes = testsupport::ReadBytes(Ini());
    // Fewer than two bytes would make the index reads below invalid, so the test stops here in
    // that case.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    auto again = MakeList();
    // The first list had no file and began with the sample folder, so that row was saved ahead of
    // the three added ones and their texts start at row 1.
    std::vector<std::wstring> expected{Folder(L"Sample Pictures")};
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(RowPaths(*again), expected);
    EXPECT_EQ(again->GetText(1), L"\x0424\x043e\x0442\x043e 2012");
    EXPECT_EQ(again->GetText(2), L"\x5199\x771f");
}

TEST_F(FolderHistory, KeyboardAndMouseSelectTheRowTheyMeanAndRaiseShowThumbnail)
{
    WriteIni({Folder(L"Camera"), Folder(L"Photos 2012"), Folder(L"\x5199\x771f")});
    settings.values[L"LastFolder"] = Folder(L"Camera");
    auto list = MakeList();
    ASSERT_EQ(list->GetCurSel(), 0);
    RECT row2{};
    list->SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row2));
    POINT overRow2{row2.left + 40, (row2.top + row2.bottom) / 2};
    ClientToScreen(list->m_hWnd, &overRow2);
    // If the list took its selection from the pointer, Down would end on row 2 instead of row 1.
    SetCursorPos(overRow2.x, overRow2.y); // the mouse rests on row 2 while the keyboard moves
    SetForegroundWindow(host.m_hWnd);
    ::SetFocus(list->m_hWnd);
    SendKey(VK_DOWN);
    ASSERT_TRUE(testwin::PumpUntil([&] { return !executive.executed.empty(); }));
    EXPECT_EQ(list->GetCurSel(), 1);
    // Each recorded command is a pair of its name and its parameter, here the folder's path.
    EXPECT_EQ(executive.executed.back(), std::make_pair(std::wstring(L"ShowThumbnail"), Folder(L"Photos 2012")));
    EXPECT_EQ(settings.values[L"LastFolder"], Folder(L"Photos 2012"));

    ClickAt(overRow2);
    ASSERT_TRUE(testwin::PumpUntil([&] { return executive.executed.size() == 2; }));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(executive.executed.back().second, Folder(L"\x5199\x771f"));
    testwin::PumpFor(100);
    // The current row again: nothing is raised.
    ClickAt(overRow2);
    // Something that must not happen cannot be waited for, so messages are pumped for a fixed time
    // and the count is then compared.
    testwin::PumpFor(200);
    EXPECT_EQ(executive.executed.size(), 2u);

    // The selected row shows the selection colours, the others the background.
    list->UpdateWindow();
    // Near the right edge and just below the top of the row, clear of the folder's name, so that
    // plain row colour is read.
    EXPECT_EQ(testwin::WindowPixel(list->m_hWnd, row2.right - 4, row2.top + 3), RGB(0, 120, 215));
    RECT row0{};
    list->SendMessage(LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
    EXPECT_EQ(testwin::WindowPixel(list->m_hWnd, row0.right - 4, row0.top + 3), RGB(240, 240, 240));
}

TEST_F(FolderHistory, DeleteIsKeptAcrossARestartAndClearBringsBackTheSample)
{
    WriteIni({Folder(L"Camera"), Folder(L"Photos 2012"), Folder(L"\x5199\x771f")});
    {
        auto list = MakeList();
        RECT row{};
        list->SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
        // The answer is set first because SendMessage returns after the whole menu action has run.
        list->menuAnswer = CListBoxST::kDeleteCommand;
        list->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(row.left + 5, row.top + 5));
        EXPECT_TRUE(list->menuOnRow);
        EXPECT_EQ(RowPaths(*list), (std::vector<std::wstring>{Folder(L"Camera"), Folder(L"\x5199\x771f")}));
        // After the deletion "0" takes the place of a folder path, both in the setting and as the
        // parameter of the command raised.
        EXPECT_EQ(settings.values[L"LastFolder"], L"0");
        ASSERT_FALSE(executive.executed.empty());
        EXPECT_EQ(executive.executed.back().second, L"0");
    }
    {
        auto list = MakeList();
        // The list in the previous block has gone, so finding two rows here means the deletion had
        // reached the history file.
        EXPECT_EQ(RowPaths(*list), (std::vector<std::wstring>{Folder(L"Camera"), Folder(L"\x5199\x771f")}));
        list->menuAnswer = CListBoxST::kClearCommand;
        // The list is 300 high and holds two rows, so y = 280 hits the empty part and the menu
        // opens without a row.
        list->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(5, 280)); // below the rows
        EXPECT_FALSE(list->menuOnRow);
        EXPECT_EQ(list->GetCount(), 0);
    }
    auto list = MakeList();
    // A cleared history loads like a missing one: the sample folder is the single row.
    EXPECT_EQ(RowPaths(*list), (std::vector<std::wstring>{Folder(L"Sample Pictures")}));
}

} // namespace
