// The skinned scroll bars: a list's standard bar is painted in the skin's colours and keeps
// working as the system's (position, range, scrolling by messages), also after a scroll.
#include "interfaces/SkinScrollBar.h"
#include "tests/classlib/InputTestSupport.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These two must match TrackColor and ThumbColor in the skin text written by SetUp, since the
// tests compare exact pixels.
constexpr COLORREF kTrack = RGB(10, 200, 30);
constexpr COLORREF kThumb = RGB(200, 20, 180);

// The window DC covers the whole window, with its origin at the outer top-left corner. A client DC
// would not reach the scroll bar, which lies outside the client area.
COLORREF FramePixel(HWND window, int x, int y)
{
    HDC dc = GetWindowDC(window);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
}

class SkinScrollBars : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"skin.ini"),
                                            "[SCROLLBAR]\r\nTrackColor=10,200,30\r\nThumbColor=200,20,"
                                            "180\r\nThumbDownColor=0,0,255\r\nArrowColor=255,255,255\r\n"));
        const std::wstring wide = folder.File(L"skin.ini");
        const std::string path(wide.begin(), wide.end());
        // The order matters: the library is started, then the skin is loaded, and only then is a
        // window's bar handed over.
        ASSERT_TRUE(SkinSB_InitializeApp()) << "SkinScrollBar.dll beside the program";
        ASSERT_TRUE(SkinSB_LoadSkin(path.c_str(), "SCROLLBAR"));
        // LBS_NOINTEGRALHEIGHT keeps the list at exactly 200 pixels instead of shrinking it to
        // whole rows. Its 60 rows need more than that, so the bar has something to scroll.
        list = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 100, 100,
                               160, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < 60; ++i)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"row " + std::to_wstring(i)).c_str()));
        ASSERT_TRUE(SkinSB_InitializeScrollBar(list));
        Refresh();
    }
    // The window goes first, while the library that handles its bar is still running.
    void TearDown() override
    {
        DestroyWindow(list);
        SkinSB_UninitializeApp();
    }
    void Refresh()
    {
        // RDW_FRAME is what includes the scroll bar, as it belongs to the non-client area;
        // RDW_UPDATENOW has the painting done before the call returns.
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
        testwin::PumpPending();
    }
    // The bar's rectangle comes in screen coordinates and is shifted to window coordinates for
    // FramePixel. The thumb's top and bottom are already relative to the bar, so they stay as they
    // are and callers add the bar's top.
    SCROLLBARINFO Bar()
    {
        SCROLLBARINFO info{sizeof(info)};
        GetScrollBarInfo(list, OBJID_VSCROLL, &info);
        RECT window{};
        GetWindowRect(list, &window);
        OffsetRect(&info.rcScrollBar, -window.left, -window.top);
        return info;
    }

    testsupport::ScratchFolder folder{L"skinscrollbar"};
    HWND list = nullptr;
};

