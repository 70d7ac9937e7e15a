// OLE drag and drop: the file-list data source, drop targets, and windows that only accept files
// (DragAcceptFiles) receiving OLE drops as WM_DROPFILES.
#include "classlib/OleDragDrop.h"
#include "classlib/Wnd.h"

#include "common/Com.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testwin::CScriptedDropSource;
using testwin::SendMouse;

const std::vector<std::wstring> kNames{L"C:\\pictures\\a.jpg", L"C:\\pictures\\b.jpg", L"C:\\music\\c.mp3"};

COleDataSource* MakeFileSource()
{
    auto* source = new COleDataSource();
    source->CacheGlobalData(CF_HDROP, MakeFileListBlock(kNames));
    return source;
}

TEST(OleDataSource, HandsOutCopiesOfItsFileList)
{
    nsWin::COleInit ole;
    nsWin::CComPointer<COleDataSource> source(MakeFileSource());
    EXPECT_TRUE(HasFileList(source.Get()));
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    for (int round = 0; round < 2; ++round) {
        STGMEDIUM medium{};
        ASSERT_EQ(source->GetData(&format, &medium), S_OK);
        EXPECT_EQ(ReadFileList(static_cast<HDROP>(medium.hGlobal)), kNames);
        ReleaseStgMedium(&medium);
    }
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM none{};
    EXPECT_EQ(source->GetData(&text, &none), DV_E_FORMATETC);
    EXPECT_NE(source->QueryGetData(&text), S_OK);

    nsWin::CComPointer<IEnumFORMATETC> formats;
    ASSERT_EQ(source->EnumFormatEtc(DATADIR_GET, formats.Receive()), S_OK);
    FORMATETC listed{};
    ULONG fetched = 0;
    ASSERT_EQ(formats->Next(1, &listed, &fetched), S_OK);
    EXPECT_EQ(listed.cfFormat, CF_HDROP);
    EXPECT_NE(formats->Next(1, &listed, &fetched), S_OK);
}

// A target that records what OLE told it.
class CRecordingTarget : public COleDropTarget {
public:
    POINT dropPoint{-1, -1};
    DROPEFFECT dropEffect = 0;
    std::vector<std::wstring> names;
    DROPEFFECT OnDragOver(HWND, IDataObject* data, DWORD keyState, POINT) override
    {
        if (!HasFileList(data))
            return DROPEFFECT_NONE;
        return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    BOOL OnDrop(HWND, IDataObject* data, DROPEFFECT effect, POINT point) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium)))
            return FALSE;
        names = ReadFileList(static_cast<HDROP>(medium.hGlobal));
        ReleaseStgMedium(&medium);
        dropPoint = point;
        dropEffect = effect;
        return TRUE;
    }
};

TEST(OleDropTarget, AnswersInClientCoordinatesWithTheTargetsEffect)
{
    nsWin::COleInit ole;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{300, 200, 500, 400}, nullptr, 0));
    CRecordingTarget target;
    ASSERT_TRUE(target.Register(window.m_hWnd));
    nsWin::CComPointer<COleDataSource> source(MakeFileSource());
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    POINT origin{0, 0};
    ClientToScreen(window.m_hWnd, &origin);
    ASSERT_EQ(target.DragEnter(source.Get(), MK_LBUTTON | MK_CONTROL, POINTL{origin.x + 5, origin.y + 6}, &effect),
              S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target.Drop(source.Get(), MK_LBUTTON, POINTL{origin.x + 10, origin.y + 20}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.dropPoint.x, 10);
    EXPECT_EQ(target.dropPoint.y, 20);
    EXPECT_EQ(target.names, kNames);
    // A second registration on the same window is refused.
    CRecordingTarget second;
    EXPECT_FALSE(second.Register(window.m_hWnd));
}

class CAcceptingWnd : public CWnd {
public:
    std::vector<std::wstring> dropped;
    POINT point{-1, -1};
    int drops = 0;

protected:
    void OnDropFiles(HDROP drop) override
    {
        dropped = ReadFileList(drop);
        DragQueryPoint(drop, &point);
        DragFinish(drop);
        ++drops;
    }
};

TEST(FileDrops, AWindowThatAcceptsFilesGetsOleDropsAsDropFiles)
{
    nsWin::COleInit ole;
    ASSERT_TRUE(SUCCEEDED(ole.Result()));
    CWnd sourceWindow;
    ASSERT_TRUE(sourceWindow.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{20, 20, 220, 220}, nullptr, 0));
    CAcceptingWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{400, 100, 700, 400}, nullptr, 0));
    target.DragAcceptFiles(TRUE);
    EXPECT_TRUE(target.GetExStyle() & WS_EX_ACCEPTFILES);
    testwin::PumpPending();

    SendMouse(0, POINT{120, 120});
    SendMouse(MOUSEEVENTF_LEFTDOWN, POINT{120, 120});
    testwin::PumpPending();
    nsWin::CComPointer<COleDataSource> source(MakeFileSource());
    CScriptedDropSource script(target.m_hWnd, POINT{550, 250});
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_LINK, &script);
    SendMouse(MOUSEEVENTF_LEFTUP, POINT{550, 250}); // in case the drag ended early
    EXPECT_EQ(effect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    ASSERT_TRUE(testwin::PumpUntil([&] { return target.drops > 0; }));
    EXPECT_EQ(target.drops, 1);
    EXPECT_EQ(target.dropped, kNames);
    EXPECT_EQ(target.point.x, 150);
    EXPECT_EQ(target.point.y, 150);
}

TEST(FileDrops, AcceptingFilesWithoutOleStillWorksForShellDrops)
{
    CAcceptingWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0));
    target.DragAcceptFiles(TRUE); // no OLE on this thread now: only the shell's way
    EXPECT_TRUE(target.GetExStyle() & WS_EX_ACCEPTFILES);
    // A dropped-files block sent the shell's way is read the same.
    target.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeFileListBlock(kNames, POINT{3, 4})));
    EXPECT_EQ(target.dropped, kNames);
    EXPECT_EQ(target.point.x, 3);
    target.DragAcceptFiles(FALSE);
    EXPECT_FALSE(target.GetExStyle() & WS_EX_ACCEPTFILES);
}

} // namespace
