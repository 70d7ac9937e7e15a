// Where and how a title text is drawn at a time t: the arithmetic of the twelve text styles,
// kept apart from the drawing so that it can be checked number by number.
#pragma once

constexpr int kTitleFrameMs = 40;
constexpr int kTitleStyleCount = 12;

struct STitleTextPlacement {
    bool draw = false;
    int alpha = 255;       // brush alpha, truncated
    float fontScale = 1.0f; // style 1 draws with a regular font of size x scale
    bool inRectangle = false; // styles 4 to 11 lay the text out in a rectangle, the others from a point
    float x = 0;
    float y = 0;
    float width = 0;  // rectangle only
    float height = 0; // rectangle only
};

// Styles 4 to 11 need the measured text size (tw, th) before they can be placed.
inline bool TitleStyleNeedsMeasure(int style) { return style >= 4 && style <= 11; }

// Start s and stop e of the element; (x, y) its location's left and top; cx, cy the title size.
// The animation progress q = p / n with n = (e - s) / 40 steps and p = n - max((e - t) / 40, 0).
STitleTextPlacement PlaceTitleText(int style, int start, int stop, int t, float x, float y, int cx, int cy, float tw, float th);

// Frames of a title clip: numbered from 1, at t = 0, 40, 80, ... while t <= total time.
inline int TitleFrameCount(int totalTimeMs) { return totalTimeMs < 0 ? 0 : totalTimeMs / kTitleFrameMs + 1; }
inline int TitleFrameTime(int frameNumber) { return (frameNumber - 1) * kTitleFrameMs; }
// The moment a title's thumbnail (and the title card) shows: 60 % of the title, where most texts
// have arrived, on the frame clock.
inline int TitleThumbnailTime(int totalTimeMs) { return totalTimeMs * 3 / 5 / kTitleFrameMs * kTitleFrameMs; }
