// The viewer's entries on real windows: layout of made and unmade entries, deleting by position,
// selection reports, and the pieces its threads are made of.
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "common/GdiplusSession.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/KeyChords.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>

using namespace thumbtest;

namespace {

// Checks the viewer from its parts up: a message thread and a snapshot queue run on their own,
// then a fixture drives a whole viewer inside a host window. In the fixture, Show hands over a
// list and pumps messages until the visible entries are made, and only then do its tests read
// rectangles, pixels, counts or list pointers. One test skips that wait on purpose, to look at an
// entry whose decode is still running. The GDI+ session sits at file scope so that it spans the
// tests.
nsWin::CGdiplusSession gdiplus;

// A Win32 thread has no message queue until it first calls a message function, and a post made
// before that fails. The test posts with no pause after Start, so the queue must exist by the time
// Start returns.
TEST(MessageThread, AMessagePostedRightAfterTheStartIsNotLost)
{
    // The outcome depends on thread timing, so one round could pass by luck.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> seen{0};
        CMessageThread thread;
        ASSERT_TRUE(thread.Start([&] {
            MSG msg;
            // GetMessageW returns 0 for WM_QUIT and -1 for an error; comparing with 0 ends the
            // loop on both.
            while (GetMessageW(&msg, nullptr, 0, 0) > 0)
                if (msg.message == WM_APP)
                    ++seen;
        }));
        EXPECT_TRUE(thread.Post(WM_APP));
        thread.Stop();
        // Reading the count here relies on Stop letting the posted message be handled and the
        // thread finish first.
        EXPECT_EQ(seen.load(), 1) << round;
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST(ThumbSnapshotQueue, APendingPathIsKeptOnceAndMovesToTheFront)
{
    CThumbSnapshotQueue queue;
    queue.Enqueue(L"C:\\v\\a.mp4");
    queue.Enqueue(L"C:\\v\\b.mp4");
    queue.Enqueue(L"C:\\v\\c.mp4");
    // The same path in another case counts as the pending one, so the count stays at 3.
    queue.Enqueue(L"C:\\V\\C.MP4");
    EXPECT_EQ(queue.GetPendingCount(), 3);
    EXPECT_TRUE(queue.IsQueued(L"c:\\v\\b.mp4"));
    EXPECT_FALSE(queue.IsQueued(L"C:\\v\\d.mp4"));
    queue.AddFailed(L"C:\\v\\x.mp4");
    queue.AddFailed(L"C:\\v\\x.mp4");
    EXPECT_TRUE(queue.IsFailed(L"C:\\v\\x.mp4"));
    EXPECT_FALSE(queue.IsFailed(L"C:\\V\\X.MP4")); // exact comparison
    // Without an engine and a cache nothing runs.
    EXPECT_FALSE(queue.EnsureRunning(nullptr, nullptr));
    // Stop also drops what was still pending, even though nothing ever ran.
    queue.Stop();
    EXPECT_EQ(queue.GetPendingCount(), 0);
}

TEST(ThumbSnapshotQueue, GrabsTheFrontFirstAndNeverRetriesAFailure)
{
    testsupport::ScratchFolder folder(L"snapqueue");
    CCountingCache cache(nullptr); // stores fail: the grab counts as failed
    CCountingListener listener;
    // The grab runs while the test thread pumps messages, so the order list needs a lock.
    std::mutex lock;
    std::vector<std::wstring> order;
    listener.grab = [&](const wchar_t* source, const wchar_t*) {
        std::lock_guard<std::mutex> hold(lock);
        order.emplace_back(source);
        return E_FAIL;
    };
    // Declared after the listener, cache, lock and order list, so it is destroyed before the
    // things its grabs use.
    CThumbSnapshotQueue queue;
    // The queue is filled before it starts, so no grab can slip in between and the order is fixed.
    // Each new path goes to the front: a, then b a, then c b a; the second c changes nothing,
    // which gives c, b, a.
    queue.Enqueue(L"a.mp4");
    queue.Enqueue(L"b.mp4");
    queue.Enqueue(L"c.mp4");
    queue.Enqueue(L"c.mp4"); // c is served next
    ASSERT_TRUE(queue.EnsureRunning(&listener, &cache));
    ASSERT_TRUE(testwin::PumpUntil([&] { return listener.grabs >= 3; }));
    queue.Enqueue(L"a.mp4"); // failed before: dropped
    // Leaves time for a wrongly accepted retry to show up as a fourth grab.
    PumpFor(300);
    // Must come before the order list is read below without its lock.
    queue.Stop();
    EXPECT_EQ(listener.grabs.load(), 3);
    EXPECT_EQ(order, (std::vector<std::wstring>{L"c.mp4", L"b.mp4", L"a.mp4"}));
    EXPECT_TRUE(queue.IsFailed(L"a.mp4"));
}

class ThumbnailEntries : public testing::Test {
protected:
    void SetUp() override { host = std::make_unique<CViewerHost>(viewer, 640, 420); }
    // A failed wait is recorded as a failure but leaves only this helper; the calling test goes
    // on.
    void Show(const std::vector<std::wstring>& paths)
    {
        viewer.SetList(MakeList(paths, log, true));
        ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < viewer.GetList()->GetCount(); ++i)
            names.emplace_back(viewer.GetList()->GetAt(i)->GetFileName());
        return names;
    }
    // Members are destroyed in reverse order: the host goes before the viewer it refers to, and
    // the viewer before the listener and the log.
    std::shared_ptr<SDecodeLog> log = std::make_shared<SDecodeLog>();
    CCountingListener listener;
    CMediaFileThumbnailViewer viewer;
    std::unique_ptr<CViewerHost> host;
};

TEST_F(ThumbnailEntries, PicturesAreFittedIntoTheBoxNeverEnlargedWithTheBias)
{
    Show({L"C:\\p\\a.jpg", L"C:\\p\\broken.jpg"});
    RECT item{};
    ASSERT_TRUE(viewer.GetItemRect(0, &item, LVIR_BOUNDS));
    struct SCase {
        int box[3];
        int index;
        LONG width;
        LONG height;
    } cases[] = {
        {{184, 115, 3}, 0, 121, 91},  // the made picture (121 x 91) is never enlarged
        {{100, 62, 3}, 0, 82, 62},    // a smaller box: the height decides
        {{184, 115, 3}, 1, 153, 115}, // the placeholder is 4:3
    };
    // The third box number is 3 in each case, so only the box and the entry vary. The item
    // rectangle is read again each time because a new box can change the layout.
    for (const auto& c : cases) {
        viewer.SetThumbSize(c.box);
        ASSERT_TRUE(WaitUntilVisibleMade(viewer));
        RECT picture{};
        ASSERT_TRUE(viewer.GetImagePictureRect(c.index, &picture));
        ASSERT_TRUE(viewer.GetItemRect(c.index, &item, LVIR_BOUNDS));
        EXPECT_EQ(picture.right - picture.left, c.width) << c.box[0];
        EXPECT_EQ(picture.bottom - picture.top, c.height) << c.box[0];
        // The bias of 3 pixels is taken off before halving, so the picture sits slightly left of
        // and above the centre. In an item 200 wide, a picture 121 wide would have 38 pixels on
        // its left and 41 on its right.
        EXPECT_EQ(picture.left - item.left, (item.right - item.left - c.width - 3) / 2);
        EXPECT_EQ(picture.top - item.top, (item.bottom - item.top - c.height - 3) / 2);
    }
}

TEST_F(ThumbnailEntries, AnEntryNotMadeYetIsLaidOutAsThePlaceholder)
{
    // Set before the list is handed over, so the decode is still running when the rectangle is
    // asked for.
    log->delayMs = 400;
    viewer.SetList(MakeList({L"C:\\p\\slow.jpg"}, log, true));
    RECT picture{};
    ASSERT_TRUE(viewer.GetImagePictureRect(0, &picture));
    EXPECT_EQ(picture.right - picture.left, 121); // 320 x 240 fitted into 136 x 91
    EXPECT_EQ(picture.bottom - picture.top, 91);
    RECT media{};
    EXPECT_TRUE(viewer.GetMediaPictureRect(0, &media));
    EXPECT_GT(media.right - media.left, 0);
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
}

TEST_F(ThumbnailEntries, DeletingByPositionRemovesExactlyThoseEvenWithEqualPaths)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < 10; ++i)
        paths.push_back(L"C:\\p\\" + std::to_wstring(i) + L".jpg");
    paths[7] = paths[2]; // the same file shown twice
    Show(paths);
    // Rows 2 and 7 have equal paths, so only the object pointers can tell which rows went.
    const std::vector<IMediaFile*> before = [&] {
        std::vector<IMediaFile*> files;
        for (int i = 0; i < 10; ++i)
            files.push_back(viewer.GetList()->GetAt(i));
        return files;
    }();
    // Positions come unsorted and with a repeat: 7 counts once, so ten rows become eight.
    viewer.DeleteItems({7, 2, 7});
    ASSERT_EQ(viewer.GetEntryCount(), 8);
    EXPECT_EQ(viewer.GetItemCount(), 8);
    std::vector<IMediaFile*> expected = before;
    // The higher position goes first, since erasing 2 would shift 7 to 6. Afterwards only files
    // still in the list are dereferenced.
    expected.erase(expected.begin() + 7);
    expected.erase(expected.begin() + 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(viewer.GetList()->GetAt(i), expected[i]) << i;
        EXPECT_EQ(viewer.GetItemPath(i), std::wstring(expected[i]->GetFileName())) << i;
    }
    EXPECT_EQ(viewer.GetLoadedCount(), viewer.CountLiveBitmaps());
}

