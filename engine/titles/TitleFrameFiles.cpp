// Title frame files, drawn on several threads: each frame is drawn from the title alone.
#include "engine/titles/TitleFrameFiles.h"

#include <objidl.h>

#include <gdiplus.h>

#include <atomic>

#include "common/Format.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameLanes.h"
#include "engine/canvas/JpegFileWriter.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/titles/TitleFrameFit.h"
#include "engine/titles/TitleFrameRenderer.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

// What one lane keeps from frame to frame: the renderer, the output canvas (with the frame it was
// fitted from) and the last file's bytes.
struct STitleLane {
    CTitleFrameRenderer renderer;
    CTitleFrameFit fit;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> jpeg;
};

// Draws the title at time t and saves it fitted into a black canvas of the output size; false on
// failure. A frame the same as the lane's last one is that file again.
bool WriteTitleFrame(STitleLane& lane, const SC_Title_Profile& title, int timeMs, const std::wstring& path)
{
    Gdiplus::Bitmap* titleCanvas = lane.renderer.DrawFrame(title, timeMs);
    if (!titleCanvas)
        return false;
    if (!(lane.renderer.LastFrameRepeats() && !lane.jpeg.empty())) {
        // Averaged when the title is larger than the output, like every picture of the run.
        const CFrameCanvas* frame =
            lane.fit.Fit(*titleCanvas, lane.width, lane.height,
                         FitPictureToFrame(RECT{0, 0, lane.width, lane.height}, RECT{0, 0, title.width, title.height}));
        if (!frame || !EncodeCanvasAsJpeg(*frame, lane.jpeg))
            return false;
    }
    return WriteFileBytes(path, lane.jpeg);
}

} // namespace

std::wstring WriteTitleFrameFiles(const SC_Title_Profile& title, int width, int height, const std::wstring& folder,
                                  int lanes, const std::function<bool()>& stop)
{
    auto frameFile = [&folder](int number) { return folder + nsWin::Format(L"\\img%04d.jpg", number); };
    if (title.width <= 0 || title.height <= 0 || width <= 0 || height <= 0)
        return std::wstring();
    CFrameNumbers numbers(TitleFrameCount(title.totalTimeMs));
    std::atomic<int> lastWritten{0};
    RunFrameLanes(lanes, [&](int) {
        STitleLane lane;
        lane.width = width;
        lane.height = height;
        int frame = 0;
        while (!(stop && stop()) && numbers.Take(frame)) {
            const int number = frame + 1;
            if (!WriteTitleFrame(lane, title, TitleFrameTime(number), frameFile(number)))
                continue;
            int seen = lastWritten.load();
            while (seen < number && !lastWritten.compare_exchange_weak(seen, number)) {
            }
        }
    });
    return lastWritten.load() > 0 ? frameFile(lastWritten.load()) : std::wstring();
}
