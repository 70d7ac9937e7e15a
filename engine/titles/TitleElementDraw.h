// The drawing steps of title elements, shared by the one-off drawing functions and the title
// renderer that keeps pictures and fonts from frame to frame: both draw the same pixels.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleFont.h"
#include "engine/titles/TitleTextLayout.h"

// A picture element's loaded picture drawn where the element says (style 0 only).
void DrawTitlePicture(Gdiplus::Graphics& graphics, const SC_Title_Image& image, Gdiplus::Bitmap& picture);

// What a text element needs at every frame and does not change with time: its font, and, fitted
// into the frame on first use (FitTitleTextIntoFrame), where it rests, the size GDI+ measures for
// it and the smaller font it is drawn with when it is wider than the frame.
struct STitleTextFace {
    const STitleFont* font = nullptr;
    bool measured = false;
    Gdiplus::SizeF size{0, 0};
    float x = 0;
    float y = 0;
    std::shared_ptr<Gdiplus::Font> smaller; // null: the element's own font
};

// False when the element draws nothing at any time (an unknown style, no text): no font is needed.
bool TitleTextCanDraw(const SC_Title_Text& text);

// A text element as it is drawn at a time t: its place, and a zoomed font for style 1.
struct SPlacedTitleText {
    STitleTextPlacement place;
    std::unique_ptr<Gdiplus::Font> zoomed;
    const Gdiplus::Font* font = nullptr;
};

// False when nothing of the element is drawn at t.
bool PlaceTitleTextAt(Gdiplus::Graphics& graphics, const SC_Title_Text& text, int timeMs, int cx, int cy,
                      const Gdiplus::StringFormat& format, STitleTextFace& face, SPlacedTitleText& placed);

// Draws a placed text element.
void DrawPlacedTitleText(Gdiplus::Graphics& graphics, const SC_Title_Text& text, const SPlacedTitleText& placed,
                         const Gdiplus::StringFormat& format);
