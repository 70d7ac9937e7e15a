// The viewer's worker on real windows: which entries it decodes after a scroll, the cache records
// it uses and renews, the bound on live pictures, quiet idling, and a clean end.
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "media/MediaDatabase.h"

#include "common/GdiplusSession.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/media/PictureFiles.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>

using namespace thumbtest;

namespace {

nsWin::CGdiplusSession workerGdiplus;

int IndexOf(const std::wstring& path)
{
    const size_t at = path.rfind(L"pic");
    return at == std::wstring::npos ? -1 : _wtoi(path.c_str() + at + 3);
}

std::set<int> Indexes(const std::vector<std::wstring>& paths)
{
    std::set<int> indexes;
    for (const auto& path : paths)
        indexes.insert(IndexOf(path));
    return indexes;
}

// Scrolls so that the entry is the first shown, as a drag of the scroll box would.
void ScrollToEntry(CMediaFileThumbnailViewer& viewer, int index)
{
    RECT item{};
    viewer.GetItemRect(index, &item, LVIR_BOUNDS);
    viewer.SendMessage(LVM_SCROLL, 0, item.top);
    testwin::PumpPending();
}

// The range the timer wants made is found again only when the view has changed: while nothing
// moves, a tick asks the list for one rectangle (each is a label measured; dozens on every tick held
// the window for up to a tenth of a second, twenty times a second).
TEST(ThumbnailWorker, TheTimerAsksForRectanglesOnlyWhenTheViewChanged)
{
    testsupport::ScratchFolder folder(L"thumbs-timer-range");
    auto log = std::make_shared<SDecodeLog>();
    CCountingViewer viewer;
    CViewerHost host(viewer);
    viewer.SetList(MakeList(PicturePaths(folder.Path(), 300, false), log, true));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    const std::pair<int, int> atTop = viewer.RangeToMake();
    EXPECT_EQ(0, atTop.first);
    {
        const CItemRectCounter asked(viewer.m_hWnd);
        ASSERT_TRUE(asked.IsCounting());
        EXPECT_EQ(atTop, viewer.RangeToMake());
        EXPECT_LE(asked.Count(), 1) << "nothing moved: only the first entry's place asked for";
    }

    ScrollToEntry(viewer, 150);
    const std::pair<int, int> scrolled = viewer.RangeToMake();
    EXPECT_EQ(viewer.EstimateFirstVisible(), scrolled.first) << "after a scroll the range is found again";
    EXPECT_GE(scrolled.first, 140);
}

TEST(ThumbnailWorker, AfterAScrollTheFirstDecodesFallInTheRequestedRange)
{
    testsupport::ScratchFolder folder(L"thumbs-range");
    auto log = std::make_shared<SDecodeLog>();
    CCountingViewer viewer;
    viewer.SetDecodeLanes(1);
    CViewerHost host(viewer);
    viewer.SetList(MakeList(PicturePaths(folder.Path(), 1000, false), log, true));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    const std::set<int> firstScreen = Indexes(log->Order());
    ASSERT_FALSE(firstScreen.empty()) << log->decodes.load() << " " << VisibleRange(viewer).first << " "
                                      << VisibleRange(viewer).second;
    // Request (0, 20), then the range grows by 18 after it: nothing beyond entry 38.
    EXPECT_LE(*firstScreen.rbegin(), 38);

    log->Clear();
    ScrollToEntry(viewer, 600);
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    const auto [shownFirst, last] = VisibleRange(viewer);
    ASSERT_GE(shownFirst, 590);
    // The timer's own estimate counts a row whose bottom edge touches the top as shown.
    const int first = viewer.EstimateFirstVisible();
    ASSERT_LE(first, shownFirst);
    const std::vector<std::wstring> order = log->Order();
    ASSERT_FALSE(order.empty());
    // The first decodes are those of the visible range (10 before it, 18 after what was asked).
    for (size_t k = 0; k < std::min<size_t>(order.size(), 6); ++k) {
        EXPECT_GE(IndexOf(order[k]), first - 10) << k;
        EXPECT_LE(IndexOf(order[k]), first + 6 + 18) << k;
    }
    // Entries far from both places never were decoded.
    for (int index : Indexes(order)) {
        EXPECT_GE(index, first - 30);
        EXPECT_LE(index, last + 30);
    }
    EXPECT_LT(log->decodes.load(), 80);
}

class ThumbnailCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(database.GetVault(), nullptr);
        ASSERT_EQ(database.GetVault()->OpenDatabase(store.File(L"database.mdb").c_str()), S_OK);
        cache = std::make_unique<CCountingCache>(database.GetVault()->GetThumbnailCache());
        pictures = PicturePaths(pictureFolder.Path(), 12, true);
    }
    // Shows the pictures until all are made; the decodes it took.
    int Browse()
    {
        auto log = std::make_shared<SDecodeLog>();
        CMediaFileThumbnailViewer viewer;
        CViewerHost host(viewer);
        viewer.SetThumbnailCache(cache.get());
        viewer.SetList(MakeList(pictures, log, false));
        EXPECT_TRUE(WaitUntilVisibleMade(viewer));
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(viewer.EntryHasBitmap(i)) << i;
        return log->decodes;
    }
    testsupport::ScratchFolder store{L"thumbs-cache"};
    testsupport::ScratchFolder pictureFolder{L"thumbs-cache-pictures"};
    CMFDatabase database;
    std::unique_ptr<CCountingCache> cache;
    std::vector<std::wstring> pictures;
};

