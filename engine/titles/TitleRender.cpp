// Drawing title frames with GDI+. Nothing is kept between calls: pictures, fonts and brushes
// are made and freed per element and frame.
#include "engine/titles/TitleRender.h"

#include <algorithm>
#include <atomic>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleFont.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

std::atomic<int> g_previewClock{0};

// Puts back the graphics settings an element changes.
class CGraphicsStateScope {
public:
    explicit CGraphicsStateScope(Gdiplus::Graphics& graphics) : m_graphics(graphics), m_state(graphics.Save()) {}
    ~CGraphicsStateScope() { m_graphics.Restore(m_state); }
    CGraphicsStateScope(const CGraphicsStateScope&) = delete;
    CGraphicsStateScope& operator=(const CGraphicsStateScope&) = delete;

private:
    Gdiplus::Graphics& m_graphics;
    Gdiplus::GraphicsState m_state;
};

Gdiplus::Color BrushColor(COLORREF color, int alpha)
{
    return Gdiplus::Color(static_cast<BYTE>(std::clamp(alpha, 0, 255)), GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

int GetTitlePreviewClock() { return g_previewClock.load(); }
void SetTitlePreviewClock(int value) { g_previewClock.store(value); }

Gdiplus::SizeF MeasureTitleText(Gdiplus::Graphics& graphics, const SC_Title_Text& text, const Gdiplus::Font& font,
                                const Gdiplus::StringFormat& format)
{
    Gdiplus::RectF box;
    graphics.MeasureString(text.content.c_str(), static_cast<INT>(text.content.size()), &font, Gdiplus::PointF(0, 0),
                           &format, &box);
    return Gdiplus::SizeF(box.Width, box.Height);
}

void DrawTitleImageItem(Gdiplus::Graphics& graphics, const SC_Title_Image& image)
{
    if (image.style != 0 || image.path.empty())
        return;
    // Loaded like every picture of the run: upright, and refused when it claims to be huge.
    const auto loaded = LoadPictureFile(image.path);
    if (!loaded)
        return;
    Gdiplus::Bitmap& picture = *loaded;
    const CGraphicsStateScope state(graphics);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const RECT& at = image.location;
    if (at.left == -1 && at.top == -1) {
        graphics.DrawImage(&picture, Gdiplus::Rect(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight())));
        return;
    }
    if (at.right <= at.left || at.bottom <= at.top)
        return;
    // Mirrored edges keep a scaled picture's border from fading into transparency.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(&picture, Gdiplus::Rect(at.left, at.top, at.right - at.left, at.bottom - at.top), 0, 0,
                       static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()), Gdiplus::UnitPixel, &edges);
}

namespace {

// A text element as it is drawn at a time t: its font (a zoomed one for style 1) and place.
struct SPlacedTitleText {
    STitleFont font;
    std::unique_ptr<Gdiplus::Font> zoomed;
    STitleTextPlacement place;
    Gdiplus::SizeF measured{0, 0};

    const Gdiplus::Font* DrawFont() const { return zoomed ? zoomed.get() : font.font.get(); }
};

// False when nothing of the element is drawn at t.
bool PlaceTitleTextAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy,
                      const Gdiplus::StringFormat& format, SPlacedTitleText& placed)
{
    if (text.style < 0 || text.style >= kTitleStyleCount || text.content.empty())
        return false;
    placed.font = MakeTitleFont(ParseTitleFontSpec(text.font));
    if (!placed.font.font)
        return false;
    if (TitleStyleNeedsMeasure(text.style))
        placed.measured = MeasureTitleText(graphics, text, *placed.font.font, format);
    placed.place = PlaceTitleText(text.style, text.start, text.stop, timeMs, static_cast<float>(text.location.left),
                                  static_cast<float>(text.location.top), cx, cy, placed.measured.Width,
                                  placed.measured.Height);
    if (!placed.place.draw)
        return false;
    // Zooming (style 1) draws with a regular font of the same family, growing from size 0;
    // a font of size 0 cannot be made, so the first frame stays empty.
    if (text.style == 1) {
        placed.zoomed = placed.font.family->MakeFont(placed.font.font->GetSize() * placed.place.fontScale,
                                                     Gdiplus::FontStyleRegular);
        if (!placed.zoomed)
            return false;
    }
    return true;
}

} // namespace

void DrawTitleTextItem(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy)
{
    const Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    SPlacedTitleText placed;
    if (!PlaceTitleTextAt(graphics, text, timeMs, cx, cy, format, placed))
        return;
    const STitleTextPlacement& place = placed.place;
    const Gdiplus::SolidBrush brush(BrushColor(text.color, place.alpha));
    const CGraphicsStateScope state(graphics);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const INT length = static_cast<INT>(text.content.size());
    if (place.inRectangle) {
        const Gdiplus::RectF layout(place.x, place.y, place.width, place.height);
        graphics.DrawString(text.content.c_str(), length, placed.DrawFont(), layout, &format, &brush);
    } else {
        graphics.DrawString(text.content.c_str(), length, placed.DrawFont(), Gdiplus::PointF(place.x, place.y), &format,
                            &brush);
    }
}

Gdiplus::RectF TitleTextBoxAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy)
{
    const Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    SPlacedTitleText placed;
    if (!IsVisibleAt(text, timeMs) || !PlaceTitleTextAt(graphics, text, timeMs, cx, cy, format, placed))
        return Gdiplus::RectF();
    const STitleTextPlacement& place = placed.place;
    Gdiplus::RectF box;
    const INT length = static_cast<INT>(text.content.size());
    if (place.inRectangle) {
        // The text takes the measured size inside its layout rectangle, which may be wider.
        const Gdiplus::RectF layout(place.x, place.y, place.width, place.height);
        graphics.MeasureString(text.content.c_str(), length, placed.DrawFont(), layout, &format, &box);
    } else {
        graphics.MeasureString(text.content.c_str(), length, placed.DrawFont(), Gdiplus::PointF(place.x, place.y),
                               &format, &box);
    }
    return box;
}

void DrawTitleElements(Gdiplus::Graphics& graphics, const SC_Title_Profile& title, int timeMs)
{
    for (const SC_Title_Image& image : title.images)
        if (IsVisibleAt(image, timeMs))
            DrawTitleImageItem(graphics, image);
    for (const SC_Title_Text& text : title.texts)
        if (IsVisibleAt(text, timeMs))
            DrawTitleTextItem(graphics, text, timeMs, title.width, title.height);
}

std::unique_ptr<Gdiplus::Bitmap> RenderTitleFrameAt(const SC_Title_Profile& title, int timeMs)
{
    if (title.width <= 0 || title.height <= 0)
        return nullptr;
    auto frame = std::make_unique<Gdiplus::Bitmap>(title.width, title.height, PixelFormat32bppARGB);
    if (frame->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    {
        Gdiplus::Graphics graphics(frame.get());
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return nullptr;
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        DrawTitleElements(graphics, title, timeMs);
    }
    return frame;
}

Gdiplus::Bitmap* RenderTitleFrame(const SC_Title_Profile& title)
{
    return RenderTitleFrameAt(title, GetTitlePreviewClock()).release();
}
