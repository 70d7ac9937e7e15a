// Drawing helpers for the generated template pictures.
#include "tools/templategen/PictureCanvas.h"

#include <algorithm>

#include "engine/TitleImageFile.h"

namespace templategen {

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
    if (height < 0)
        height = static_cast<float>(m_height) - top;
    if (colours.size() < 2 || height <= 0)
        return;
    // One band per pair of colours: simpler for every GDI+ than an interpolation table.
    const float band = height / static_cast<float>(colours.size() - 1);
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
        const float y = top + band * static_cast<float>(i);
        Gdiplus::LinearGradientBrush brush(Gdiplus::PointF(0, y - 1), Gdiplus::PointF(0, y + band + 1), colours[i], colours[i + 1]);
        m_graphics->FillRectangle(&brush, Gdiplus::RectF(0, y, static_cast<float>(m_width), band + 1));
    }
}

void CCanvas::Vignette(Gdiplus::Color edge)
{
    Gdiplus::GraphicsPath ellipse;
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    ellipse.AddEllipse(Gdiplus::RectF(-w * 0.25f, -h * 0.3f, w * 1.5f, h * 1.6f));
    Gdiplus::PathGradientBrush brush(&ellipse);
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
        Gdiplus::Graphics graphics(&flat);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        graphics.DrawImage(m_bitmap.get(), Gdiplus::Rect(0, 0, m_width, m_height));
    }
    return SaveImageFile(flat, path, L"image/jpeg");
}

bool CCanvas::SavePng(const std::wstring& path)
{
    m_graphics->Flush(Gdiplus::FlushIntentionSync);
    return SaveImageFile(*m_bitmap, path, L"image/png");
}

std::unique_ptr<Gdiplus::Bitmap> ShrinkAveraged(Gdiplus::Bitmap& source, int width, int height)
{
    const int sw = static_cast<int>(source.GetWidth());
    const int sh = static_cast<int>(source.GetHeight());
    auto target = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0)
        return target;
    Gdiplus::Rect sourceRect(0, 0, sw, sh);
    Gdiplus::Rect targetRect(0, 0, width, height);
    Gdiplus::BitmapData in{};
    Gdiplus::BitmapData out{};
    if (source.LockBits(&sourceRect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &in) != Gdiplus::Ok)
        return target;
    if (target->LockBits(&targetRect, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &out) != Gdiplus::Ok) {
        source.UnlockBits(&in);
        return target;
    }
    for (int y = 0; y < height; ++y) {
        const int y0 = y * sh / height;
        const int y1 = std::max(y0 + 1, (y + 1) * sh / height);
        auto* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(out.Scan0) + y * out.Stride);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * sw / width;
            const int x1 = std::max(x0 + 1, (x + 1) * sw / width);
            unsigned long long sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const auto* line = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(in.Scan0) + sy * in.Stride);
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (line[sx] >> (8 * c)) & 0xFF;
            }
            const unsigned long long count = static_cast<unsigned long long>(x1 - x0) * (y1 - y0);
            DWORD pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<DWORD>((sum[c] + count / 2) / count) << (8 * c);
            row[x] = pixel;
        }
    }
    target->UnlockBits(&out);
    source.UnlockBits(&in);
    return target;
}

} // namespace templategen