TEST_F(ThumbnailCacheTest, StoredRecordsSpareDecodesAndADamagedRecordIsRenewedOnce)
{
    EXPECT_EQ(Browse(), 12);
    EXPECT_EQ(cache->stores.load(), 12);
    EXPECT_EQ(Browse(), 0); // every record found

    // Damage one record on disk: a header that promises more pixels than it has.
    WIN32_FIND_DATAW found{};
    const std::wstring records = store.File(L"database.mdb.thumbs\\");
    HANDLE find = FindFirstFileW((records + L"*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::wstring victim;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            victim = records + found.cFileName;
    } while (victim.empty() && FindNextFileW(find, &found));
    FindClose(find);
    ASSERT_FALSE(victim.empty());
    std::string bytes = testsupport::ReadBytes(victim);
    ASSERT_GT(bytes.size(), 200u);
    // Magic, key length, key, two numbers and the length come before the packed bitmap.
    uint32_t keyLength = 0;
    std::memcpy(&keyLength, bytes.data() + 4, 4);
    const size_t headerAt = 8 + keyLength * sizeof(wchar_t) + 12;
    std::string damaged = bytes;
    for (size_t i = headerAt + 4; i < headerAt + 12 && i < damaged.size(); ++i)
        damaged[i] = '\x7f'; // width and height far beyond the length
    ASSERT_TRUE(testsupport::WriteBytes(victim, damaged));

    const int storesBefore = cache->stores;
    EXPECT_EQ(Browse(), 1);
    EXPECT_EQ(cache->stores.load(), storesBefore + 1);
    EXPECT_EQ(Browse(), 0);
}

// A camera photo: red and blue (green top row) with an embedded picture of green and black halves,
// or none, or a broken one.
std::wstring CameraPhoto(testsupport::ScratchFolder& folder, const wchar_t* name, const char* embedded,
                         unsigned short orientation)
{
    const std::wstring plain = folder.File(L"plain.jpg");
    EXPECT_TRUE(mediatest::WritePicture(plain, L"image/jpeg", 800, 600));
    std::string photo = testsupport::ReadBytes(plain);
    if (std::strcmp(embedded, "none") != 0) {
        const std::wstring small = folder.File(L"small.jpg");
        EXPECT_TRUE(mediatest::WriteTwoTonePicture(small, 160, 120, 0xFF00FF00, 0xFF000000));
        std::string thumb = testsupport::ReadBytes(small);
        if (std::strcmp(embedded, "broken") == 0)
            thumb = thumb.substr(0, 2) + std::string(thumb.size() - 2, '\x5A');
        photo = mediatest::SpliceAfterStart(photo, mediatest::ExifThumbnailSegment(true, orientation, thumb));
    }
    const std::wstring path = folder.File(name);
    EXPECT_TRUE(testsupport::WriteBytes(path, photo));
    return path;
}

bool IsDarkPixel(COLORREF color)
{
    return GetRValue(color) < 64 && GetGValue(color) < 64 && GetBValue(color) < 64;
}

// What a user sees of a folder of camera photos: the embedded pictures, upright; the photo itself
// where the embedded one is missing or broken.
TEST(ThumbnailWorker, CameraPhotosShowTheirEmbeddedPicturesUpright)
{
    testsupport::ScratchFolder folder(L"thumbs-camera");
    const std::vector<std::wstring> paths = {
        CameraPhoto(folder, L"pic0000.jpg", "fits", 1), CameraPhoto(folder, L"pic0001.jpg", "fits", 6),
        CameraPhoto(folder, L"pic0002.jpg", "none", 1), CameraPhoto(folder, L"pic0003.jpg", "broken", 1)};
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer);
    viewer.SetList(MakeList(paths, log, false));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_EQ(log->decodes.load(), 4);
    const SIZE turned = viewer.GetEntryPictureSize(1);
    EXPECT_LT(turned.cx, turned.cy) << "the turned photo stands upright";
    EXPECT_GT(viewer.GetEntryPictureSize(0).cx, viewer.GetEntryPictureSize(0).cy);
    viewer.Invalidate();
    viewer.UpdateWindow();
    auto pixel = [&](int index, int x4, int y4) {
        RECT picture{};
        EXPECT_TRUE(viewer.GetImagePictureRect(index, &picture));
        return testwin::WindowPixel(viewer.m_hWnd, picture.left + (picture.right - picture.left) * x4 / 4,
                                    picture.top + (picture.bottom - picture.top) * y4 / 4);
    };
    auto isGreen = [](COLORREF c) { return GetGValue(c) > 160 && GetRValue(c) < 96 && GetBValue(c) < 96; };
    auto isRed = [](COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) < 96 && GetBValue(c) < 96; };
    auto isBlue = [](COLORREF c) { return GetBValue(c) > 160 && GetRValue(c) < 96 && GetGValue(c) < 96; };
    EXPECT_TRUE(isGreen(pixel(0, 1, 2)));
    EXPECT_TRUE(IsDarkPixel(pixel(0, 3, 2)));
    EXPECT_TRUE(isGreen(pixel(1, 2, 1))); // the embedded picture's left half, turned to the top
    EXPECT_TRUE(IsDarkPixel(pixel(1, 2, 3)));
    for (int index : {2, 3}) {
        EXPECT_TRUE(isRed(pixel(index, 1, 2))) << index;
        EXPECT_TRUE(isBlue(pixel(index, 3, 2))) << index;
    }
    SaveShot(host.Window().m_hWnd, L"viewer-camera-photos.png");
}

