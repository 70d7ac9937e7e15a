// The glyph set: each glyph is a few strokes and fills on the 24 x 24 grid.
#include "tools/skingen/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace skingen {

namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

class CPen24 {
public:
    CPen24(Gdiplus::Graphics& g, const Gdiplus::Color& ink, float stroke)
        : m_g(g), m_ink(ink), m_pen(ink, stroke), m_brush(ink)
    {
        m_pen.SetStartCap(Gdiplus::LineCapRound);
        m_pen.SetEndCap(Gdiplus::LineCapRound);
        m_pen.SetLineJoin(Gdiplus::LineJoinRound);
    }
    void Line(float x1, float y1, float x2, float y2) { m_g.DrawLine(&m_pen, x1, y1, x2, y2); }
    void Lines(std::initializer_list<PointF> points)
    {
        std::vector<PointF> p(points);
        m_g.DrawLines(&m_pen, p.data(), static_cast<INT>(p.size()));
    }
    void Polygon(std::initializer_list<PointF> points, bool filled)
    {
        std::vector<PointF> p(points);
        if (filled)
            m_g.FillPolygon(&m_brush, p.data(), static_cast<INT>(p.size()));
        m_g.DrawPolygon(&m_pen, p.data(), static_cast<INT>(p.size()));
    }
    void Rect(float x, float y, float w, float h, float r, bool filled)
    {
        Gdiplus::GraphicsPath path;
        if (r <= 0) {
            path.AddRectangle(RectF(x, y, w, h));
        } else {
            const float d = r * 2;
            path.AddArc(x, y, d, d, 180, 90);
            path.AddArc(x + w - d, y, d, d, 270, 90);
            path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
            path.AddArc(x, y + h - d, d, d, 90, 90);
            path.CloseFigure();
        }
        if (filled)
            m_g.FillPath(&m_brush, &path);
        else
            m_g.DrawPath(&m_pen, &path);
    }
    void Circle(float cx, float cy, float r, bool filled)
    {
        if (filled)
            m_g.FillEllipse(&m_brush, cx - r, cy - r, 2 * r, 2 * r);
        else
            m_g.DrawEllipse(&m_pen, cx - r, cy - r, 2 * r, 2 * r);
    }
    void Arc(float cx, float cy, float r, float start, float sweep)
    {
        m_g.DrawArc(&m_pen, cx - r, cy - r, 2 * r, 2 * r, start, sweep);
    }
    void Text(const wchar_t* text, float x, float y, float w, float h, float size)
    {
        Gdiplus::FontFamily family(L"DejaVu Sans");
        Gdiplus::Font font(&family, size, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        m_g.DrawString(text, -1, &font, RectF(x, y, w, h), &format, &m_brush);
    }

private:
    Gdiplus::Graphics& m_g;
    Gdiplus::Color m_ink;
    Gdiplus::Pen m_pen;
    Gdiplus::SolidBrush m_brush;
};

using GlyphPainter = std::function<void(CPen24&)>;

const std::map<std::wstring, GlyphPainter>& Glyphs()
{
    static const std::map<std::wstring, GlyphPainter> glyphs = {
        {L"play",
         [](CPen24& p) {
             p.Polygon({{8, 5}, {19, 12}, {8, 19}}, true);
         }},
        {L"stop", [](CPen24& p) { p.Rect(6.5f, 6.5f, 11, 11, 1.5f, true); }},
        {L"pause",
         [](CPen24& p) {
             p.Rect(7, 6, 3, 12, 0.5f, true);
             p.Rect(14, 6, 3, 12, 0.5f, true);
         }},
        {L"plus",
         [](CPen24& p) {
             p.Line(12, 5, 12, 19);
             p.Line(5, 12, 19, 12);
         }},
        {L"minimize", [](CPen24& p) { p.Line(6, 16, 18, 16); }},
        {L"maximize",
         [](CPen24& p) {
             p.Rect(6, 6, 12, 12, 1, false);
             p.Line(6, 8, 18, 8);
         }},
        {L"close",
         [](CPen24& p) {
             p.Line(7, 7, 17, 17);
             p.Line(17, 7, 7, 17);
         }},
        {L"folder",
         [](CPen24& p) {
             p.Lines({{3, 18}, {3, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 18}, {3, 18}});
             p.Line(3, 11, 21, 11);
         }},
        {L"open",
         [](CPen24& p) {
             p.Lines({{3, 18}, {3, 6}, {9, 6}, {11, 8}, {18, 8}, {18, 11}});
             p.Lines({{3, 18}, {6, 11}, {22, 11}, {19, 18}, {3, 18}});
         }},
        {L"save",
         [](CPen24& p) {
             p.Lines({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}, {4, 4}});
             p.Rect(8, 4, 7, 5, 0, false);
             p.Rect(7.5f, 13, 9, 7, 0, false);
         }},
        {L"new",
         [](CPen24& p) {
             p.Lines({{14, 3}, {6, 3}, {6, 21}, {18, 21}, {18, 7}, {14, 3}, {14, 7}, {18, 7}});
             p.Line(12, 11, 12, 17);
             p.Line(9, 14, 15, 14);
         }},
        {L"more",
         [](CPen24& p) {
             p.Circle(6, 12, 1.8f, true);
             p.Circle(12, 12, 1.8f, true);
             p.Circle(18, 12, 1.8f, true);
         }},
        {L"menu",
         [](CPen24& p) {
             p.Line(5, 7, 19, 7);
             p.Line(5, 12, 19, 12);
             p.Line(5, 17, 19, 17);
         }},
        {L"image",
         [](CPen24& p) {
             p.Rect(3, 5, 18, 14, 2, false);
             p.Lines({{5, 17}, {10, 11}, {13, 14}, {15, 12}, {19, 17}});
             p.Circle(15.5f, 8.8f, 1.6f, true);
         }},
        {L"video",
         [](CPen24& p) {
             p.Rect(3, 6, 13, 12, 2, false);
             p.Polygon({{16, 10.5f}, {21, 7.5f}, {21, 16.5f}, {16, 13.5f}}, false);
         }},
        {L"music",
         [](CPen24& p) {
             p.Lines({{9, 17}, {9, 5}, {19, 3}, {19, 15}});
             p.Line(9, 9, 19, 7);
             p.Circle(6.8f, 17.2f, 2.4f, true);
             p.Circle(16.8f, 15.2f, 2.4f, true);
         }},
        {L"all",
         [](CPen24& p) {
             p.Rect(4, 4, 7, 7, 1.5f, false);
             p.Rect(13, 4, 7, 7, 1.5f, false);
             p.Rect(4, 13, 7, 7, 1.5f, false);
             p.Rect(13, 13, 7, 7, 1.5f, false);
         }},
        {L"title",
         [](CPen24& p) {
             p.Rect(3, 4, 18, 16, 2, false);
             p.Line(8, 9, 16, 9);
             p.Line(12, 9, 12, 16);
         }},
        {L"effect",
         [](CPen24& p) {
             p.Rect(3, 7, 11, 11, 1.5f, false);
             p.Rect(10, 4, 11, 11, 1.5f, true);
         }},
        {L"delete",
         [](CPen24& p) {
             p.Line(4, 7, 20, 7);
             p.Lines({{9, 7}, {9, 4}, {15, 4}, {15, 7}});
             p.Lines({{6, 7}, {7, 20}, {17, 20}, {18, 7}});
             p.Line(10, 10.5f, 10, 16.5f);
             p.Line(14, 10.5f, 14, 16.5f);
         }},
        {L"clear",
         [](CPen24& p) {
             p.Circle(12, 12, 8, false);
             p.Line(6.5f, 17.5f, 17.5f, 6.5f);
         }},
        {L"edit",
         [](CPen24& p) {
             p.Polygon({{5, 19}, {6, 15}, {16, 5}, {19, 8}, {9, 18}}, false);
             p.Line(14, 7, 17, 10);
         }},
        {L"link",
         [](CPen24& p) {
             p.Arc(8, 12, 4.5f, 60, 240);
             p.Arc(16, 12, 4.5f, 240, 240);
             p.Line(9, 12, 15, 12);
         }},
        {L"export",
         [](CPen24& p) {
             p.Lines({{13, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 11}});
             p.Line(11, 13, 20, 4);
             p.Lines({{14, 4}, {20, 4}, {20, 10}});
         }},
        {L"upload",
         [](CPen24& p) {
             p.Line(12, 16, 12, 4);
             p.Lines({{7, 9}, {12, 4}, {17, 9}});
             p.Lines({{4, 15}, {4, 20}, {20, 20}, {20, 15}});
         }},
        {L"import",
         [](CPen24& p) {
             p.Line(12, 3, 12, 14);
             p.Lines({{7, 9}, {12, 14}, {17, 9}});
             p.Lines({{4, 15}, {4, 20}, {20, 20}, {20, 15}});
         }},
        {L"device",
         [](CPen24& p) {
             p.Rect(7, 3, 10, 18, 2, false);
             p.Line(10.5f, 18, 13.5f, 18);
         }},
        {L"phone",
         [](CPen24& p) {
             p.Rect(7, 3, 10, 18, 2, false);
             p.Line(10.5f, 18, 13.5f, 18);
         }},
        {L"tablet",
         [](CPen24& p) {
             p.Rect(4, 3, 16, 18, 2, false);
             p.Line(10.5f, 18, 13.5f, 18);
         }},
        {L"tv",
         [](CPen24& p) {
             p.Rect(3, 5, 18, 12, 1.5f, false);
             p.Line(8, 20, 16, 20);
             p.Line(12, 17, 12, 20);
         }},
        {L"player",
         [](CPen24& p) {
             p.Rect(6, 3, 12, 18, 2, false);
             p.Circle(12, 15, 3, false);
             p.Rect(9, 6, 6, 4, 0.5f, false);
         }},
        {L"disc",
         [](CPen24& p) {
             p.Circle(12, 12, 8.5f, false);
             p.Circle(12, 12, 2.5f, false);
         }},
        {L"web",
         [](CPen24& p) {
             p.Circle(12, 12, 8.5f, false);
             p.Line(3.5f, 12, 20.5f, 12);
             p.Line(12, 3.5f, 12, 20.5f);
             p.Arc(4.5f, 12, 9.5f, -63, 126);
             p.Arc(19.5f, 12, 9.5f, 117, 126);
         }},
        {L"format",
         [](CPen24& p) {
             p.Lines({{14, 3}, {6, 3}, {6, 21}, {18, 21}, {18, 7}, {14, 3}, {14, 7}, {18, 7}});
             p.Line(9, 12, 15, 12);
             p.Line(9, 16, 15, 16);
         }},
        {L"share",
         [](CPen24& p) {
             p.Circle(17, 6, 2.5f, false);
             p.Circle(7, 12, 2.5f, false);
             p.Circle(17, 18, 2.5f, false);
             p.Line(9.2f, 10.8f, 14.8f, 7.2f);
             p.Line(9.2f, 13.2f, 14.8f, 16.8f);
         }},
        {L"playbox",
         [](CPen24& p) {
             p.Rect(2.5f, 5, 19, 14, 4, false);
             p.Polygon({{10, 9}, {15, 12}, {10, 15}}, true);
         }},
        {L"advanced",
         [](CPen24& p) {
             p.Line(4, 7, 20, 7);
             p.Line(4, 12, 20, 12);
             p.Line(4, 17, 20, 17);
             p.Circle(15, 7, 2, true);
             p.Circle(8, 12, 2, true);
             p.Circle(13, 17, 2, true);
         }},
        {L"next",
         [](CPen24& p) {
             p.Lines({{9, 5}, {16, 12}, {9, 19}});
         }},
        {L"back",
         [](CPen24& p) {
             p.Lines({{15, 5}, {8, 12}, {15, 19}});
         }},
        {L"down",
         [](CPen24& p) {
             p.Lines({{7, 10}, {12, 15}, {17, 10}});
         }},
        {L"check",
         [](CPen24& p) {
             p.Lines({{5, 12.5f}, {10, 17}, {19, 7}});
         }},
        {L"logo",
         [](CPen24& p) {
             p.Rect(2.5f, 4.5f, 19, 15, 3, false);
             p.Polygon({{10, 8.5f}, {16, 12}, {10, 15.5f}}, true);
             p.Line(2.5f, 8, 5, 8);
             p.Line(2.5f, 16, 5, 16);
             p.Line(19, 8, 21.5f, 8);
             p.Line(19, 16, 21.5f, 16);
         }},
        {L"hd",
         [](CPen24& p) {
             p.Rect(2.5f, 5, 19, 14, 2, false);
             p.Text(L"HD", 2.5f, 5, 19, 14, 8);
         }},
        {L"film",
         [](CPen24& p) {
             p.Rect(4, 3, 16, 18, 1.5f, false);
             p.Line(8, 3, 8, 21);
             p.Line(16, 3, 16, 21);
             p.Line(4, 9, 8, 9);
             p.Line(4, 15, 8, 15);
             p.Line(16, 9, 20, 9);
             p.Line(16, 15, 20, 15);
         }},
        {L"camera",
         [](CPen24& p) {
             p.Lines({{3, 8}, {7, 8}, {9, 5}, {15, 5}, {17, 8}, {21, 8}, {21, 19}, {3, 19}, {3, 8}});
             p.Circle(12, 13, 3.5f, false);
         }},
        {L"dot", [](CPen24& p) { p.Circle(12, 12, 3, true); }},
        {L"turnright",
         [](CPen24& p) {
             p.Arc(12, 11, 7, 180, 270);
             p.Lines({{15, 15}, {12, 18}, {15, 21}});
         }},
        {L"turnleft",
         [](CPen24& p) {
             p.Arc(12, 11, 7, 0, -270);
             p.Lines({{9, 15}, {12, 18}, {9, 21}});
         }},
        {L"crop",
         [](CPen24& p) {
             p.Lines({{7, 3}, {7, 17}, {21, 17}});
             p.Lines({{3, 7}, {17, 7}, {17, 21}});
         }},
        {L"frame", [](CPen24& p) { p.Rect(3, 6.5f, 18, 11, 1.5f, false); }},
    };
    return glyphs;
}

} // namespace

bool DrawGlyph(Gdiplus::Graphics& g, const std::wstring& name, const RectF& box, const Gdiplus::Color& ink)
{
    const auto found = Glyphs().find(name);
    if (found == Glyphs().end())
        return false;
    const float side = std::min(box.Width, box.Height);
    const float scale = side / 24.0f;
    Gdiplus::GraphicsState saved = g.Save();
    g.TranslateTransform(box.X + (box.Width - side) / 2, box.Y + (box.Height - side) / 2);
    g.ScaleTransform(scale, scale);
    // About 1.6 pixels of stroke at 16 pixels, 2 at 24 and more, so that small glyphs stay crisp.
    const float stroke = std::max(1.6f / scale, 2.0f * std::min(1.0f, 24.0f / side) + (side > 24 ? 0.2f : 0.0f));
    CPen24 pen(g, ink, stroke);
    found->second(pen);
    g.Restore(saved);
    return true;
}

std::vector<std::wstring> GlyphNames()
{
    std::vector<std::wstring> names;
    for (const auto& [name, painter] : Glyphs())
        names.push_back(name);
    return names;
}

} // namespace skingen
