// The drawing script of a skin: a readable list of pictures, each a list of drawing steps with
// colours, sizes and positions, from which the skin's pictures, masks and icons are drawn.
//
//   # a comment                               lines are split at blanks; "quoted text" is one word
//   colour NAME R G B [A]                      a named colour; colours elsewhere are names or #RRGGBB
//   style NAME RADIUS  F B I  F B I  F B I  F B I
//                                              a button look: fill, border and ink colour for the
//                                              Normal, Over, Down and Disabled states ("none": not drawn)
//   picture FILE W H [alpha]                   one picture (BMP or PNG by extension; 24-bit unless alpha)
//   dialog FOLDER W H                          FOLDER/Main.png, Over.png, Down.png, Disabled.png: the steps
//                                              are drawn once per state
//   bands FILE W H                             four bands of W x H stacked top to bottom, one per state
//   icon FILE                                  a Windows icon (32 and 16 pixels) drawn in a 32 x 32 box
//   end                                        closes the picture
//
// Steps (inside a picture; X Y W H in pixels, C a colour, "ink" the ink of the last button):
//   fill X Y W H C            vgrad X Y W H C1 C2      hgrad X Y W H C1 C2
//   box X Y W H R FILL BORDER (rounded; FILL or BORDER "none")
//   line X1 Y1 X2 Y2 C [WIDTH]
//   disc CX CY R C            ring CX CY R C WIDTH
//   button STYLE X Y W H      the style's look in the state being drawn
//   sbox X Y W H R C0 C1 C2 C3   a filled box whose colour depends on the state
//   glyph NAME X Y W H C      a line glyph centred in the box (see Glyphs.h)
//   text X Y W H C POINTS WEIGHT left|center|right "text"   (DejaVu Sans)
//   state N                   draw the following steps as state N (0..3) in a single picture
//   smooth on|off             antialiasing (masks are drawn without it)
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <map>
#include <string>
#include <vector>

namespace skingen {

struct SStyle {
    float radius = 0;
    // Per state: fill, border, ink.
    Gdiplus::Color colours[4][3];
    bool drawn[4][2] = {};
};

enum class EPictureKind { Single, Dialog, Bands, Icon };

struct SStep {
    std::vector<std::wstring> words;
    int line = 0;
};

struct SPictureScript {
    EPictureKind kind = EPictureKind::Single;
    std::wstring file; // relative to the output folder
    int width = 0;
    int height = 0;
    bool alpha = false;
    std::vector<SStep> steps;
    int line = 0;
};

class CDrawScript {
public:
    // Reads the script; false with a message naming the line when it cannot be read.
    bool Load(const std::wstring& path, std::wstring& error);

    const std::vector<SPictureScript>& Pictures() const { return m_pictures; }
    bool Colour(const std::wstring& word, Gdiplus::Color& colour) const;
    const SStyle* Style(const std::wstring& name) const;

private:
    bool ReadLine(const std::vector<std::wstring>& words, int line, std::wstring& error);

    std::map<std::wstring, Gdiplus::Color> m_colours;
    std::map<std::wstring, SStyle> m_styles;
    std::vector<SPictureScript> m_pictures;
    SPictureScript* m_open = nullptr;
};

// Splits a script line into words: blanks separate, double quotes group, '#' outside quotes
// starts a comment when it begins the line.
std::vector<std::wstring> SplitScriptLine(const std::wstring& line);

} // namespace skingen