// A cache whose reads wait at a gate the test opens.
class CGatedCache : public IThumbnailCache {
public:
    CGatedCache()
        : entered(CreateEventW(nullptr, TRUE, FALSE, nullptr)), gate(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~CGatedCache()
    {
        CloseHandle(entered);
        CloseHandle(gate);
    }
    int STDMETHODCALLTYPE Lookup(const wchar_t*, BYTE*, int*, int[2]) override
    {
        SetEvent(entered);
        if (WaitForSingleObject(gate, 10000) != WAIT_OBJECT_0)
            timedOut = true;
        return 0;
    }
    int STDMETHODCALLTYPE Store(const wchar_t*, const BYTE*, int, const int[2]) override { return 1; }
    HANDLE entered;
    HANDLE gate;
    std::atomic<bool> timedOut{false};
};

// A slow disk must not stop the window: records are read without the entries' lock, so drawing
// and the timer's questions go on while a read waits.
TEST(ThumbnailWorker, AWaitingRecordReadLeavesTheWindowFree)
{
    testsupport::ScratchFolder folder(L"thumbs-gated");
    auto log = std::make_shared<SDecodeLog>();
    CGatedCache cache;
    {
        CMediaFileThumbnailViewer viewer;
        viewer.SetDecodeLanes(1);
        CViewerHost host(viewer);
        viewer.SetThumbnailCache(&cache);
        viewer.SetList(MakeList(PicturePaths(folder.Path(), 8, false), log, true));
        ASSERT_TRUE(testwin::PumpUntil([&] { return WaitForSingleObject(cache.entered, 0) == WAIT_OBJECT_0; }))
            << "the worker never read the cache";
        // Both take the entries' lock: with the read holding it they would wait for the gate.
        viewer.Invalidate();
        viewer.UpdateWindow();
        EXPECT_FALSE(viewer.AreItemsMade(0, 7));
        EXPECT_FALSE(cache.timedOut.load());
        SetEvent(cache.gate);
        EXPECT_TRUE(WaitUntilVisibleMade(viewer));
        EXPECT_EQ(log->decodes.load(), 8); // every record missing: each picture decoded once
    }
    EXPECT_FALSE(cache.timedOut.load());
}

// The same records, read by a second process.
TEST_F(ThumbnailCacheTest, RecordsSurviveARestartOfTheProcess)
{
    EXPECT_EQ(Browse(), 12);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) + L"\" --gtest_filter=ThumbnailCacheChild.*";
    SetEnvironmentVariableW(L"VOSTREL_THUMB_STORE", store.File(L"database.mdb").c_str());
    SetEnvironmentVariableW(L"VOSTREL_THUMB_PICTURES", pictureFolder.Path().c_str());
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetEnvironmentVariableW(L"VOSTREL_THUMB_STORE", nullptr);
    EXPECT_EQ(code, 0u) << "the second process decoded or failed";
}

