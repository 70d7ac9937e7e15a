// The pictures of the default title templates: backgrounds (JPEG) and picture elements with
// transparency (PNG), drawn with GDI+ from a fixed seed so that every build makes the same ones.
#include "tools/templategen/TitlePictures.h"

#include <cmath>

#include "tools/templategen/PictureCanvas.h"

namespace templategen {

namespace {

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

// Paints the title pictures listed in one table, each on a canvas of its own. The loop at the end
// makes a canvas of the row's size, calls the row's painter, and picks the format from the file
// extension. Painters share no state: those that scatter details start their own random sequence
// from their own seed, so changing one picture leaves the others alone. Within a painter, an added
// or removed random draw shifts everything drawn from the sequence after it. The large scenes work
// with kW and kH rather than the canvas size, so their rows must use these dimensions.
constexpr int kW = 1280;
constexpr int kH = 720;
constexpr float kPi = 3.14159265f;

void Paper(CCanvas& c)
{
    c.VerticalGradient({Color(255, 251, 243, 226), Color(255, 240, 226, 196)});
    CRandom random(11);
    for (int i = 0; i < 2500; ++i) { // paper grain
        // The alpha comes out as 6 to 21, since the upper bound is never reached and the cast
        // truncates; the specks show mainly where they overlap.
        Gdiplus::SolidBrush grain(Color(static_cast<BYTE>(random.Between(6, 22)), 120, 90, 40));
        c.G().FillRectangle(&grain, RectF(random.Between(0, kW), random.Between(0, kH), 2, 2));
    }
    c.Vignette(Color(120, 120, 80, 30));
}

void GoldFrame(CCanvas& c)
{
    // Nothing fills the background, so the inside of the frame stays transparent for whatever is
    // placed behind it.
    const float inset = 44;
    Gdiplus::LinearGradientBrush gold(PointF(0, 0), PointF(kW, kH), Color(255, 196, 150, 60),
                                      Color(255, 250, 222, 140));
    Gdiplus::Pen outer(&gold, 26);
    outer.SetLineJoin(Gdiplus::LineJoinRound);
    // The pen is centred on the rectangle, so with inset 44 and width 26 the gold covers 31 to 57
    // pixels from the edge.
    c.G().DrawRectangle(&outer, RectF(inset, inset, kW - 2 * inset, kH - 2 * inset));
    Gdiplus::Pen inner(Color(255, 150, 105, 40), 3);
    // The thin line lies 70 pixels in, leaving a transparent gap to the gold. The size shrinks by
    // 52, twice 26, to stay symmetrical: 70 + 1140 = 1210 = 1280 - 70.
    c.G().DrawRectangle(&inner, RectF(inset + 26, inset + 26, kW - 2 * inset - 52, kH - 2 * inset - 52));
    const PointF corners[] = {{inset, inset}, {kW - inset, inset}, {inset, kH - inset}, {kW - inset, kH - inset}};
    for (const PointF& corner : corners) {
        // Radius 34 around a corner 44 pixels in leaves 10 pixels to the canvas edge, so the
        // outlined discs are not clipped.
        c.SoftDisc(corner.X, corner.Y, 34, Color(255, 255, 236, 170), Color(255, 180, 130, 50));
        c.G().DrawEllipse(&inner, RectF(corner.X - 34, corner.Y - 34, 68, 68));
    }
}

void Night(CCanvas& c)
{
    c.VerticalGradient({Color(255, 6, 10, 34), Color(255, 22, 32, 82), Color(255, 58, 48, 110)});
    CRandom random(23);
    for (int i = 0; i < 420; ++i) {
        const float size = random.Between(1.0f, 3.2f);
        Gdiplus::SolidBrush star(Color(static_cast<BYTE>(random.Between(90, 255)), 255, 255, 240));
        // Stars start in the upper 85 percent only, above y 612.
        c.G().FillEllipse(&star, RectF(random.Between(0, kW), random.Between(0, kH * 0.85f), size, size));
    }
    // Halo first, then the opaque moon on the same centre. With y and radius both 150, the halo
    // just touches the top edge.
    c.SoftDisc(1040, 150, 150, Color(70, 200, 210, 255), Color(0, 120, 130, 200));
    c.SoftDisc(1040, 150, 62, Color(255, 250, 248, 230), Color(255, 225, 225, 205));
}

void Star(CCanvas& c)
{
    const float cx = c.Width() / 2.0f;
    const float cy = c.Height() / 2.0f;
    PointF points[10];
    for (int i = 0; i < 10; ++i) {
        // Even points are tips, odd ones the notches between them. At 128 pixels the radii are
        // 61.4 and 25.6, so a tip keeps about 2.5 pixels from the edge.
        const float radius = (i % 2 == 0 ? 0.48f : 0.2f) * c.Width();
        // Y grows downwards, so starting at minus 90 degrees puts the first tip at the top; ten
        // steps of 36 degrees complete the circle.
        const float angle = -kPi / 2 + i * kPi / 5;
        points[i] = PointF(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    }
    Gdiplus::GraphicsPath path;
    path.AddPolygon(points, 10);
    Gdiplus::PathGradientBrush brush(&path);
    brush.SetCenterColor(Color(255, 255, 252, 210));
    Color rim(255, 240, 180, 40);
    INT count = 1;
    brush.SetSurroundColors(&rim, &count);
    c.G().FillPath(&brush, &path);
}

void Sunset(CCanvas& c)
{
    const float horizon = kH * 0.66f;
    c.VerticalGradient(
        {Color(255, 46, 30, 92), Color(255, 190, 62, 96), Color(255, 255, 146, 64), Color(255, 255, 206, 120)}, 0,
        horizon);
    // Halo and sun are centred on the horizon as full discs. The water, painted after them, covers
    // their lower halves and makes the sun sink into it.
    c.SoftDisc(640, horizon, 260, Color(150, 255, 230, 150), Color(0, 255, 160, 80));
    c.SoftDisc(640, horizon, 110, Color(255, 255, 240, 190), Color(255, 255, 200, 110));
    c.VerticalGradient({Color(255, 120, 50, 70), Color(255, 30, 20, 50)}, horizon);
    CRandom random(37);
    for (int i = 0; i < 40; ++i) { // the sun's reflection on the water
        // Forty stripes, 6 pixels apart, fit exactly: the last starts at about 717 and ends just
        // above 720.
        const float y = horizon + 8 + i * 6.0f;
        // The factor falls from 1 to 0.35, so the reflection narrows towards the viewer: half
        // widths of 30 to 140 at the top become about 10 to 49.
        const float half = random.Between(30, 140) * (1.0f - i / 60.0f);
        Gdiplus::SolidBrush glint(Color(static_cast<BYTE>(random.Between(60, 170)), 255, 210, 140));
        c.G().FillRectangle(&glint, RectF(640 - half, y, 2 * half, 2.5f));
    }
}

void Film(CCanvas& c)
{
    c.VerticalGradient({Color(255, 34, 32, 36), Color(255, 18, 18, 20)});
    // The vignette comes before the strips, so it does not tint the holes.
    c.Vignette(Color(200, 0, 0, 0));
    Gdiplus::SolidBrush strip(Color(255, 6, 6, 6));
    Gdiplus::SolidBrush hole(Color(255, 200, 196, 186));
    for (float top : {0.0f, kH - 70.0f}) {
        c.G().FillRectangle(&strip, RectF(0, top, kW, 70));
        // Holes are 26 wide with gaps of 26. The 25th starts at 1262 and is cut by the right edge,
        // as if the film ran on.
        for (float x = 14; x < kW; x += 52) {
            Gdiplus::GraphicsPath round;
            // An offset of 22 centres the 26 high hole in the 70 high strip.
            round.AddEllipse(RectF(x, top + 22, 26, 26));
            c.G().FillPath(&hole, &round);
        }
    }
}

void Party(CCanvas& c)
{
    c.VerticalGradient({Color(255, 120, 20, 120), Color(255, 200, 40, 110), Color(255, 90, 20, 140)});
    CRandom random(41);
    const Color colours[] = {Color(255, 255, 220, 60), Color(255, 80, 220, 255), Color(255, 255, 255, 255),
                             Color(255, 120, 255, 120), Color(255, 255, 120, 40)};
    for (int i = 0; i < 260; ++i) {
        // The modulus must equal the number of colours in the array; the same holds for the dots
        // in Confetti.
        Gdiplus::SolidBrush piece(colours[random.Next() % 5]);
        // Transforms add up in the graphics, so each piece restores the state; otherwise every
        // piece would be placed relative to the one before.
        const Gdiplus::GraphicsState state = c.G().Save();
        c.G().TranslateTransform(random.Between(0, kW), random.Between(0, kH));
        // GDI+ prepends by default, so the rotation acts first and the piece turns about its own
        // middle before it is moved. That is also why its rectangle is centred on the origin.
        c.G().RotateTransform(random.Between(0, 180));
        c.G().FillRectangle(&piece, RectF(-7, -3, 14, 6));
        c.G().Restore(state);
    }
}

void Balloon(CCanvas& c, Color light, Color dark)
{
    const float w = static_cast<float>(c.Width());
    // The proportions come from the width alone: 160 gives a body ending at 192, and the rest of
    // the 300 high canvas is left for the string.
    const float bodyHeight = w * 1.2f;
    Gdiplus::Pen string(Color(230, 240, 240, 240), 2);
    c.G().DrawBezier(&string, PointF(w / 2, bodyHeight + 10), PointF(w / 2 - 20, bodyHeight + 40),
                     PointF(w / 2 + 20, bodyHeight + 70), PointF(w / 2, static_cast<float>(c.Height())));
    Gdiplus::SolidBrush knot(dark);
    // The knot's tip is 4 pixels inside the body, which is drawn last and covers it, so no gap
    // shows between them.
    const PointF triangle[] = {{w / 2, bodyHeight - 4}, {w / 2 - 9, bodyHeight + 12}, {w / 2 + 9, bodyHeight + 12}};
    c.G().FillPolygon(&knot, triangle, 3);
    Gdiplus::GraphicsPath body;
    body.AddEllipse(RectF(4, 4, w - 8, bodyHeight - 4));
    Gdiplus::PathGradientBrush shade(&body);
    // Moving the brightest point up and to the left, to about (58, 58) at width 160, makes the
    // flat ellipse look round.
    shade.SetCenterPoint(PointF(w * 0.36f, bodyHeight * 0.3f));
    shade.SetCenterColor(light);
    INT count = 1;
    shade.SetSurroundColors(&dark, &count);
    c.G().FillPath(&shade, &body);
}

void Confetti(CCanvas& c)
{
    c.VerticalGradient({Color(255, 10, 70, 80), Color(255, 16, 110, 110), Color(255, 8, 40, 60)});
    CRandom random(53);
    const Color colours[] = {Color(200, 255, 215, 0), Color(200, 255, 90, 120), Color(200, 140, 230, 255)};
    for (int i = 0; i < 14; ++i) { // streamers
        Gdiplus::Pen streamer(colours[i % 3], random.Between(4, 9));
        const float x = random.Between(-100, kW);
        // Streamers start 20 pixels above the canvas and end 20 below it, so their cut ends stay
        // out of sight.
        c.G().DrawBezier(&streamer, PointF(x, -20), PointF(x + random.Between(-200, 200), kH * 0.3f),
                         PointF(x + random.Between(-200, 200), kH * 0.7f),
                         PointF(x + random.Between(-150, 150), kH + 20));
    }
    for (int i = 0; i < 300; ++i) {
        Gdiplus::SolidBrush dot(colours[random.Next() % 3]);
        const float size = random.Between(4, 11);
        c.G().FillEllipse(&dot, RectF(random.Between(0, kW), random.Between(0, kH), size, size));
    }
}

void Hills(CCanvas& c)
{
    c.VerticalGradient({Color(255, 96, 160, 226), Color(255, 196, 228, 250)}, 0, kH * 0.7f);
    c.SoftDisc(200, 150, 70, Color(255, 255, 250, 215), Color(255, 255, 232, 150));
    Gdiplus::SolidBrush cloud(Color(220, 255, 255, 255));
    for (const PointF& at : {PointF(460, 120), PointF(760, 200), PointF(1080, 330)})
        for (int i = 0; i < 4; ++i)
            c.G().FillEllipse(&cloud, RectF(at.X + i * 44.0f, at.Y - (i % 2) * 22.0f, 96, 58));
    // Ordered from back to front: each layer sits lower and is darker, and covers the foot of the
    // one behind it.
    const struct {
        float base;
        float amplitude;
        Color colour;
    } layers[] = {
        {430, 60, Color(255, 96, 160, 90)}, {520, 50, Color(255, 60, 130, 60)}, {610, 40, Color(255, 40, 100, 44)}};
    for (const auto& layer : layers) {
        Gdiplus::GraphicsPath hill;
        PointF points[34];
        // 33 ridge points, 40 pixels apart, span the full width. The base also serves as the phase
        // of the sine, so the three ridges do not run in parallel. The farthest one stays between
        // 370 and 490, above the sky's end at 504.
        for (int i = 0; i <= 32; ++i)
            points[i] = PointF(i * kW / 32.0f, layer.base - layer.amplitude * std::sin(i * 0.35f + layer.base));
        // The last slot holds the bottom right corner; the line and the closing edge below then
        // add the bottom and the left side.
        points[33] = PointF(kW, kH);
        hill.AddLines(points, 34);
        hill.AddLine(PointF(kW, kH), PointF(0, kH));
        hill.CloseFigure();
        Gdiplus::SolidBrush green(layer.colour);
        c.G().FillPath(&green, &hill);
    }
}

void Plane(CCanvas& c)
{
    // Fixed pixel coordinates for a 300 by 150 canvas; the plane does not scale with its row in
    // the table.
    const PointF body[] = {{10, 70}, {230, 62}, {285, 72}, {230, 86}, {10, 82}};
    const PointF wing[] = {{120, 74}, {175, 12}, {200, 12}, {170, 74}};
    const PointF lower[] = {{130, 80}, {180, 140}, {204, 140}, {176, 80}};
    const PointF tail[] = {{14, 72}, {0, 34}, {22, 34}, {52, 70}};
    Gdiplus::SolidBrush white(Color(255, 250, 250, 252));
    Gdiplus::SolidBrush grey(Color(255, 190, 200, 214));
    // The far wing goes first so that the body hides its root; the near wing and the tail then lie
    // over the body.
    c.G().FillPolygon(&grey, lower, 4);
    c.G().FillPolygon(&white, body, 5);
    c.G().FillPolygon(&white, wing, 4);
    c.G().FillPolygon(&grey, tail, 4);
    Gdiplus::SolidBrush window(Color(255, 70, 110, 160));
    // Eight windows from x 90 to 209 come last, because the near wing's root would otherwise cover
    // some of them.
    for (int i = 0; i < 8; ++i)
        c.G().FillEllipse(&window, RectF(90.0f + i * 16, 69, 7, 7));
}

struct SPicture {
    const wchar_t* path;
    int width;
    int height;
    void (*draw)(CCanvas&);
};

// The extension decides the format, so pictures that need transparency must end in .png; as JPEG
// they would be flattened onto black. The lambdas capture nothing, which lets them convert to the
// plain function pointer while fixing the balloon's two colours.
const SPicture kPictures[] = {
    {L"Title\\paper.jpg", kW, kH, Paper},
    {L"Title\\goldframe.png", kW, kH, GoldFrame},
    {L"Title\\night.jpg", kW, kH, Night},
    {L"Title\\star.png", 128, 128, Star},
    {L"Title\\sunset.jpg", kW, kH, Sunset},
    {L"Title\\film.jpg", kW, kH, Film},
    {L"Title\\Celebration\\party.jpg", kW, kH, Party},
    {L"Title\\Celebration\\balloon_red.png", 160, 300,
     [](CCanvas& c) { Balloon(c, Color(255, 255, 150, 150), Color(255, 200, 20, 40)); }},
    {L"Title\\Celebration\\balloon_blue.png", 160, 300,
     [](CCanvas& c) { Balloon(c, Color(255, 170, 210, 255), Color(255, 20, 70, 200)); }},
    {L"Title\\Celebration\\confetti.jpg", kW, kH, Confetti},
    {L"Title\\Travel\\hills.jpg", kW, kH, Hills},
    {L"Title\\Travel\\plane.png", 300, 150, Plane},
};

bool EndsWith(const std::wstring& text, const wchar_t* ending)
{
    const std::wstring tail(ending);
    // The length test must come first: for a text shorter than the ending the unsigned subtraction
    // would wrap round and compare would throw. The match is case-sensitive, so .PNG does not
    // count as .png.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// The folder is joined to the row's path as it is, so it must end with a backslash; wmain adds
// one. A failed picture is reported and counted, and the rest are still drawn.
int DrawTitlePictures(const std::wstring& templateFolder)
{
    int failures = 0;
    for (const SPicture& picture : kPictures) {
        CCanvas canvas(picture.width, picture.height);
        picture.draw(canvas);
        const std::wstring path = templateFolder + picture.path;
        const bool saved = EndsWith(path, L".png") ? canvas.SavePng(path) : canvas.SaveJpeg(path);
        if (!saved) {
            fwprintf(stderr, L"templategen: cannot write %ls\n", path.c_str());
            ++failures;
        }
    }
    return failures;
}

} // namespace templategen
