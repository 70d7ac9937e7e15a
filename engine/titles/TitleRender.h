// Drawing title frames: picture elements, then text elements in one of twelve styles, at a
// time t in milliseconds. GDI+ must be running.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

#include "engine/records/TitleProfile.h"

// The preview clock: the title time in milliseconds while the preview plays a title (the
// preview window keeps it; a transition preview keeps its frame index here).
int GetTitlePreviewClock();
void SetTitlePreviewClock(int value);

// A new cx x cy ARGB bitmap of the title at the preview clock's time, on opaque black; owned by
// the caller, null when it cannot be made.
Gdiplus::Bitmap* RenderTitleFrame(const SC_Title_Profile& title);
// The same at a given time.
std::unique_ptr<Gdiplus::Bitmap> RenderTitleFrameAt(const SC_Title_Profile& title, int timeMs);

// Every element visible at t (start <= t <= end): the pictures first, then the texts, each in
// list order.
void DrawTitleElements(Gdiplus::Graphics& graphics, const SC_Title_Profile& title, int timeMs);

// One picture element: style 0 at its location (scaled into it) or, without a location, at
// (0, 0) in its pixel size; other styles draw nothing.
void DrawTitleImageItem(Gdiplus::Graphics& graphics, const SC_Title_Image& image);
// One text element at time t in a title of cx x cy pixels.
void DrawTitleTextItem(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy);
// The box a text element takes when drawn at time t in a title of cx x cy pixels, as GDI+
// measures it; empty when nothing of it is drawn then.
Gdiplus::RectF TitleTextBoxAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy);
// The clip builder's name for the same drawing.
inline void DrawTitleTextItemForClip(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy)
{
    DrawTitleTextItem(graphics, text, timeMs, cx, cy);
}
// The bounding box GDI+ measures for the whole text laid out from (0, 0).
Gdiplus::SizeF MeasureTitleText(Gdiplus::Graphics& graphics, const SC_Title_Text& text, const Gdiplus::Font& font,
                                const Gdiplus::StringFormat& format);
