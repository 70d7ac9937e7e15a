// Drawing title frames with GDI+. These functions keep nothing between calls (pictures and fonts are
// made per element and frame); CTitleFrameRenderer keeps them for a whole run.
#include "engine/titles/TitleRender.h"

#include <algorithm>
#include <atomic>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleElementDraw.h"

namespace {

// Draws a title's pictures and texts onto a GDI+ surface for one moment in time. A text takes two
// steps: PlaceTitleTextAt measures and fits it into its face once, then finds its position, alpha
// and font for the time, and DrawPlacedTitleText puts the result on the surface. TitleTextBoxAt
// shares the first step but measures instead of drawing. A caller that keeps the face between
// frames saves the measuring. This clock is the one value held across calls, and RenderTitleFrame
// takes its time from it.
std::atomic<int> g_previewClock{0};

// Puts back the graphics settings an element changes.
class CGraphicsStateScope {
public:
    // The settings return in the destructor, so the early returns in DrawTitlePicture restore them
    // too. The Graphics must outlive the scope.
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
    // Without the clamp the cast to BYTE would wrap: a text placed just before its start can get a
    // slightly negative alpha, and -1 would become 255, fully opaque.
    return Gdiplus::Color(static_cast<BYTE>(std::clamp(alpha, 0, 255)), GetRValue(color), GetGValue(color),
                          GetBValue(color));
}

} // namespace

int GetTitlePreviewClock()
{
    return g_previewClock.load();
}
void SetTitlePreviewClock(int value)
{
    g_previewClock.store(value);
}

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
    if (loaded)
        DrawTitlePicture(graphics, image, *loaded);
}

void DrawTitlePicture(Gdiplus::Graphics& graphics, const SC_Title_Image& image, Gdiplus::Bitmap& picture)
{
    if (image.style != 0)
        return;
    const CGraphicsStateScope state(graphics);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    const RECT& at = image.location;
    // A left and top of -1 mean no location, and this is tested before the empty-rectangle check
    // so that right and bottom do not matter. The size is given in pixels because GDI+ would
    // otherwise scale the picture by its stored resolution.
    if (at.left == -1 && at.top == -1) {
        graphics.DrawImage(
            &picture, Gdiplus::Rect(0, 0, static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight())));
        return;
    }
    // An empty or reversed rectangle draws nothing.
    if (at.right <= at.left || at.bottom <= at.top)
        return;
    // Mirrored edges keep a scaled picture's border from fading into transparency.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(&picture, Gdiplus::Rect(at.left, at.top, at.right - at.left, at.bottom - at.top), 0, 0,
                       static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()), Gdiplus::UnitPixel,
                       &edges);
}

// Checked before a font is made or a text measured, so an unknown style or an empty text costs
// nothing.
bool TitleTextCanDraw(const SC_Title_Text& text)
{
    return text.style >= 0 && text.style < kTitleStyleCount && !text.content.empty();
}

namespace {

// Measures the text and fits it into the frame: every word shows, at the element's own size and
// place where it can.
void FitTitleTextFace(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int cx, int cy,
                      const Gdiplus::StringFormat& format, STitleTextFace& face)
{
    // Set before the work, so the fit is done once per face even when no smaller font can be made.
    face.measured = true;
    const Gdiplus::Font& own = *face.font->font;
    face.size = MeasureTitleText(graphics, text, own, format);
    const float left = static_cast<float>(text.location.left);
    const float top = static_cast<float>(text.location.top);
    STitleTextFit fit = FitTitleTextIntoFrame(text.style, left, top, face.size.Width, face.size.Height, cx, cy);
    // Hinted text does not shrink quite in proportion: measured again, and made smaller again
    // while it is still too wide.
    float scale = 1.0f;
    for (int attempt = 0; attempt < 4 && fit.scale < 1.0f; ++attempt) {
        // The scale is always relative to the element's own size, so the steps multiply. A text
        // 800 wide in a 640 frame gets 0.8, and a 40 font becomes 32; if that still measures 648,
        // the next scale is 0.8 * 640/648 * 0.99, about 0.782, for a font of about 31.3. The extra
        // 1% helps the retries to end within the four attempts.
        scale *= fit.scale * (attempt == 0 ? 1.0f : 0.99f);
        std::unique_ptr<Gdiplus::Font> smaller = face.font->family->MakeFont(own.GetSize() * scale, own.GetStyle());
        // The size, font and fit of the last attempt that worked stay together and are used as
        // they are.
        if (!smaller)
            break;
        face.size = MeasureTitleText(graphics, text, *smaller, format);
        face.smaller = std::move(smaller);
        fit = FitTitleTextIntoFrame(text.style, left, top, face.size.Width, face.size.Height, cx, cy);
    }
    face.x = fit.x;
    face.y = fit.y;
}

} // namespace

