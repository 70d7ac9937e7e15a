// The sample scenes, drawn with GDI+ from fixed numbers so that every build draws the same pictures.
#include "tools/templategen/SamplePictures.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdio>

#include "common/Path.h"

namespace templategen {

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

// A warm evening with the sun low on the left.
void DrawEvening(CCanvas& c)
{
    // Positions are fractions of the canvas, so the scene keeps its layout at other sizes.
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    c.VerticalGradient({Color(255, 120, 30, 70), Color(255, 236, 96, 52), Color(255, 255, 200, 90)}, 0, h * 0.7f);
    // The halo fades to alpha 0 at its rim and goes down first; the smaller opaque sun then covers
    // its middle from the same centre.
    c.SoftDisc(w * 0.28f, h * 0.62f, h * 0.36f, Color(160, 255, 240, 170), Color(0, 255, 170, 80));
    c.SoftDisc(w * 0.28f, h * 0.62f, h * 0.15f, Color(255, 255, 248, 210), Color(255, 255, 214, 120));
    Gdiplus::GraphicsPath hills;
    const PointF ridge[] = {
        {0, h * 0.72f}, {w * 0.22f, h * 0.6f}, {w * 0.45f, h * 0.74f}, {w * 0.7f, h * 0.56f}, {w, h * 0.68f}, {w, h},
        {0, h}};
    // The first five points are the skyline, the last two the bottom corners. At the sun's centre
    // the ridge is at about 0.64 of the height and the sun reaches down to 0.77, so filling the
    // hills after the sun makes it look half set.
    hills.AddPolygon(ridge, 7);
    Gdiplus::SolidBrush dusk(Color(255, 58, 22, 52));
    c.G().FillPath(&dusk, &hills);
}

// A blue day over a green meadow, a tree on the right.
void DrawDay(CCanvas& c)
{
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    c.VerticalGradient({Color(255, 40, 110, 210), Color(255, 170, 216, 250)}, 0, h * 0.62f);
    // Without a height the meadow runs to the bottom edge. It starts where the sky ends and paints
    // over the sky's one pixel of overlap.
    c.VerticalGradient({Color(255, 110, 190, 70), Color(255, 40, 120, 40)}, h * 0.62f);
    Gdiplus::SolidBrush cloud(Color(235, 255, 255, 255));
    // Four puffs, 0.13 of the width each but only 0.06 apart, merge into one cloud; odd ones sit
    // 0.05 of the height higher to make the outline bumpy.
    for (int i = 0; i < 4; ++i)
        c.G().FillEllipse(&cloud,
                          RectF(w * 0.12f + i * w * 0.06f, h * (0.16f - (i % 2) * 0.05f), w * 0.13f, h * 0.13f));
    Gdiplus::SolidBrush trunk(Color(255, 90, 60, 30));
    c.G().FillRectangle(&trunk, RectF(w * 0.76f, h * 0.42f, w * 0.03f, h * 0.3f));
    Gdiplus::SolidBrush crown(Color(255, 24, 96, 36));
    // The crown reaches down to half the height while the trunk starts at 0.42, so it must come
    // after the trunk to hide its top.
    c.G().FillEllipse(&crown, RectF(w * 0.68f, h * 0.14f, w * 0.19f, h * 0.36f));
}

// A clear night over a lake: a moon, stars from a fixed seed, dark hills.
void DrawNight(CCanvas& c)
{
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    c.VerticalGradient({Color(255, 8, 14, 40), Color(255, 30, 46, 100)}, 0, h * 0.66f);
    c.VerticalGradient({Color(255, 20, 32, 70), Color(255, 6, 10, 26)}, h * 0.66f);
    CRandom random(20261217);
    Gdiplus::SolidBrush star(Color(230, 255, 255, 240));
    for (int i = 0; i < 90; ++i) {
        // Star sizes are given for a 640 wide picture and scaled: at 960 wide they run from 1.5 to
        // 4.5 pixels.
        const float size = random.Between(1.0f, 3.0f) * w / 640.0f;
        c.G().FillEllipse(&star, RectF(random.Between(0, w), random.Between(0, h * 0.6f), size, size));
    }
    // Halo and moon follow the stars, so the opaque moon hides the stars behind it.
    c.SoftDisc(w * 0.74f, h * 0.22f, h * 0.2f, Color(120, 210, 220, 255), Color(0, 120, 140, 220));
    Gdiplus::SolidBrush moon(Color(255, 246, 244, 226));
    // The box is centred on the halo: 0.14 plus half of 0.16 gives the same 0.22 of the height.
    c.G().FillEllipse(&moon, RectF(w * 0.74f - h * 0.08f, h * 0.14f, h * 0.16f, h * 0.16f));
    Gdiplus::SolidBrush glow(Color(90, 246, 244, 226));
    // The reflection, centred below the moon at 0.74 of the width, is translucent and needs the
    // water already painted beneath it.
    c.G().FillRectangle(&glow, RectF(w * 0.73f, h * 0.68f, w * 0.02f, h * 0.28f));
    Gdiplus::GraphicsPath hills;
    // The base of the hill lies on the waterline at 0.66 of the height, where the two gradients
    // meet.
    const PointF ridge[] = {{0, h * 0.66f}, {w * 0.18f, h * 0.52f}, {w * 0.36f, h * 0.66f}, {0, h * 0.66f}};
    hills.AddPolygon(ridge, 4);
    Gdiplus::SolidBrush dark(Color(255, 4, 8, 18));
    c.G().FillPath(&dark, &hills);
}

// A beach on a bright day: sky, sea with a horizon line, sand and a sail.
void DrawSeaside(CCanvas& c)
{
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    c.VerticalGradient({Color(255, 90, 170, 235), Color(255, 200, 232, 250)}, 0, h * 0.5f);
    // The sea has an explicit height of a quarter, ending where the sand begins; the sand is
    // painted next and covers the overlap.
    c.VerticalGradient({Color(255, 20, 110, 170), Color(255, 60, 170, 200)}, h * 0.5f, h * 0.25f);
    c.VerticalGradient({Color(255, 238, 214, 160), Color(255, 214, 182, 120)}, h * 0.75f);
    c.SoftDisc(w * 0.18f, h * 0.18f, h * 0.14f, Color(255, 255, 250, 210), Color(0, 255, 230, 150));
    Gdiplus::GraphicsPath sail;
    const PointF mast[] = {{w * 0.62f, h * 0.26f}, {w * 0.62f, h * 0.47f}, {w * 0.53f, h * 0.47f}};
    sail.AddPolygon(mast, 3);
    Gdiplus::SolidBrush white(Color(255, 250, 250, 250));
    c.G().FillPath(&white, &sail);
    Gdiplus::SolidBrush hull(Color(255, 150, 40, 40));
    // The hull starts at 0.47 of the height, where the sail ends, and its lower edge is at 0.5,
    // exactly on the horizon.
    c.G().FillRectangle(&hull, RectF(w * 0.52f, h * 0.47f, w * 0.13f, h * 0.03f));
}

// Gives each scene a new canvas, so nothing carries over from the one before. A failed save is
// reported and counted but does not stop the loop, so the result runs from 0 to 4.
int SaveSamplePictures(const std::wstring& folder)
{
    struct SScene {
        const wchar_t* name;
        void (*draw)(CCanvas&);
    };
    // A new scene needs only a row here: a file name, which must end in .jpg to match the format
    // saved below, and a drawing function.
    static const SScene kScenes[] = {{L"Evening.jpg", DrawEvening},
                                     {L"Meadow.jpg", DrawDay},
                                     {L"Night.jpg", DrawNight},
                                     {L"Seaside.jpg", DrawSeaside}};
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    int failures = 0;
    for (const SScene& scene : kScenes) {
        CCanvas canvas(960, 540);
        scene.draw(canvas);
        const std::wstring path = nsWin::JoinPath(folder, scene.name);
        if (!canvas.SaveJpeg(path)) {
            fwprintf(stderr, L"templategen: cannot save %ls\n", path.c_str());
            ++failures;
        }
    }
    return failures;
}

} // namespace templategen
