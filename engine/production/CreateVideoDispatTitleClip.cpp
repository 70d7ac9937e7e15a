// The title card's frames for its clip: every 40 ms, drawn at its own size and fitted into the output frame.
#include "engine/production/CreateVideoDispat.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/Format.h"
#include "engine/production/EncoderCommands.h"
#include "engine/records/TitleProfile.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/titles/TitleRender.h"

using nsWin::Format;

namespace {

constexpr int kFrameIntervalMs = 40;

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

std::wstring CCreateVideoDispat::BuildTitleCommand(SC_Slide_Item& slide, const std::wstring& output)
{
    const std::wstring folder = m_tempFolder + L"\\TitleImage";
    CreateDirectoryW(folder.c_str(), nullptr);
    const SC_Title_Profile* title = slide.titleProfile;
    const int total = title ? title->totalTimeMs : -1;
    std::wstring lastWritten;
    if (title && total >= 0) {
        int number = 1;
        for (int t = 0; t <= total; t += kFrameIntervalMs, ++number) {
            if (IsStopping())
                break; // the run is ending: the clip will not be made
            const std::wstring path = folder + Format(L"\\img%04d.jpg", number);
            if (WriteTitleFrame(*title, t, m_codec.width, m_codec.height, path))
                lastWritten = path;
        }
    }
    slide.lastFramePath = lastWritten;
    return BuildTitleClipCommand(folder, SilenceTrackPath(), m_codec.width, m_codec.height, m_encoderOptions,
                                 total, output);
}
