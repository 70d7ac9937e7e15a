// Helpers of the storyboard view tests.
#include "tests/shell/storyboard/StoryboardViewSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/GdiplusEncoders.h"
#include "shell/views/storyboard/SkinThumbListCtl.h"
#include "tests/classlib/WindowTestSupport.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "tests/support/HostTools.h"

namespace storyboard_test {

// Prepares the ground for the storyboard tests and drives the views as a user would. The skin
// folder's constructor writes a skin.ini and three pictures through GDI+, so a GDI+ session must
// be running before a skin folder is made. Clicks, drags and keys go to the real desktop as system
// input, and messages are then pumped for a while so that the views can act before the caller
// looks. Waiting for slide pictures follows the same pattern, with a limit of three seconds and
// one more pump so that what has come is also painted.
bool WaitForSlidePictures(const nsStoryboard::CSkinSlideListCtrl& strip)
{
    const bool came = testwin::PumpUntil([&] { return !strip.PicturesPending(); }, 3000);
    testwin::PumpPending();
    return came;
}

bool WriteColourPicture(const std::wstring& path, int width, int height, COLORREF colour)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    {
        Gdiplus::Graphics graphics(&picture);
        graphics.Clear(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    }
    return SaveImageWithEncoder(picture, path, L"image/png");
}

bool MakeTone(const std::wstring& path, double seconds)
{
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f lavfi -i sine=frequency=330:duration=" +
                                    std::to_wstring(seconds) + L" -c:a libmp3lame " + testsupport::QuoteArgument(path));
    return run.started && run.exitCode == 0;
}

SSkinFolder::SSkinFolder()
{
    const std::wstring f = folder.Path();
    testsupport::WriteBytes(f + L"skin.ini", "[SlideList]\r\n"
                                             "BackColor=255,20,30,40\r\n"
                                             "FirstItem=10,10,100,75\r\n"
                                             "SecondItem=115,30,30,30\r\n"
                                             "DefautItem=255,200,210,220,Drop here\r\n");
    WriteColourPicture(f + L"VideoNormal.PNG", 160, 90, RGB(90, 0, 90));
    WriteColourPicture(f + L"MusicBlock.png", 40, 30, RGB(0, 160, 160));
    WriteColourPicture(f + L"TitleFrame.png", 180, 120, RGB(60, 60, 60));
}

std::wstring SSkinFolder::Path() const
{
    std::wstring p = folder.Path();
    // The scratch folder's path ends in a backslash, which is why the constructor can append file
    // names directly; the settings hand the path out without it.
    p.pop_back();
    return p;
}

bool CHostWindow::Open(int width, int height)
{
    if (!CreateEx(0, nullptr, L"storyboard", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, width, height},
                  nullptr, 0))
        return false;
    // Keys from SendInput go to the foreground window's thread, so PressKey would miss the views
    // if another program stayed in front.
    SetForegroundWindow(m_hWnd);
    testwin::PumpPending();
    return true;
}

// Mouse inputs at a screen point, one per set of button flags.
void PressKey(WORD key)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Press and release go in one call, so no other input can slip between them and the key cannot
    // stay down.
    SendInput(2, inputs, sizeof(INPUT));
    testwin::PumpFor(100);
}

COLORREF PixelAt(HWND window, int x, int y)
{
    ::UpdateWindow(window);
    return testwin::WindowPixel(window, x, y);
}

void DragCell(nsStoryboard::CSkinThumbListCtl& grid, size_t cell, HWND target, POINT targetClient)
{
    POINT screen = targetClient;
    ClientToScreen(target, &screen);
    // The script must be in place before the press, because the press starts the drag and the drag
    // then runs inside the pump below.
    CScriptedDropSource script(target, screen);
    grid.SetDropSource(&script);
    POINT press = Centre(grid.Cells()[cell]->rect);
    ClientToScreen(grid.m_hWnd, &press);
    SendMouseAt(press, {0, MOUSEEVENTF_LEFTDOWN});
    testwin::PumpFor(200);
    if (!script.Released())
        script.Send(MOUSEEVENTF_LEFTUP); // the drag ended early: let the button go all the same
    testwin::PumpFor(100);
    // The script lives on this stack, so the grid has to forget it before the method returns.
    grid.SetDropSource(nullptr);
}

} // namespace storyboard_test
