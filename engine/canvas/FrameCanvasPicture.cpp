// Picture loading and fitting onto canvases.
#include "engine/canvas/FrameCanvasPicture.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/JpegPictureDecode.h"
#include "common/AreaResample.h"
#include "common/JpegOrientation.h"
#include "common/PictureHeader.h"
#include "common/PictureFile.h"
#include "common/UprightPicture.h"

namespace {

// GDI+ scaling for pictures drawn larger: the edge pixels are mirrored so that the border does not
// fade into transparency.
void DrawEnlarged(Gdiplus::Bitmap& picture, CFrameCanvas& canvas, const RECT& target)
{
    auto surface = canvas.WrapForGdiplus(PixelFormat32bppARGB);
    if (!surface)
        return;
    Gdiplus::Graphics graphics(surface.get());
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    const Gdiplus::Rect destination(target.left, target.top, target.right - target.left, target.bottom - target.top);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    graphics.FillRectangle(&black, destination);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
    graphics.DrawImage(&picture, destination, 0, 0, static_cast<INT>(picture.GetWidth()),
                       static_cast<INT>(picture.GetHeight()), Gdiplus::UnitPixel, &attributes);
}

} // namespace

void DrawPictureIntoRect(Gdiplus::Bitmap& picture, CFrameCanvas& canvas, const RECT& target)
{
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    const int pictureWidth = static_cast<int>(picture.GetWidth());
    const int pictureHeight = static_cast<int>(picture.GetHeight());
    if (!canvas.IsValid() || width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return;
    if (width > pictureWidth && height > pictureHeight) {
        DrawEnlarged(picture, canvas, target);
        return;
    }
    const RECT bounds{0, 0, canvas.Width(), canvas.Height()};
    RECT visible{};
    if (!IntersectRect(&visible, &target, &bounds))
        return;
    GdiFlush();
    if (EqualRect(&visible, &target)) {
        DWORD* origin = canvas.Row(target.top) + target.left;
        ResampleBitmapByArea(picture, origin, canvas.Width(), width, height, EAreaAlpha::OverBlack);
        return;
    }
    // Partly outside: averaged at full size, then the visible part copied.
    std::vector<DWORD> scratch(static_cast<size_t>(width) * height, kCanvasBlack);
    if (!ResampleBitmapByArea(picture, scratch.data(), width, width, height, EAreaAlpha::OverBlack))
        return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const DWORD* from = scratch.data() + static_cast<size_t>(y - target.top) * width + (visible.left - target.left);
        std::copy_n(from, visible.right - visible.left, canvas.Row(y) + visible.left);
    }
}

void DrawPictureFitted(Gdiplus::Bitmap& picture, CFrameCanvas& canvas)
{
    canvas.Fill(kCanvasBlack);
    const RECT frame{0, 0, canvas.Width(), canvas.Height()};
    const RECT size{0, 0, static_cast<LONG>(picture.GetWidth()), static_cast<LONG>(picture.GetHeight())};
    const RECT fitted = FitPictureToFrame(frame, size);
    if (!IsEmptyFit(fitted))
        DrawPictureIntoRect(picture, canvas, fitted);
}

namespace {

// A JPEG photo decoded no larger than its place in the frame needs, upright, and drawn where the
// whole picture would be: the place is fitted from the stored size, not from the reduced one, so
// the picture lands on the same pixels either way. False when libjpeg cannot read it.
bool DrawJpegFitted(const std::wstring& path, CFrameCanvas& canvas)
{
    const int tag = ReadJpegOrientationTag(path.c_str());
    const bool swaps = TagSwapsSides(tag);
    RECT fitted{};
    auto choose = [&](SIZE stored) {
        const RECT upright{0, 0, swaps ? stored.cy : stored.cx, swaps ? stored.cx : stored.cy};
        fitted = FitPictureToFrame(RECT{0, 0, canvas.Width(), canvas.Height()}, upright);
        const SIZE place{fitted.right - fitted.left, fitted.bottom - fitted.top};
        return JpegScaleDenominator(stored, swaps ? SIZE{place.cy, place.cx} : place);
    };
    const auto picture = DecodeJpegScaled(path, choose);
    if (!picture)
        return false;
    TurnUprightByTag(*picture, tag);
    canvas.Fill(kCanvasBlack);
    if (!IsEmptyFit(fitted))
        DrawPictureIntoRect(*picture, canvas, fitted);
    return true;
}

} // namespace

bool BuildPictureCanvas(const std::wstring& path, int width, int height, CFrameCanvas& canvas)
{
    if (!canvas.Create(width, height))
        return false;
    // Refused as LoadPictureFile refuses: before any decoder sees a header that claims too much.
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES || IsPictureRefused(path.c_str()))
        return false;
    if (DrawJpegFitted(path, canvas))
        return true;
    const auto picture = LoadPictureFile(path);
    if (!picture)
        return false;
    DrawPictureFitted(*picture, canvas);
    return true;
}
