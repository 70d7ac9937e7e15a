// The title card's frames for its clip: every 40 ms, drawn at its own size and fitted into the output frame.
#include "engine/CreateVideoDispat.h"

#include <objidl.h>

#include <gdiplus.h>

#include "common/Format.h"
#include "engine/EncoderCommands.h"
#include "engine/TitleProfile.h"
#include "engine/TitleRenderer.h"
#include "engine/TransitionRenderer.h"

using nsWin::Format;

namespace {

constexpr int kFrameIntervalMs = 40;

// Draws the title at time t into a black canvas of the output size and saves it; false on failure.
bool WriteTitleFrame(const SC_Title_Profile& title, int timeMs, int width, int height, const std::wstring& path)
{
    if (title.width <= 0 || title.height <= 0 || width <= 0 || height <= 0)
        return false;
    Gdiplus::Bitmap titleCanvas(title.width, title.height, PixelFormat32bppARGB);
    Gdiplus::Bitmap frame(width, height, PixelFormat32bppARGB);
    if (titleCanvas.GetLastStatus() != Gdiplus::Ok || frame.GetLastStatus() != Gdiplus::Ok)
        return false;
    {
        Gdiplus::Graphics graphics(&titleCanvas);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        for (const SC_Title_Image& image : title.images)
            if (IsVisibleAt(image, timeMs))
                DrawTitleImageItem(graphics, image);
        for (const SC_Title_Text& text : title.texts)
            if (IsVisibleAt(text, timeMs))
                DrawTitleTextItem(graphics, text, timeMs, title.width, title.height);
    }
    {
        Gdiplus::Graphics graphics(&frame);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        const RECT fitted = FitPictureToFrame(RECT{0, 0, width, height}, RECT{0, 0, title.width, title.height});
        graphics.DrawImage(&titleCanvas, Gdiplus::Rect(fitted.left, fitted.top, fitted.right - fitted.left,
                                                       fitted.bottom - fitted.top));
    }
    CLSID jpeg;
    return GetJpegEncoderClsid(&jpeg) && frame.Save(path.c_str(), &jpeg, nullptr) == Gdiplus::Ok;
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
            const std::wstring path = folder + Format(L"\\img%04d.jpg", number);
            if (WriteTitleFrame(*title, t, m_codec.width, m_codec.height, path))
                lastWritten = path;
        }
    }
    slide.lastFramePath = lastWritten;
    return BuildTitleClipCommand(folder, SilenceTrackPath(), m_codec.width, m_codec.height, m_encoderOptions,
                                 total, output);
}
