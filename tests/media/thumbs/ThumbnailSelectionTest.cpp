// Selection in the media pane's viewer by real clicks and keys, as Windows lists select: a click
// selects one entry, Shift+click the entries from the anchor to it in list order, Ctrl+click
// takes one in or out, Ctrl+A selects all and leaves the view where it is.
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "classlib/UITask.h"
#include "common/GdiplusSession.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/KeyChords.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

using namespace thumbtest;

namespace {

nsWin::CGdiplusSession selectionGdiplus;

enum class EKeys { None, Shift, Ctrl, CtrlShift };

struct SClick {
    int entry;
    EKeys keys;
};

void HoldKeys(EKeys keys, bool down)
{
    testsupport::HoldModifierKeys(keys == EKeys::Ctrl || keys == EKeys::CtrlShift,
                                  keys == EKeys::Shift || keys == EKeys::CtrlShift, down);
}

class ThumbnailSelection : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<CViewerHost>(viewer, 640, 420);
        viewer.SetListener(&listener);
        std::vector<std::wstring> paths;
        for (int i = 0; i < 40; ++i)
            paths.push_back(L"C:\\p\\pic" + std::to_wstring(100 + i) + L".jpg");
        viewer.SetList(MakeList(paths, log, true));
        ASSERT_TRUE(WaitUntilVisibleMade(viewer));
        SetForegroundWindow(host->Window().m_hWnd);
        ::SetFocus(viewer.m_hWnd);
    }
    void TearDown() override { HoldKeys(EKeys::CtrlShift, false); }

    // A real click at the middle of the entry's picture, with the keys held.
    void Click(const SClick& click)
    {
        RECT picture{};
        ASSERT_TRUE(viewer.GetImagePictureRect(click.entry, &picture)) << click.entry;
        POINT point{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
        ClientToScreen(viewer.m_hWnd, &point);
        testwin::SendMouse(0, point);
        testwin::PumpFor(60);
        HoldKeys(click.keys, true);
        testwin::PumpFor(40);
        testwin::SendMouseAt(point, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
        testwin::PumpFor(80);
        HoldKeys(click.keys, false);
        // Far from the last click: the next one is never taken for a double click.
        testwin::SendMouse(0, POINT{5, 5});
        testwin::PumpFor(GetDoubleClickTime() / 2 + 60);
    }
    std::set<int> Selected()
    {
        std::set<int> rows;
        for (int row = viewer.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = viewer.GetNextItem(row, LVNI_SELECTED))
            rows.insert(row);
        return rows;
    }
    std::vector<std::wstring> SelectedFiles()
    {
        CMediaFileList files;
        viewer.GetSelectedFiles(&files);
        std::vector<std::wstring> names;
        for (int i = 0; i < files.GetCount(); ++i)
            names.emplace_back(files.GetAt(i)->GetFileName());
        return names;
    }

    std::shared_ptr<SDecodeLog> log = std::make_shared<SDecodeLog>();
    CCountingListener listener;
    CMediaFileThumbnailViewer viewer;
    std::unique_ptr<CViewerHost> host;
};

std::set<int> Range(int first, int last)
{
    std::set<int> rows;
    for (int i = first; i <= last; ++i)
        rows.insert(i);
    return rows;
}

TEST_F(ThumbnailSelection, ClicksWithShiftAndCtrlSelectAsWindowsListsDo)
{
    struct SCase {
        const char* what;
        std::vector<SClick> clicks;
        std::set<int> selected;
    } cases[] = {
        {"a click selects one", {{5, EKeys::None}, {2, EKeys::None}}, {2}},
        {"Shift: the range down the rows", {{2, EKeys::None}, {6, EKeys::Shift}}, Range(2, 6)},
        {"Shift: the range up the rows", {{9, EKeys::None}, {1, EKeys::Shift}}, Range(1, 9)},
        {"Shift again: from the same anchor", {{3, EKeys::None}, {9, EKeys::Shift}, {5, EKeys::Shift}}, Range(3, 5)},
        {"Ctrl takes one in and out", {{1, EKeys::None}, {3, EKeys::Ctrl}, {5, EKeys::Ctrl}, {3, EKeys::Ctrl}}, {1, 5}},
        {"Ctrl takes one out of a range", {{1, EKeys::None}, {6, EKeys::Shift}, {4, EKeys::Ctrl}}, {1, 2, 3, 5, 6}},
        {"Ctrl moves the anchor", {{2, EKeys::None}, {7, EKeys::Ctrl}, {9, EKeys::Shift}}, Range(7, 9)},
        {"Ctrl+Shift adds a range", {{0, EKeys::None}, {4, EKeys::Ctrl}, {6, EKeys::CtrlShift}}, {0, 4, 5, 6}},
    };
    for (const SCase& c : cases) {
        viewer.SelectNone();
        testwin::PumpFor(50);
        for (const SClick& click : c.clicks)
            Click(click);
        EXPECT_EQ(Selected(), c.selected) << c.what;
        // What a drag would carry: the marked entries, in list order.
        std::vector<std::wstring> expected;
        for (int row : c.selected)
            expected.push_back(L"C:\\p\\pic" + std::to_wstring(100 + row) + L".jpg");
        EXPECT_EQ(SelectedFiles(), expected) << c.what;
    }
}

TEST_F(ThumbnailSelection, CtrlASelectsAllAndTheViewStaysWhereItIs)
{
    struct SCase {
        const char* what;
        int focused; // the entry clicked first, -1 for none
    } cases[] = {{"nothing clicked", -1}, {"an entry of the first row clicked", 1}};
    for (const SCase& c : cases) {
        viewer.SelectNone();
        viewer.EnsureVisible(0, FALSE);
        testwin::PumpFor(100);
        if (c.focused >= 0)
            Click({c.focused, EKeys::None});
        const int before = GetScrollPos(viewer.m_hWnd, SB_VERT);
        RECT first{};
        ASSERT_TRUE(viewer.GetItemRect(0, &first, LVIR_BOUNDS));
        ::SetFocus(viewer.m_hWnd);
        testsupport::SendControlChord('A');
        ASSERT_TRUE(testwin::PumpUntil([&] { return viewer.GetSelectedCount() == 40; })) << c.what;
        testwin::PumpFor(300);
        RECT after{};
        ASSERT_TRUE(viewer.GetItemRect(0, &after, LVIR_BOUNDS));
        EXPECT_EQ(after.top, first.top) << c.what;
        EXPECT_EQ(GetScrollPos(viewer.m_hWnd, SB_VERT), before) << c.what;
        EXPECT_EQ(SelectedFiles().size(), 40u) << c.what;
    }
}

// Ctrl+A holds the thread only for the selection and its notice: the preview comes at a later
// message, and is dropped when the selection changed before it came; the pane paints at its own
// paint message.
TEST_F(ThumbnailSelection, CtrlALeavesThePreviewAndThePaintToLaterMessages)
{
    struct SCase {
        const char* what;
        bool noneAfter; // the user takes the selection away before the queue runs
        std::vector<std::wstring> previews;
    } cases[] = {{"the first row previewed", false, {L"C:\\p\\pic100.jpg"}},
                 {"no preview of a gone selection", true, {}}};
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    viewer.SetTaskQueue(&queue);
    for (const SCase& c : cases) {
        viewer.SelectNone();
        ASSERT_TRUE(testwin::PumpUntil([&] { return !GetUpdateRect(viewer.m_hWnd, nullptr, FALSE); })) << c.what;
        {
            std::lock_guard<std::mutex> hold(listener.lock);
            listener.previews.clear();
            listener.selectionCounts.clear();
        }
        viewer.SelectAll();
        {
            std::lock_guard<std::mutex> hold(listener.lock);
            EXPECT_TRUE(listener.previews.empty()) << c.what;
            EXPECT_EQ(listener.selectionCounts, std::vector<int>{40}) << c.what;
        }
        EXPECT_TRUE(GetUpdateRect(viewer.m_hWnd, nullptr, FALSE)) << c.what << ": painted at once";
        EXPECT_EQ(viewer.GetSelectedCount(), 40u) << c.what;
        if (c.noneAfter)
            viewer.SelectNone();
        // Both are done once the thread has taken its messages.
        EXPECT_TRUE(testwin::PumpUntil([&] { return !GetUpdateRect(viewer.m_hWnd, nullptr, FALSE); })) << c.what;
        testwin::PumpFor(100);
        std::lock_guard<std::mutex> hold(listener.lock);
        EXPECT_EQ(listener.previews, c.previews) << c.what;
    }
    viewer.SetTaskQueue(nullptr);
    queue.Stop();
}

} // namespace
