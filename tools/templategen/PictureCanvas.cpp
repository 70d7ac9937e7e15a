// Drawing helpers for the generated template pictures.
#include "tools/templategen/PictureCanvas.h"

#include <algorithm>

#include "common/GdiplusEncoders.h"

namespace templategen {

// Builds a picture in an off-screen ARGB bitmap through one graphics object attached to it for the
// canvas's whole life. The bitmap starts fully transparent, and whatever no drawing call touches
// stays so. The helpers here and drawing done through G() land on the same bitmap, later calls
// over earlier ones. The save methods end the path: both flush pending drawing, then PNG keeps the
// alpha while JPEG goes through an opaque copy.
CCanvas::CCanvas(int width, int height)
    : m_width(width), m_height(height), m_bitmap(std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB))
{
    m_graphics = std::make_unique<Gdiplus::Graphics>(m_bitmap.get());
    m_graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    m_graphics->SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    m_graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
}

void CCanvas::VerticalGradient(const std::vector<Gdiplus::Color>& colours, float top, float height)
{
    // A negative height means down to the bottom edge: on a 540 high canvas with top 335 it
    // becomes 205.
    if (height < 0)
        height = static_cast<float>(m_height) - top;
    if (colours.size() < 2 || height <= 0)
        return;
    // One band per pair of colours: simpler for every GDI+ than an interpolation table.
    const float band = height / static_cast<float>(colours.size() - 1);
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
        const float y = top + band * static_cast<float>(i);
        // A linear gradient brush repeats outside its line, so the line runs one pixel past the
        // band at both ends; otherwise an edge row could show the opposite colour.
        Gdiplus::LinearGradientBrush brush(Gdiplus::PointF(0, y - 1), Gdiplus::PointF(0, y + band + 1), colours[i],
                                           colours[i + 1]);
        // The extra pixel hides the seam to the next band. The last band also spills one pixel
        // below the requested height, so paint what lies underneath afterwards.
        m_graphics->FillRectangle(&brush, Gdiplus::RectF(0, y, static_cast<float>(m_width), band + 1));
    }
}

void CCanvas::Vignette(Gdiplus::Color edge)
{
    Gdiplus::GraphicsPath ellipse;
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    // The ellipse is larger than the canvas because the brush paints nothing outside its path. The
    // corners lie at about 0.91 of its radius, so they are still covered.
    ellipse.AddEllipse(Gdiplus::RectF(-w * 0.25f, -h * 0.3f, w * 1.5f, h * 1.6f));
    Gdiplus::PathGradientBrush brush(&ellipse);
    // Same colour with alpha 0, so only the opacity changes towards the edge, not the hue.
    brush.SetCenterColor(Gdiplus::Color(0, edge.GetR(), edge.GetG(), edge.GetB()));
    Gdiplus::Color rim = edge;
    INT count = 1;
    brush.SetSurroundColors(&rim, &count);
    brush.SetFocusScales(0.55f, 0.55f);
    m_graphics->FillRectangle(&brush, Gdiplus::RectF(0, 0, w, h));
}

void CCanvas::SoftDisc(float cx, float cy, float radius, Gdiplus::Color centre, Gdiplus::Color rim)
{
    Gdiplus::GraphicsPath disc;
    disc.AddEllipse(Gdiplus::RectF(cx - radius, cy - radius, 2 * radius, 2 * radius));
    Gdiplus::PathGradientBrush brush(&disc);
    brush.SetCenterColor(centre);
    INT count = 1;
    brush.SetSurroundColors(&rim, &count);
    m_graphics->FillPath(&brush, &disc);
}

bool CCanvas::SaveJpeg(const std::wstring& path)
{
    m_graphics->Flush(Gdiplus::FlushIntentionSync);
    // JPEG has no alpha: flatten onto black first.
    Gdiplus::Bitmap flat(m_width, m_height, PixelFormat24bppRGB);
    {
        // The block ends this graphics before the encoder reads the flat bitmap.
        Gdiplus::Graphics graphics(&flat);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        graphics.DrawImage(m_bitmap.get(), Gdiplus::Rect(0, 0, m_width, m_height));
    }
    return SaveImageWithEncoder(flat, path, L"image/jpeg");
}

bool CCanvas::SavePng(const std::wstring& path)
{
    m_graphics->Flush(Gdiplus::FlushIntentionSync);
    return SaveImageWithEncoder(*m_bitmap, path, L"image/png");
}

} // namespace templategen