TEST(ThumbnailCacheChild, FindsEveryRecordWithoutDecoding)
{
    wchar_t store[MAX_PATH] = {};
    wchar_t pictures[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VOSTREL_THUMB_STORE", store, MAX_PATH) ||
        !GetEnvironmentVariableW(L"VOSTREL_THUMB_PICTURES", pictures, MAX_PATH))
        GTEST_SKIP() << "runs as the second process of RecordsSurviveARestartOfTheProcess";
    CMFDatabase database;
    ASSERT_EQ(database.GetVault()->OpenDatabase(store), S_OK);
    CCountingCache cache(database.GetVault()->GetThumbnailCache());
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer);
    viewer.SetThumbnailCache(&cache);
    viewer.SetList(MakeList(PicturePaths(pictures, 12, false), log, false));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_EQ(log->decodes.load(), 0);
    EXPECT_EQ(cache.stores.load(), 0);
    EXPECT_GE(cache.lookups.load(), 12);
}

TEST(ThumbnailWorker, LivePicturesStayBoundedWhileScrollingThroughAThousand)
{
    testsupport::ScratchFolder folder(L"thumbs-bound");
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer);
    viewer.SetList(MakeList(PicturePaths(folder.Path(), 1000, true), log, false));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    int most = 0;
    for (int index = 0; index < 1000; index += 15) {
        ScrollToEntry(viewer, index);
        ASSERT_TRUE(WaitUntilVisibleMade(viewer)) << index;
        const int live = viewer.CountLiveBitmaps();
        most = std::max(most, live);
        // Eviction starts at 270 and keeps 180 on either side of the entry being made.
        EXPECT_LE(live, 2 * 180 + 1) << index;
        EXPECT_EQ(viewer.GetLoadedCount(), live) << index; // the count follows the pictures exactly
    }
    EXPECT_GE(most, 180);
    EXPECT_GT(log->decodes.load(), 2 * 180 + 1); // far more were made than ever lived at once
}

