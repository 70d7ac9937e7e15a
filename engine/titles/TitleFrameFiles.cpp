// Title frame files, drawn on several threads: each frame is drawn from the title alone.
#include "engine/titles/TitleFrameFiles.h"

#include <objidl.h>

#include <gdiplus.h>

#include <atomic>

#include "common/Format.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/FrameLanes.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

// Draws the title at time t into a black canvas of the output size and saves it; false on failure.
bool WriteTitleFrame(const SC_Title_Profile& title, int timeMs, int width, int height, const std::wstring& path)
{
    if (title.width <= 0 || title.height <= 0 || width <= 0 || height <= 0)
        return false;
    Gdiplus::Bitmap titleCanvas(title.width, title.height, PixelFormat32bppARGB);
    CFrameCanvas frame(width, height);
    if (titleCanvas.GetLastStatus() != Gdiplus::Ok || !frame.IsValid())
        return false;
    {
        Gdiplus::Graphics graphics(&titleCanvas);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        DrawTitleElements(graphics, title, timeMs);
    }
    // Averaged when the title is larger than the output, like every picture of the run.
    DrawPictureIntoRect(titleCanvas, frame,
                        FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, title.width, title.height}));
    CLSID jpeg;
    return GetJpegEncoderClsid(&jpeg) && SaveCanvasWithEncoder(frame, path, jpeg);
}

} // namespace

std::wstring WriteTitleFrameFiles(const SC_Title_Profile& title, int width, int height, const std::wstring& folder,
                                  int lanes, const std::function<bool()>& stop)
{
    auto frameFile = [&folder](int number) { return folder + nsWin::Format(L"\\img%04d.jpg", number); };
    CFrameNumbers numbers(TitleFrameCount(title.totalTimeMs));
    std::atomic<int> lastWritten{0};
    RunFrameLanes(lanes, [&](int) {
        int frame = 0;
        while (!(stop && stop()) && numbers.Take(frame)) {
            const int number = frame + 1;
            if (!WriteTitleFrame(title, TitleFrameTime(number), width, height, frameFile(number)))
                continue;
            int seen = lastWritten.load();
            while (seen < number && !lastWritten.compare_exchange_weak(seen, number)) {
            }
        }
    });
    return lastWritten.load() > 0 ? frameFile(lastWritten.load()) : std::wstring();
}
