// Dragging files out of the viewer and dropping files onto it, driven by real input.
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "common/Com.h"
#include "common/GdiplusSession.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <thread>

using namespace thumbtest;

namespace {

using testwin::CScriptedDropSource;
using testwin::SendMouse;

nsWin::CGdiplusSession dragGdiplus;

// Moves the mouse in steps from one point to another, pausing between steps.
void Glide(POINT from, POINT to, int steps, int pauseMs)
{
    for (int i = 1; i <= steps; ++i) {
        SendMouse(0, POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Sleep(static_cast<DWORD>(pauseMs));
    }
}

class CAcceptingWnd : public CWnd {
public:
    std::vector<std::wstring> dropped;
    int drops = 0;

protected:
    void OnDropFiles(HDROP drop) override
    {
        dropped = ReadFileList(drop);
        DragFinish(drop);
        ++drops;
    }
};

COleDataSource* MakeSource(const std::vector<std::wstring>& names)
{
    auto* source = new COleDataSource();
    source->CacheGlobalData(CF_HDROP, MakeFileListBlock(names));
    return source;
}

// A viewer of `count` pictures of a scratch folder, in a window of its own: what the drags start from.
struct SDragSource {
    SDragSource(const wchar_t* folderName, int count)
        : folder(folderName), paths(PicturePaths(folder.Path(), count, true))
    {
        viewer.SetListener(&listener);
        viewer.SetList(MakeList(paths, log, false));
    }

    nsWin::COleInit ole;
    testsupport::ScratchFolder folder;
    std::vector<std::wstring> paths;
    std::shared_ptr<SDecodeLog> log = std::make_shared<SDecodeLog>();
    CCountingListener listener;
    CMediaFileThumbnailViewer viewer;
    CViewerHost host{viewer, 640, 300, 20, 20};
};

// Presses on `press`, glides through `stops` and lets go on the last one, from a thread of its own
// while this one runs the drag's loop. A loaded machine may miss the start of a gesture, so the
// whole gesture is tried up to three times; `again` puts the selection back after a try that
// dropped nothing. True once `dropped` says the target had its drop.
bool DragThrough(POINT press, const std::vector<POINT>& stops, const std::function<bool()>& dropped,
                 const std::function<void()>& again)
{
    const POINT drop = stops.back();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SendMouse(0, press);
        testwin::PumpPending();
        std::thread mover([&] {
            Sleep(150);
            SendMouse(MOUSEEVENTF_LEFTDOWN, press);
            Sleep(100);
            POINT from{press.x + 30, press.y + 30};
            Glide(press, from, 6, 30);
            for (const POINT stop : stops) {
                Glide(from, stop, 12, 40);
                from = stop;
            }
            Sleep(300);
            SendMouse(0, POINT{drop.x + 2, drop.y + 2});
            Sleep(200);
            SendMouse(MOUSEEVENTF_LEFTUP, drop);
        });
        const bool done = testwin::PumpAtMost(20000, dropped);
        mover.join();
        SendMouse(MOUSEEVENTF_LEFTUP, drop);
        PumpFor(200);
        if (done)
            return true;
        again();
    }
    return false;
}

TEST(ThumbnailDrag, SelectedFilesDraggedOntoAWindowThatAcceptsFilesArriveAsOneDropInRowOrder)
{
    SDragSource source(L"thumbs-drag", 4);
    ASSERT_TRUE(SUCCEEDED(source.ole.Result()));
    CMediaFileThumbnailViewer& viewer = source.viewer;
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    CAcceptingWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"target", WS_POPUP | WS_VISIBLE, RECT{700, 400, 1000, 700}, nullptr, 0));
    target.DragAcceptFiles(TRUE);
    const auto selectTheTwo = [&] {
        viewer.SetItemState(1, 0, LVIS_SELECTED); // a failed gesture may have changed the selection
        viewer.SetItemState(3, 0, LVIS_SELECTED);
        viewer.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        viewer.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    };
    selectTheTwo();
    testwin::PumpPending();

    RECT picture{};
    ASSERT_TRUE(viewer.GetImagePictureRect(2, &picture));
    POINT press{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
    ClientToScreen(viewer.m_hWnd, &press);
    const bool dropped = DragThrough(
        press, {POINT{850, 550}}, [&] { return target.drops > 0; }, selectTheTwo);
    SaveShot(source.host.Window().m_hWnd, L"viewer-after-drag.png");
    ASSERT_TRUE(dropped);
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(target.dropped, (std::vector<std::wstring>{source.paths[0], source.paths[2]}));
    EXPECT_EQ(viewer.GetLastDragEffect(), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_FALSE(viewer.IsDragging());
    EXPECT_GE(source.listener.dragEnds.load(), 1);
}

// A window in one colour that takes dropped files.
class CPaintedTarget final : public CAcceptingWnd {
public:
    static constexpr COLORREF kColour = RGB(230, 120, 30);

protected:
    BOOL OnEraseBkgnd(HDC dc) override
    {
        RECT all{};
        ::GetClientRect(m_hWnd, &all);
        HBRUSH brush = CreateSolidBrush(kColour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        return TRUE;
    }
};

// Pixels of a screen rectangle, a few pixels apart, that are not the colour.
int PixelsOtherThan(const RECT& screen, COLORREF colour)
{
    HDC dc = GetDC(nullptr);
    int other = 0;
    for (int y = screen.top + 2; y < screen.bottom - 2; y += 6)
        for (int x = screen.left + 2; x < screen.right - 2; x += 6)
            other += GetPixel(dc, x, y) != colour;
    ReleaseDC(nullptr, dc);
    return other;
}

// The twelve pictures of the source, all selected, dragged through the target's left part to the
// drop, so the picture passes over much of it.
bool DragAllThroughTheTarget(SDragSource& source, const CAcceptingWnd& target)
{
    CMediaFileThumbnailViewer& viewer = source.viewer;
    viewer.SelectAll();
    testwin::PumpPending();
    RECT picture{};
    if (!viewer.GetImagePictureRect(0, &picture))
        return false;
    POINT press{(picture.left + picture.right) / 2, (picture.top + picture.bottom) / 2};
    ClientToScreen(viewer.m_hWnd, &press);
    return DragThrough(
        press, {POINT{300, 700}, POINT{700, 800}}, [&] { return target.drops > 0; }, [&] { viewer.SelectAll(); });
}

// A drag of many thumbnails carries a picture as large as their rows: once the drop ends, every
// window the picture passed over shows itself again, with no part left as the picture found it.
TEST(ThumbnailDrag, AfterABigDragEveryWindowItPassedOverIsWhole)
{
    SDragSource source(L"thumbs-big-drag", 12);
    ASSERT_TRUE(SUCCEEDED(source.ole.Result()));
    CMediaFileThumbnailViewer& viewer = source.viewer;
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    CPaintedTarget target;
    const RECT targetRect{20, 360, 1000, 1000};
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"target", WS_POPUP | WS_VISIBLE, targetRect, nullptr, 0));
    target.DragAcceptFiles(TRUE);
    ASSERT_TRUE(testwin::PumpUntil([&] { return PixelsOtherThan(targetRect, CPaintedTarget::kColour) == 0; }, 200))
        << "the target shows its colour: " << PixelsOtherThan(targetRect, CPaintedTarget::kColour);
    ASSERT_TRUE(DragAllThroughTheTarget(source, target));
    EXPECT_EQ(target.dropped, source.paths) << "every selected picture, in the pane's order";
    testwin::PumpUntil([&] { return !viewer.IsDragging(); }, 200);
    PumpFor(300);
    testsupport::SaveScreenPng(RECT{0, 0, 1000, 1000}, testsupport::ShotPath(L"viewer-after-big-drag.png"));
    EXPECT_EQ(0, PixelsOtherThan(targetRect, CPaintedTarget::kColour)) << "the target is whole again";
}

