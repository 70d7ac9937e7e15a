// Transition drawing primitives.
#include "engine/transitions/TransitionPrimitives.h"

#include <cmath>
#include <vector>

// Copies canvases onto a device context with GDI, whole or through a clip region, and builds the
// sweep region and the alpha matrix. Both circle functions get their region from one helper, so
// the inside and the outside meet at the same edge, and each drops the clip after its copy. The
// sweep region is a polygon whose tangents come from angles first narrowed by RoundToFloat. The
// volatile store there forces the value through a 32-bit float, so that no extra register
// precision survives the return.
float RoundToFloat(double value)
{
    volatile float stored = static_cast<float>(value);
    return stored;
}

void DrawBitmap(const CFrameCanvas& bitmap, HDC surface)
{
    BitBlt(surface, 0, 0, bitmap.Width(), bitmap.Height(), bitmap.DC(), 0, 0, SRCCOPY);
}

namespace {

nsWin::CRegionHandle CircleRegion(const CFrameCanvas& bitmap, int radius)
{
    const int cx = bitmap.Width() / 2;
    const int cy = bitmap.Height() / 2;
    return nsWin::CRegionHandle(CreateEllipticRgn(cx - radius, cy - radius, cx + radius, cy + radius));
}

} // namespace

void DrawCircleIn(HDC surface, int radius, const CFrameCanvas& bitmap)
{
    if (radius <= 0 || !bitmap.IsValid())
        return;
    const nsWin::CRegionHandle circle = CircleRegion(bitmap, radius);
    if (!circle.IsValid())
        return;
    const int cx = bitmap.Width() / 2;
    const int cy = bitmap.Height() / 2;
    // GDI clips with its own copy of the region, so the handle may be freed on return; resetting
    // to nullptr afterwards also drops any clip the caller had set.
    SelectClipRgn(surface, circle);
    BitBlt(surface, cx - radius, cy - radius, 2 * radius, 2 * radius, bitmap.DC(), cx - radius, cy - radius, SRCCOPY);
    SelectClipRgn(surface, nullptr);
}

void DrawCircleOut(int radius, HDC surface, const CFrameCanvas& bitmap)
{
    if (!bitmap.IsValid())
        return;
    // With a radius of 0 or less this rectangle stays whole and the full bitmap is copied.
    nsWin::CRegionHandle outside(CreateRectRgn(0, 0, bitmap.Width(), bitmap.Height()));
    if (!outside.IsValid())
        return;
    if (radius > 0) {
        const nsWin::CRegionHandle circle = CircleRegion(bitmap, radius);
        if (!circle.IsValid())
            return;
        // XOR cuts the circle out of the rectangle. Parts of a large circle beyond the bitmap's
        // edges join the region instead, but DrawBitmap copies nothing there.
        CombineRgn(outside, outside, circle, RGN_XOR);
    }
    SelectClipRgn(surface, outside);
    DrawBitmap(bitmap, surface);
    SelectClipRgn(surface, nullptr);
}

nsWin::CRegionHandle CreateSweepRegion(int width, int height, float angle)
{
    const int cx = width / 2;
    const int cy = height / 2;
    // The negated comparison also sends NaN to the empty region.
    if (!(angle > 0.0f) || angle > 360.0f)
        return nsWin::CRegionHandle(CreateRectRgn(0, 0, 0, 0));
    if (angle == 360.0f)
        return nsWin::CRegionHandle(CreateRectRgn(0, 0, width, height));

    const auto tangent = [](double quadrantAngle) {
        const float stored = RoundToFloat(quadrantAngle);
        return std::tan(stored * 3.1415926535 / 180.0);
    };
    // The outline runs from top centre to the centre, out to where the ray meets the edge, then
    // back anticlockwise through the corners passed.
    std::vector<POINT> points = {{cx, 0}, {cx, cy}};
    const auto add = [&points](double x, double y) { points.push_back({static_cast<LONG>(x), static_cast<LONG>(y)}); };
    if (angle < 90.0f) {
        const double t = tangent(angle);
        // Decides whether the ray leaves through the right side or the top. For 200 x 100, 80
        // degrees gives 50 * 5.67 = 283 > 100, so it ends at (200, 33); 30 degrees ends at (128,
        // 0).
        if (static_cast<int>(cy * t) > cx) {
            add(width, cy - static_cast<int>(cx / t));
            add(width, 0);
        } else {
            add(static_cast<int>(cx + cy * t), 0);
        }
    } else if (angle == 90.0f) {
        // The right angles get fixed points, as the tangent grows without bound towards them.
        add(width, cy);
        add(width, 0);
    } else if (angle < 180.0f) {
        const double t = tangent(angle - 90.0);
        if (cy >= cx * t) {
            add(width, static_cast<int>(cy + cx * t));
            add(width, 0);
        } else {
            add(static_cast<int>(cx + cy / t), height);
            add(width, height);
            add(width, 0);
        }
    } else if (angle == 180.0f) {
        add(cx, height);
        add(width, height);
        add(width, 0);
    } else if (angle < 270.0f) {
        const double t = tangent(angle - 180.0);
        if (cx >= cy * t) {
            add(static_cast<int>(cx - cy * t), height);
        } else {
            add(0, static_cast<int>(cy + cx / t));
            add(0, height);
        }
        add(width, height);
        add(width, 0);
    } else if (angle == 270.0f) {
        add(0, cy);
        add(0, height);
        add(width, height);
        add(width, 0);
    } else {
        const double t = tangent(angle - 270.0);
        if (cy >= cx * t) {
            add(0, cy - static_cast<int>(cx * t));
        } else {
            add(static_cast<int>(cx - cy / t), 0);
            add(0, 0);
        }
        add(0, height);
        add(width, height);
        add(width, 0);
    }
    points.push_back({cx, 0});
    return nsWin::CRegionHandle(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
}

Gdiplus::Status SetImageAttributesAlpha(Gdiplus::ImageAttributes& attributes, float opacity)
{
    Gdiplus::ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i)
        matrix.m[i][i] = 1.0f;
    // Only the alpha-to-alpha entry departs from the identity.
    matrix.m[3][3] = opacity;
    return attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeDefault);
}