// Gives false when nothing is to be drawn: the font or its family is missing, the style has no
// running time, or the zoomed font cannot be made. Unless the text zooms, placed.font points to a
// font held by the face or its STitleFont, so those must outlive placed.
bool PlaceTitleTextAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy,
                      const Gdiplus::StringFormat& format, STitleTextFace& face, SPlacedTitleText& placed)
{
    if (!face.font || !face.font->font || !face.font->family)
        return false;
    if (!face.measured)
        FitTitleTextFace(graphics, text, cx, cy, format, face);
    placed.place = PlaceTitleText(text.style, text.start, text.stop, timeMs, face.x, face.y, cx, cy, face.size.Width,
                                  face.size.Height);
    if (!placed.place.draw)
        return false;
    const Gdiplus::Font* font = face.smaller ? face.smaller.get() : face.font->font.get();
    placed.font = font;
    // Zooming (style 1) draws with a regular font of the same family, growing from size 0;
    // a font of size 0 cannot be made, so the first frame stays empty.
    if (text.style == 1) {
        // The zoom starts from the fitted size, not the element's own: a fitted font of 32 at
        // fontScale 0.25 is drawn at 8.
        placed.zoomed =
            face.font->family->MakeFont(font->GetSize() * placed.place.fontScale, Gdiplus::FontStyleRegular);
        if (!placed.zoomed)
            return false;
        // Points to the font object that zoomed owns, not into placed itself, so the pointer stays
        // good when placed is moved.
        placed.font = placed.zoomed.get();
    }
    return true;
}

void DrawPlacedTitleText(Gdiplus::Graphics& graphics, const SC_Title_Text& text, const SPlacedTitleText& placed,
                         const Gdiplus::StringFormat& format)
{
    const STitleTextPlacement& place = placed.place;
    const Gdiplus::SolidBrush brush(BrushColor(text.color, place.alpha));
    const CGraphicsStateScope state(graphics);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    const INT length = static_cast<INT>(text.content.size());
    // The rectangle gives the text a width to be laid out in, while the point form ignores the
    // width and height of the place.
    if (place.inRectangle) {
        const Gdiplus::RectF layout(place.x, place.y, place.width, place.height);
        graphics.DrawString(text.content.c_str(), length, placed.font, layout, &format, &brush);
    } else {
        graphics.DrawString(text.content.c_str(), length, placed.font, Gdiplus::PointF(place.x, place.y), &format,
                            &brush);
    }
}

// Does not check whether the text is visible at timeMs; DrawTitleElements does that before the
// call.
void DrawTitleTextItem(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy)
{
    const Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    if (!TitleTextCanDraw(text))
        return;
    // The order of these locals matters: the face points to the font and placed may point to
    // either one's font, and they are destroyed in reverse order.
    const STitleFont font = MakeTitleFont(ParseTitleFontSpec(text.font));
    STitleTextFace face{&font};
    SPlacedTitleText placed;
    if (PlaceTitleTextAt(graphics, text, timeMs, cx, cy, format, face, placed))
        DrawPlacedTitleText(graphics, text, placed, format);
}

// Unlike DrawTitleTextItem it tests the visibility itself, so it can be asked about any time. The
// box is measured with the font the drawing would use, including a shrunk or zoomed one.
Gdiplus::RectF TitleTextBoxAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy)
{
    const Gdiplus::StringFormat format(0, LANG_NEUTRAL);
    if (!IsVisibleAt(text, timeMs) || !TitleTextCanDraw(text))
        return Gdiplus::RectF();
    const STitleFont font = MakeTitleFont(ParseTitleFontSpec(text.font));
    STitleTextFace face{&font};
    SPlacedTitleText placed;
    if (!PlaceTitleTextAt(graphics, text, timeMs, cx, cy, format, face, placed))
        return Gdiplus::RectF();
    const STitleTextPlacement& place = placed.place;
    Gdiplus::RectF box;
    const INT length = static_cast<INT>(text.content.size());
    if (place.inRectangle) {
        // The text takes the measured size inside its layout rectangle, which may be wider.
        const Gdiplus::RectF layout(place.x, place.y, place.width, place.height);
        graphics.MeasureString(text.content.c_str(), length, placed.font, layout, &format, &box);
    } else {
        graphics.MeasureString(text.content.c_str(), length, placed.font, Gdiplus::PointF(place.x, place.y), &format,
                               &box);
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
        // The Graphics ends with this block, before the bitmap is handed to the caller.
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
