// The arithmetic of the twelve title text styles.
#include "engine/titles/TitleTextLayout.h"

#include <algorithm>

// Computes where a title text stands, and how opaque and large it is, from plain numbers without
// drawing. FitTitleTextIntoFrame runs first and gives a scale and position that suit the frame;
// PlaceTitleText then takes the fitted position and measured size and moves or fades the text for
// the time t.
STitleTextPlacement PlaceTitleText(int style, int start, int stop, int t, float x, float y, int cx, int cy, float tw,
                                   float th)
{
    STitleTextPlacement place;
    if (style < 0 || style >= kTitleStyleCount)
        return place;
    place.x = x;
    place.y = y;
    if (style == 0) {
        place.draw = true;
        return place;
    }
    const float n = static_cast<float>(stop - start) / kTitleFrameMs;
    if (n <= 0.0f)
        return place; // an animation that never runs is never drawn
    // Stopping at 0 keeps q at 1 after the stop time. With start 1000, stop 3000 and t 1500, a
    // quarter has passed: q is 0.25, and style 2 has alpha 63.
    const float r = std::max(static_cast<float>(stop - t) / kTitleFrameMs, 0.0f);
    const float p = n - r;
    const float q = p / n;
    const float fw = static_cast<float>(cx);
    const float fh = static_cast<float>(cy);
    place.draw = true;
    place.inRectangle = TitleStyleNeedsMeasure(style);
    place.width = tw;
    place.height = th;
    switch (style) {
    case 1:
        place.alpha = static_cast<int>(255 * q);
        place.fontScale = q;
        break;
    case 2:
        place.alpha = static_cast<int>(255 * q);
        break;
    case 3:
        place.alpha = static_cast<int>(255 * r / n);
        break;
    case 4:
        place.y = y * q - th * (1 - q);
        break;
    case 5:
        place.y = fh - q * (fh - y);
        break;
    case 6:
        place.x = x * q - tw * (1 - q);
        break;
    case 7:
        place.x = fw - q * (fw - x);
        break;
    case 8:
        place.x = 0;
        // Runs from -th to fh + th: with fh 480 and th 40, from -40 through 240 halfway to 520.
        place.y = fh * q - th * (1 - 2 * q);
        place.width = fw;
        break;
    case 9:
        place.x = 0;
        place.y = (fh + th) * (1 - q) + th * (1 - 2 * q);
        place.width = fw;
        break;
    case 10:
        place.x = (fw + tw) * q - tw * (1 - 2 * q);
        break;
    case 11:
        place.x = fw * (1 - q) - tw * q;
        break;
    }
    return place;
}

STitleTextFit FitTitleTextIntoFrame(int style, float x, float y, float tw, float th, int cx, int cy)
{
    STitleTextFit fit{x, y, 1.0f};
    if (cx <= 0 || cy <= 0 || tw <= 0 || th <= 0)
        return fit;
    const float fw = static_cast<float>(cx);
    const float fh = static_cast<float>(cy);
    const bool scrollsDown = style == 8 || style == 9;
    const bool scrollsAcross = style == 10 || style == 11;
    // A text that scrolls along an axis may be longer than the frame there, since all of it passes
    // through.
    if (!scrollsAcross && tw > fw)
        fit.scale = fw / tw;
    if (!scrollsDown && th > fh)
        fit.scale = std::min(fit.scale, fh / th);
    const float w = tw * fit.scale;
    const float h = th * fit.scale;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // text 200 wide at x 600 in a 640 frame moves to 440.
    if (!scrollsDown && !scrollsAcross)
        fit.x = std::clamp(x, 0.0f, std::max(fw - w, 0.0f));
    if (!scrollsDown)
        fit.y = std::clamp(y, 0.0f, std::max(fh - h, 0.0f));
    return fit;
}
