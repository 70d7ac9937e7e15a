// Helpers of the preview tests.
#include "tests/shell/preview/PreviewTestSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/Gdi.h"
#include "common/GdiplusEncoders.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/support/HostTools.h"
#include "tests/support/TestFiles.h"

namespace previewtest {

// Makes pictures and clips as test input, pumps messages while a test waits, and reads back what
// the screen shows. Stills are drawn in memory with GDI+, which must already be started, and saved
// as PNG. Clips and screen grabs come from an ffmpeg process, which has to start and return 0 to
// count as a success.
bool WriteHalvesPicture(const std::wstring& path, int width, int height, COLORREF left, COLORREF right)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    Gdiplus::Graphics graphics(&picture);
    const Gdiplus::SolidBrush leftBrush(Gdiplus::Color(255, GetRValue(left), GetGValue(left), GetBValue(left)));
    const Gdiplus::SolidBrush rightBrush(Gdiplus::Color(255, GetRValue(right), GetGValue(right), GetBValue(right)));
    graphics.FillRectangle(&leftBrush, 0, 0, width / 2, height);
    // The right half takes what the integer division leaves over, so a width of 5 gives 2 columns
    // left and 3 right.
    graphics.FillRectangle(&rightBrush, width / 2, 0, width - width / 2, height);
    return SaveImageWithEncoder(picture, path, L"image/png");
}

bool WriteColourPicture(const std::wstring& path, int width, int height, COLORREF colour)
{
    return WriteHalvesPicture(path, width, height, colour, colour);
}

bool MakeClip(const std::wstring& path, int width, int height, double seconds)
{
    const std::wstring size = std::to_wstring(width) + L"x" + std::to_wstring(height);
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f lavfi -i testsrc=size=" + size + L":rate=25 -t " +
                                    std::to_wstring(seconds) + L" -c:v libx264 -pix_fmt yuv420p " +
                                    testsupport::QuoteArgument(path));
    return run.started && run.exitCode == 0;
}

bool PumpEachUntil(const std::function<bool()>& condition, DWORD ms)
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps. With an empty
    // queue the wait ends after 5 ms at most, so a change that posts no message is noticed too.
    while (GetTickCount() - start < ms) {
        if (condition())
            return true;
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ProcessThreadMessage(message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    // The last message handled before time ran out may have met the condition.
    return condition();
}

COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    // A null window gives the DC of the whole screen, hence the conversion to screen coordinates
    // above.
    nsWin::CWindowDC screen(nullptr);
    return GetPixel(screen.Get(), point.x, point.y);
}

bool SaveScreenShot(HWND window, const std::wstring& path)
{
    wchar_t display[64] = {};
    if (!GetEnvironmentVariableW(L"DISPLAY", display, 64))
        return false;
    RECT rect{};
    GetWindowRect(window, &rect);
    const std::wstring size = std::to_wstring(rect.right - rect.left) + L"x" + std::to_wstring(rect.bottom - rect.top);
    // A window at 100, 50 on display :0 gives ":0+100,50".
    const std::wstring input =
        std::wstring(display) + L"+" + std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top);
    // A file left from an earlier grab would otherwise satisfy the FileExists check below.
    DeleteFileW(path.c_str());
    const testsupport::ProgramRun run = testsupport::RunProgram(
        L"encoder\\ffmpeg.exe", L"-nostdin -y -loglevel error -f x11grab -video_size " + size + L" -i " + input +
                                    L" -frames:v 1 " + testsupport::QuoteArgument(path));
    return run.started && run.exitCode == 0 && testsupport::FileExists(path);
}

} // namespace previewtest