// The windows the picture passed over are told to paint themselves, and do so from their own paint
// messages after the drop: painted at once, the whole screen under the path of a hundred
// thumbnails held the viewer's thread at the end of the drop.
TEST(ThumbnailDrag, TheWindowsUnderTheDragPaintAfterTheDropHasReturned)
{
    SDragSource source(L"thumbs-drag-paint", 12);
    ASSERT_TRUE(SUCCEEDED(source.ole.Result()));
    CMediaFileThumbnailViewer& viewer = source.viewer;
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    CPaintedTarget target;
    const RECT targetRect{20, 360, 1000, 1000};
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"target", WS_POPUP | WS_VISIBLE, targetRect, nullptr, 0));
    target.DragAcceptFiles(TRUE);
    ASSERT_TRUE(testwin::PumpUntil([&] { return PixelsOtherThan(targetRect, CPaintedTarget::kColour) == 0; }, 200));
    int ends = 0;
    int endsWithPaintPending = 0;
    source.listener.onDragEnd = [&] {
        ++ends;
        endsWithPaintPending += ::GetUpdateRect(target.m_hWnd, nullptr, FALSE) ? 1 : 0;
    };
    ASSERT_TRUE(DragAllThroughTheTarget(source, target));
    ASSERT_TRUE(testwin::PumpUntil([&] { return ends > 0; }, 200)) << "the drag ended";
    EXPECT_EQ(ends, endsWithPaintPending) << "the target was still to paint when the drag's end returned";
    EXPECT_TRUE(testwin::PumpUntil([&] { return PixelsOtherThan(targetRect, CPaintedTarget::kColour) == 0; }, 200))
        << "the target painted itself whole from its own paint message";
}