TEST(ThumbnailWorker, IdleWithABrokenFileAndAnUngrabbableVideoInView)
{
    testsupport::ScratchFolder folder(L"thumbs-idle");
    testsupport::ScratchFolder store(L"thumbs-idle-store");
    CMFDatabase database;
    ASSERT_EQ(database.GetVault()->OpenDatabase(store.File(L"database.mdb").c_str()), S_OK);
    CCountingCache cache(database.GetVault()->GetThumbnailCache());
    std::vector<std::wstring> paths = PicturePaths(folder.Path(), 10, false);
    paths.insert(paths.begin() + 2, folder.File(L"broken.jpg"));
    paths.insert(paths.begin() + 1, folder.File(L"clip.mp4"));
    auto log = std::make_shared<SDecodeLog>();
    CCountingListener listener;
    CCountingViewer viewer;
    CViewerHost host(viewer);
    viewer.SetListener(&listener);
    viewer.SetThumbnailCache(&cache);
    viewer.SetList(MakeList(paths, log, true));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    PumpFor(300);
    const int decodes = log->decodes;
    const int lookups = cache.lookups;
    const int requests = viewer.rangeRequests;
    const int messages = viewer.messages;
    PumpFor(1000);
    EXPECT_EQ(log->decodes.load(), decodes);
    EXPECT_EQ(cache.lookups.load(), lookups);
    EXPECT_EQ(viewer.rangeRequests.load(), requests);
    EXPECT_EQ(viewer.messages.load(), messages);
    EXPECT_EQ(listener.grabs.load(), 1); // tried once, never again
    // The broken file was decoded once and shows the placeholder size.
    const std::vector<std::wstring> order = log->Order();
    EXPECT_EQ(std::count(order.begin(), order.end(), folder.File(L"broken.jpg")), 1);
    EXPECT_EQ(viewer.GetEntryPictureSize(3).cx, 320);
    EXPECT_EQ(viewer.GetEntryPictureSize(1).cx, 320);
}

TEST(ThumbnailWorker, PicturesAfterAPendingVideoAreMadeWhileItsGrabRuns)
{
    testsupport::ScratchFolder folder(L"thumbs-video");
    testsupport::ScratchFolder store(L"thumbs-video-store");
    CMFDatabase database;
    ASSERT_EQ(database.GetVault()->OpenDatabase(store.File(L"database.mdb").c_str()), S_OK);
    CCountingCache cache(database.GetVault()->GetThumbnailCache());
    std::vector<std::wstring> paths = PicturePaths(folder.Path(), 8, false);
    paths.insert(paths.begin(), folder.File(L"first.avi"));
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CCountingListener listener;
    listener.grab = [&](const wchar_t*, const wchar_t* target) {
        WaitForSingleObject(release, 60000);
        // The frame as the capture service would write it.
        return mediatest::WritePicture(target, L"image/jpeg", 320, 240) ? S_OK : E_FAIL;
    };
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer);
    viewer.SetListener(&listener);
    viewer.SetThumbnailCache(&cache);
    viewer.SetList(MakeList(paths, log, true));
    // The grab is held at its gate until the pictures are made: they cannot wait for it. The
    // pictures may come before the grab has begun on a busy machine, so both are waited for.
    ASSERT_TRUE(testwin::PumpUntil(
        [&] {
            if (listener.grabs.load() != 1)
                return false;
            for (int i = 1; i <= 8; ++i)
                if (!viewer.IsEntryMade(i))
                    return false;
            return true;
        },
        3000))
        << "the grab did not begin or the eight pictures were not made while it was held (grabs: "
        << listener.grabs.load() << ")";
    EXPECT_FALSE(viewer.IsEntryMade(0));
    SetEvent(release);
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_TRUE(viewer.EntryHasBitmap(0)); // the snapshot, found in the cache
    EXPECT_EQ(listener.grabs.load(), 1);
    CloseHandle(release);
}

