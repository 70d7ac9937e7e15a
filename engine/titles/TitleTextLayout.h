// Where and how a title text is drawn at a time t: the arithmetic of the twelve text styles,
// kept apart from the drawing so that it can be checked number by number.
#pragma once

constexpr int kTitleFrameMs = 40;
constexpr int kTitleStyleCount = 12;

struct STitleTextPlacement {
    bool draw = false;
    int alpha = 255;          // brush alpha, truncated
    float fontScale = 1.0f;   // style 1 draws with a regular font of size x scale
    bool inRectangle = false; // styles 4 to 11 lay the text out in a rectangle, the others from a point
    float x = 0;
    float y = 0;
    float width = 0;  // rectangle only
    float height = 0; // rectangle only
};

// Styles 4 to 11 need the measured text size (tw, th) before they can be placed.
inline bool TitleStyleNeedsMeasure(int style)
{
    return style >= 4 && style <= 11;
}

// Start s and stop e of the element; (x, y) its location's left and top; cx, cy the title size.
// The animation progress q = p / n with n = (e - s) / 40 steps and p = n - max((e - t) / 40, 0).
STitleTextPlacement PlaceTitleText(int style, int start, int stop, int t, float x, float y, int cx, int cy, float tw,
                                   float th);

// Where a text element rests so that all of it shows in a cx x cy title, from the size tw x th it
// measures at the element's font: its own location where the text fits, moved in from an edge it
// would cross, and scale < 1 when the text is wider (or taller) than the frame, for a smaller font.
// Only what the style keeps still is fitted: styles 8 and 9 scroll the text down or up a row as
// wide as the frame (its width is fitted), styles 10 and 11 across it (its height is).
struct STitleTextFit {
    float x = 0;
    float y = 0;
    float scale = 1.0f;
};
STitleTextFit FitTitleTextIntoFrame(int style, float x, float y, float tw, float th, int cx, int cy);

// Frames of a title clip: numbered from 1, at t = 0, 40, 80, ... while t <= total time.
inline int TitleFrameCount(int totalTimeMs)
{
    return totalTimeMs < 0 ? 0 : totalTimeMs / kTitleFrameMs + 1;
}
inline int TitleFrameTime(int frameNumber)
{
    return (frameNumber - 1) * kTitleFrameMs;
}
// The moment a title's thumbnail (and the title card) shows: 60 % of the title, where most texts
// have arrived, on the frame clock.
inline int TitleThumbnailTime(int totalTimeMs)
{
    return totalTimeMs * 3 / 5 / kTitleFrameMs * kTitleFrameMs;
}