// The drag image covers every selected row and is made with one question for each row's rectangle:
// asked four times for each, the rectangles of a hundred entries held the thread as the drag began.
TEST(ThumbnailDrag, TheDragImageCoversTheRowsAndAsksForEachRowOnce)
{
    SDragSource source(L"thumbs-drag-image", 12);
    CMediaFileThumbnailViewer& viewer = source.viewer;
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    viewer.SelectAll();
    testwin::PumpPending();
    HIMAGELIST image = nullptr;
    {
        const CItemRectCounter asked(viewer.m_hWnd);
        ASSERT_TRUE(asked.IsCounting());
        POINT hotSpot{};
        image = viewer.CreateDragImage(&hotSpot);
        EXPECT_LE(asked.Count(), 12) << "one question for each selected row";
    }
    ASSERT_NE(nullptr, image);

    RECT all{};
    for (int row = 0; row < 12; ++row) {
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(viewer.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        UnionRect(&all, IsRectEmpty(&all) ? &item : &all, &item);
    }
    int width = 0, height = 0;
    ImageList_GetIconSize(image, &width, &height);
    ASSERT_EQ(all.right - all.left, width);
    ASSERT_EQ(all.bottom - all.top, height);
    ImageList_Destroy(image);
}

// Rows below the band the drag image covers are not asked for: with a hundred selected entries
// their rectangles alone held the thread as the drag began.
TEST(ThumbnailDrag, TheDragImageAsksForNoRowBelowItsBand)
{
    constexpr int kRows = 120;
    SDragSource source(L"thumbs-drag-band", kRows);
    CMediaFileThumbnailViewer& viewer = source.viewer;
    ASSERT_TRUE(WaitUntilVisibleMade(viewer));
    viewer.SelectAll();
    testwin::PumpPending();
    // The cursor at the top of the screen: the band ends one screen height below the client top.
    ASSERT_TRUE(SetCursorPos(100, 0));
    POINT cursor{};
    GetCursorPos(&cursor);
    const int bandBottom = GetSystemMetrics(SM_CYSCREEN) + cursor.y;
    int inBand = 0;
    RECT kept{};
    for (int row = 0; row < kRows; ++row) {
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(viewer.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (item.top > bandBottom)
            continue;
        ++inBand;
        UnionRect(&kept, IsRectEmpty(&kept) ? &item : &kept, &item);
    }
    ASSERT_LT(inBand, kRows / 2) << "most rows lie below the band";

    HIMAGELIST image = nullptr;
    {
        const CItemRectCounter asked(viewer.m_hWnd);
        ASSERT_TRUE(asked.IsCounting());
        POINT hotSpot{};
        image = viewer.CreateDragImage(&hotSpot);
        EXPECT_LE(asked.Count(), inBand + 1) << "the rows in the band and the first one below it";
    }
    ASSERT_NE(nullptr, image);
    int width = 0, height = 0;
    ImageList_GetIconSize(image, &width, &height);
    EXPECT_EQ(kept.right - kept.left, width);
    EXPECT_EQ(kept.bottom - kept.top, height);
    ImageList_Destroy(image);
}

TEST(ThumbnailDrag, FilesDroppedFromOutsideAreTakenAsCopiesAndReportedInTheirOrder)
{
    nsWin::COleInit ole;
    ASSERT_TRUE(SUCCEEDED(ole.Result()));
    const std::vector<std::wstring> names{L"C:\\a\\a.jpg", L"C:\\a\\b.jpg", L"C:\\\x0444\x043e\x0442\x043e\\c.jpg"};
    CCountingListener listener;
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer, 400, 300, 500, 300);
    viewer.SetListener(&listener);
    CWnd source;
    ASSERT_TRUE(source.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{20, 20, 220, 220}, nullptr, 0));
    // A file manager allows copies (and links); some sources allow moves too: both get a copy.
    for (const DWORD allowed : {DWORD{DROPEFFECT_COPY | DROPEFFECT_LINK}, DWORD{DROPEFFECT_COPY | DROPEFFECT_MOVE}}) {
        SendMouse(0, POINT{120, 120});
        SendMouse(MOUSEEVENTF_LEFTDOWN, POINT{120, 120});
        testwin::PumpPending();
        nsWin::CComPointer<COleDataSource> data(MakeSource(names));
        CScriptedDropSource script(viewer.m_hWnd, POINT{700, 450});
        const DROPEFFECT effect = data->DoDragDrop(allowed, &script);
        SendMouse(MOUSEEVENTF_LEFTUP, POINT{700, 450});
        PumpFor(100);
        EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY)) << allowed;
    }
    std::lock_guard<std::mutex> hold(listener.lock);
    ASSERT_EQ(listener.drops.size(), 2u);
    EXPECT_EQ(listener.drops[0], names) << "in the drag's order";
    EXPECT_EQ(listener.drops[1], names) << "in the drag's order";
}

TEST(ThumbnailDrag, TheTargetAnswersACopyOnlyWhereTheSourceAllowsIt)
{
    nsWin::COleInit ole;
    CMediaFileThumbnailViewer viewer;
    CViewerHost host(viewer, 200, 200);
    nsWin::CComPointer<COleDataSource> files(MakeSource({L"C:\\x.jpg"}));
    nsWin::CComPointer<COleDataSource> nothing(new COleDataSource());
    struct SCase {
        IDataObject* data;
        DWORD keys;
        DWORD allowed;
        DROPEFFECT expected;
    } cases[] = {
        {files.Get(), MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {files.Get(), MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {files.Get(), MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {files.Get(), MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
        {files.Get(), MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {files.Get(), MK_LBUTTON, DROPEFFECT_LINK, DROPEFFECT_NONE},
        {nothing.Get(), MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(viewer.OnDragOver(c.data, c.keys, POINT{5, 5}, c.allowed), c.expected) << c.allowed << " " << c.keys;
}

} // namespace