TEST_F(ThumbnailEntries, CtrlASelectsEverythingAndReportsTheFirstEntry)
{
    viewer.SetListener(&listener);
    Show({L"C:\\p\\one.jpg", L"C:\\p\\two.jpg", L"C:\\p\\three.jpg"});
    // Key input goes to the focused window of the foreground thread, so both are set before the
    // chord.
    SetForegroundWindow(host->Window().m_hWnd);
    ::SetFocus(viewer.m_hWnd);
    testsupport::SendControlChord('A');
    ASSERT_TRUE(testwin::PumpUntil([&] { return viewer.GetSelectedCount() == 3; }));
    std::lock_guard<std::mutex> hold(listener.lock);
    ASSERT_FALSE(listener.previews.empty());
    EXPECT_EQ(listener.previews.front(), L"C:\\p\\one.jpg");
    ASSERT_FALSE(listener.selectionCounts.empty());
    // Only the last count is checked, so notices with smaller counts on the way are allowed.
    EXPECT_EQ(listener.selectionCounts.back(), 3);
    CMediaFileList selected;
    EXPECT_TRUE(viewer.GetSelectedFiles(&selected));
    EXPECT_EQ(selected.GetCount(), 3);
}

TEST_F(ThumbnailEntries, SelectedPicturesAreFramedInTheSelectionColour)
{
    viewer.SetSelectionColor(RGB(0, 158, 255));
    Show({L"C:\\p\\one.jpg", L"C:\\p\\two.jpg", L"C:\\p\\clip.mp4"});
    viewer.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    testwin::PumpFor(200);
    // Invalidate with UpdateWindow paints before returning, so the pixels read next show the
    // selection.
    viewer.Invalidate();
    viewer.UpdateWindow();
    RECT picture{};
    ASSERT_TRUE(viewer.GetImagePictureRect(1, &picture));
    // One pixel left of the picture lies on the frame. The picture's middle must keep its grey,
    // and the same spot beside unselected entry 0 must stay white.
    EXPECT_EQ(testwin::WindowPixel(viewer.m_hWnd, picture.left - 1, (picture.top + picture.bottom) / 2),
              RGB(0, 158, 255));
    EXPECT_EQ(
        testwin::WindowPixel(viewer.m_hWnd, (picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2),
        RGB(0x60, 0x60, 0x60));
    ASSERT_TRUE(viewer.GetImagePictureRect(0, &picture));
    EXPECT_EQ(testwin::WindowPixel(viewer.m_hWnd, picture.left - 1, (picture.top + picture.bottom) / 2),
              RGB(255, 255, 255));
    SaveShot(host->Window().m_hWnd, L"viewer-selection.png");
}

TEST_F(ThumbnailEntries, APressBesideThePictureDoesNotSelectTheEntry)
{
    Show({L"C:\\p\\one.jpg", L"C:\\p\\two.jpg"});
    RECT item{};
    RECT picture{};
    ASSERT_TRUE(viewer.GetItemRect(1, &item, LVIR_BOUNDS));
    ASSERT_TRUE(viewer.GetImagePictureRect(1, &picture));
    // Three pixels above the item's bottom edge: inside the item's bounds but below its picture.
    const POINT below{(item.left + item.right) / 2, item.bottom - 3};
    viewer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    viewer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    testwin::PumpPending();
    EXPECT_EQ(viewer.GetSelectedCount(), 0u);
    const POINT on{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
    viewer.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    viewer.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    testwin::PumpPending();
    EXPECT_EQ(viewer.GetSelectedCount(), 1u);
}

TEST_F(ThumbnailEntries, AnEmptyListEmptiesTheViewerAndKeepsTheListObject)
{
    Show({L"C:\\p\\one.jpg"});
    IMediaFileList* shown = viewer.GetList();
    CMediaFileList empty;
    // The viewer empties the list it already holds instead of adopting this one, which is a local
    // that dies before the fixture's viewer.
    viewer.SetList(&empty);
    EXPECT_EQ(viewer.GetList(), shown);
    EXPECT_EQ(shown->GetCount(), 0);
    EXPECT_EQ(viewer.GetEntryCount(), 0);
    EXPECT_EQ(viewer.GetItemCount(), 0);
}

} // namespace