TEST_F(SkinScrollBars, TrackAndThumbTakeTheSkinColours)
{
    const SCROLLBARINFO bar = Bar();
    const int x = bar.rcScrollBar.right - 2;
    // With a bar top of 0 and a thumb from 17 to 61, the middle is 39. The list has not been
    // scrolled, so the thumb is at the top and the point just above the lower arrow button is bare
    // track.
    const int thumbMiddle = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    EXPECT_EQ(FramePixel(list, x, bar.rcScrollBar.bottom - bar.dxyLineButton - 2), kTrack);
    EXPECT_EQ(FramePixel(list, (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, thumbMiddle), kThumb);
}

TEST_F(SkinScrollBars, ScrollingStillWorksAndThePaintingFollows)
{
    // Two pages down move the thumb off the upper arrow button, so the track can be sampled right
    // below that button this time.
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    testwin::PumpPending();
    // Both are checked because a bar could move without its list: the bar's position and the first
    // visible row must have changed.
    EXPECT_GT(GetScrollPos(list, SB_VERT), 0);
    EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    const SCROLLBARINFO bar = Bar();
    const int thumbMiddle = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    EXPECT_EQ(FramePixel(list, (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, thumbMiddle), kThumb);
    EXPECT_EQ(FramePixel(list, bar.rcScrollBar.right - 2, bar.rcScrollBar.top + bar.dxyLineButton + 2), kTrack);
}

// The thumb dragged by the mouse: the system's tracking loop draws its own bar while it runs,
// and the skin's look must be back once the button is up.
TEST_F(SkinScrollBars, AThumbDraggedByTheMouseKeepsTheSkinsLook)
{
    SCROLLBARINFO bar = Bar();
    RECT window{};
    GetWindowRect(list, &window);
    const int x = window.left + (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    // Mouse input takes screen coordinates, so the window's position is added back to what Bar
    // returned.
    const POINT grab{x, window.top + bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    testwin::SendMouseAt(grab, {0, MOUSEEVENTF_LEFTDOWN});
    // Four steps of 15 pixels end 60 below the grab point, where the button is then released.
    for (int step = 1; step <= 4; ++step)
        testwin::SendMouse(0, POINT{x, grab.y + step * 15});
    testwin::SendMouse(MOUSEEVENTF_LEFTUP, POINT{x, grab.y + 60});
    // GetKeyState follows the input this thread has already taken from its queue, so a clear high
    // bit means that the release was processed, not just sent.
    ASSERT_TRUE(
        testwin::PumpUntil([&] { return GetScrollPos(list, SB_VERT) > 0 && !(GetKeyState(VK_LBUTTON) & 0x8000); }));
    // The hand moves on into the list; the system redraws the bar when it sees the mouse leave.
    testwin::SendMouse(0, POINT{window.left + 20, window.top + 20});
    ASSERT_TRUE(testwin::PumpUntil([&] { return !testwin::TracksNonClientLeave(list); }));
    testwin::PumpPending();
    // The drag moved the thumb, so its position is read again. It now has track on both sides, and
    // both are sampled.
    bar = Bar();
    const int thumbMiddle = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    EXPECT_EQ(FramePixel(list, (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, thumbMiddle), kThumb);
    EXPECT_EQ(FramePixel(list, bar.rcScrollBar.right - 2, bar.rcScrollBar.bottom - bar.dxyLineButton - 2), kTrack);
    EXPECT_EQ(FramePixel(list, bar.rcScrollBar.right - 2, bar.rcScrollBar.top + bar.dxyLineButton + 2), kTrack);
}

// The repaint is needed because releasing the bar alone need not redraw it. A second release
// returns false, as the list no longer has a bar with the library.
TEST_F(SkinScrollBars, UninitialisedBarIsTheSystemsAgain)
{
    ASSERT_TRUE(SkinSB_UnInitializeScrollBar(list));
    Refresh();
    const SCROLLBARINFO bar = Bar();
    EXPECT_NE(FramePixel(list, bar.rcScrollBar.right - 2, bar.rcScrollBar.bottom - bar.dxyLineButton - 2), kTrack);
    EXPECT_FALSE(SkinSB_UnInitializeScrollBar(list));
}

// A control that lets its bars go in its own WM_DESTROY (as the picture strip does), under the
// library's hook: the library must not touch what it freed there once the handler returns.
WNDPROC g_listProc = nullptr;
// Counts only releases the library confirmed, so a WM_DESTROY that found no bar to release would
// leave the total short.
int g_released = 0;

// The bars are released before the list's own procedure sees WM_DESTROY, and the message is then
// passed on so that the list can clean up as well.
LRESULT CALLBACK ReleasingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && SkinSB_UnInitializeScrollBar(window))
        ++g_released;
    return CallWindowProcW(g_listProc, window, message, wParam, lParam);
}

TEST_F(SkinScrollBars, AWindowMayReleaseItsBarsWhileItIsDestroyed)
{
    for (int round = 0; round < 3; ++round) {
        HWND own = CreateWindowExW(0, L"LISTBOX", L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 300,
                                   100, 160, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(own, nullptr);
        // This procedure is installed before the library takes over the bar, so the library's hook
        // sits on top and is still running when the release happens beneath it. The previous
        // procedure is kept for forwarding.
        g_listProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(own, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReleasingProc)));
        for (int i = 0; i < 40; ++i)
            SendMessageW(own, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"row"));
        ASSERT_TRUE(SkinSB_InitializeScrollBar(own));
        testwin::PumpPending();
        EXPECT_TRUE(DestroyWindow(own));
        testwin::PumpPending();
    }
    EXPECT_EQ(g_released, 3);
}

} // namespace