TEST(ThumbnailWorker, DestroyingTheViewerWithADecodeAndAGrabPendingEndsCleanly)
{
    testsupport::ScratchFolder folder(L"thumbs-stop");
    testsupport::ScratchFolder store(L"thumbs-stop-store");
    CMFDatabase database;
    ASSERT_EQ(database.GetVault()->OpenDatabase(store.File(L"database.mdb").c_str()), S_OK);
    CCountingCache cache(database.GetVault()->GetThumbnailCache());
    const int threadsBefore = CountThreads();
    auto log = std::make_shared<SDecodeLog>();
    log->delayMs = 700;
    CCountingListener listener;
    listener.grab = [](const wchar_t*, const wchar_t*) {
        Sleep(900);
        return E_FAIL;
    };
    {
        std::vector<std::wstring> paths = PicturePaths(folder.Path(), 6, false);
        paths.insert(paths.begin(), folder.File(L"clip.mkv"));
        auto viewer = std::make_unique<CMediaFileThumbnailViewer>();
        viewer->SetDecodeLanes(2);
        CViewerHost host(*viewer);
        viewer->SetListener(&listener);
        viewer->SetThumbnailCache(&cache);
        viewer->SetList(MakeList(paths, log, true));
        ASSERT_TRUE(testwin::PumpUntil([&] { return log->running > 0 && listener.grabsRunning > 0; }));
        host.DestroyViewer();
        EXPECT_EQ(log->running.load(), 0);
        EXPECT_EQ(listener.grabsRunning.load(), 0);
        viewer.reset();
    }
    PumpFor(200);
    EXPECT_LE(CountThreads(), threadsBefore);
}

TEST(ThumbnailWorker, DestroyingTheViewerDuringALongRealDecodeEndsCleanly)
{
    testsupport::ScratchFolder folder(L"thumbs-long");
    const std::wstring big = folder.File(L"big.jpg");
    ASSERT_TRUE(mediatest::WritePicture(big, L"image/jpeg", 4000, 3000));
    const int threadsBefore = CountThreads();
    auto log = std::make_shared<SDecodeLog>();
    {
        CMediaFileThumbnailViewer viewer;
        CViewerHost host(viewer);
        viewer.SetList(MakeList({big, big, big}, log, false));
        ASSERT_TRUE(testwin::PumpUntil([&] { return log->running > 0; }));
        host.DestroyViewer();
        EXPECT_EQ(log->running.load(), 0);
    }
    PumpFor(200);
    EXPECT_LE(CountThreads(), threadsBefore);
}

TEST(ThumbnailWorker, SwitchingSizeClassesFreesPicturesAndDecodesLarge)
{
    testsupport::ScratchFolder folder(L"thumbs-modes");
    auto log = std::make_shared<SDecodeLog>();
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer);
    viewer.SetList(MakeList(PicturePaths(folder.Path(), 30, true), log, false));
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_EQ(viewer.GetEntryPictureSize(0).cx, 64);
    // Entries past the screen may still be decoding on a busy machine, and how far the first
    // request reaches depends on the timer's estimate: look only at the entries made by now.
    std::set<int> madeBefore;
    for (int i = 0; i < 30; ++i)
        if (viewer.IsEntryMade(i))
            madeBefore.insert(i);
    log->Clear();
    const int four[3] = {150, 100, 4}; // same class: pictures kept
    EXPECT_EQ(viewer.SetThumbSize(four), 1);
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    for (int index : Indexes(log->Order()))
        EXPECT_EQ(madeBefore.count(index), 0u) << "entry " << index << " was made before and decoded again";
    const int sameBox[3] = {150, 100, 2};
    EXPECT_EQ(viewer.SetThumbSize(sameBox), 0); // same box, other count: nothing changes
    EXPECT_EQ(viewer.GetMode(), 4);
    const int two[3] = {300, 200, 2};
    log->Clear();
    EXPECT_EQ(viewer.SetThumbSize(two), 1);
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    EXPECT_GT(log->decodes.load(), 0) << "the large class decodes its pictures again";
    EXPECT_EQ(viewer.GetLoadedCount(), viewer.CountLiveBitmaps());
}

} // namespace
