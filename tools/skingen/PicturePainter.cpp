// Running the steps of each picture with GDI+ and saving the results: pictures as 24-bit BMP or
// PNG (colour keys and masks stay exact), alpha pictures as 32-bit PNG, icons as ICO files.
#include "tools/skingen/PicturePainter.h"

#include "common/GdiplusEncoders.h"
#include "tools/skingen/Glyphs.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>

namespace skingen {

namespace {

using Gdiplus::Color;
using Gdiplus::RectF;

// Turns each picture of a drawing script into pixels and files. DrawPictures passes the pictures
// one by one to DrawOne, which makes the folder, prepares a 32-bit canvas, sends the steps through
// RunSteps and a fresh CStepPainter, and encodes the result. The picture's kind decides how often
// the steps run: once for a single picture or an icon, once for each state 0 to 3 for dialogs and
// bands. Steps of one run share the current state and the last button's style, so their order
// matters. A failing step abandons its picture, but the remaining pictures are still drawn.
float Num(const std::wstring& word)
{
    return static_cast<float>(wcstod(word.c_str(), nullptr));
}

void RoundedPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float r)
{
    // A radius of zero must not reach the arcs, which need a box with a size; square corners take
    // the plain rectangle.
    if (r <= 0) {
        path.AddRectangle(RectF(x, y, w, h));
        return;
    }
    // The radius is held to half the shorter side so that opposite arcs cannot overlap: a 20 x 10
    // box asked for radius 8 gets 5, which makes its short sides full half circles.
    r = std::min(r, std::min(w, h) / 2);
    const float d = r * 2;
    // The arcs run clockwise from the top left. GDI+ joins the end of each arc to the start of the
    // next with a straight line, and CloseFigure adds the left edge.
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

// Runs one step at a time and remembers what later steps depend on: the state, and the style of
// the last button step. RunSteps makes a new one for each run, so neither carries over to the next
// state or picture.
class CStepPainter {
public:
    CStepPainter(const CDrawScript& script, Gdiplus::Graphics& g, int state) : m_script(script), m_g(g), m_state(state)
    {
    }

    bool Run(const SStep& step, std::wstring& error)
    {
        const auto& w = step.words;
        const std::wstring& verb = w[0];
        // Counts the verb as a word, so need(6) asks for five values and the message says 5. It
        // has to pass before a word is read by index, which is why it stands first in each
        // condition.
        auto need = [&](size_t count) {
            if (w.size() >= count)
                return true;
            error = verb + L" needs " + std::to_wstring(count - 1) + L" values";
            return false;
        };
        auto colour = [&](const std::wstring& word, Color& c) {
            // After a button step, "ink" means the third colour of that button's style in the
            // current state, so one glyph or text step suits all four states. Before any button
            // step the word is looked up in the script like other colours.
            if (word == L"ink" && m_style) {
                c = m_style->colours[m_state][2];
                return true;
            }
            if (m_script.Colour(word, c))
                return true;
            error = L"unknown colour " + word;
            return false;
        };
        Color c1, c2;
        if (verb == L"state") {
            if (!need(2))
                return false;
            // Held to 0 to 3 because the state indexes the style tables and the colour words of
            // sbox. The new state lasts until the next state step or the end of the run.
            m_state = std::clamp(static_cast<int>(Num(w[1])), 0, 3);
            return true;
        }
        if (verb == L"smooth") {
            if (!need(2))
                return false;
            const bool on = w[1] == L"on";
            m_g.SetSmoothingMode(on ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
            // The offset mode changes together with smoothing: with Half, whole coordinates fall
            // on pixel edges, which the half-pixel insets of box and button count on.
            m_g.SetPixelOffsetMode(on ? Gdiplus::PixelOffsetModeHalf : Gdiplus::PixelOffsetModeNone);
            return true;
        }
        if (verb == L"fill") {
            if (!need(6) || !colour(w[5], c1))
                return false;
            Gdiplus::SolidBrush brush(c1);
            m_g.FillRectangle(&brush, RectF(Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])));
            return true;
        }
        if (verb == L"vgrad" || verb == L"hgrad") {
            if (!need(7) || !colour(w[5], c1) || !colour(w[6], c2))
                return false;
            const RectF r(Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4]));
            // One pixel wider than the box, so the gradient's wrap never shows at its far edge.
            const RectF span(r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2);
            Gdiplus::LinearGradientBrush brush(span, c1, c2,
                                               verb == L"vgrad" ? Gdiplus::LinearGradientModeVertical
                                                                : Gdiplus::LinearGradientModeHorizontal);
            m_g.FillRectangle(&brush, r);
            return true;
        }
        if (verb == L"box") {
            if (!need(8))
                return false;
            return Box(Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4]), Num(w[5]), w[6], w[7], error, colour);
        }
        if (verb == L"sbox") {
            // The four colours are words 6 to 9, one for each state, so state 2 takes word 8.
            // Asking for ten words first keeps the index in range for every state.
            if (!need(10) || !colour(w[6 + m_state], c1))
                return false;
            Gdiplus::GraphicsPath path;
            RoundedPath(path, Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4]), Num(w[5]));
            Gdiplus::SolidBrush brush(c1);
            m_g.FillPath(&brush, &path);
            return true;
        }
        if (verb == L"line") {
            if (!need(6) || !colour(w[5], c1))
                return false;
            // The width is the one optional value here; without a seventh word the line is one
            // pixel wide.
            Gdiplus::Pen pen(c1, w.size() > 6 ? Num(w[6]) : 1.0f);
            m_g.DrawLine(&pen, Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4]));
            return true;
        }
        if (verb == L"disc") {
            if (!need(5) || !colour(w[4], c1))
                return false;
            const float r = Num(w[3]);
            Gdiplus::SolidBrush brush(c1);
            // The script gives centre and radius while GDI+ wants the bounding box: centre 12, 12
            // and radius 5 become a 10 x 10 box at 7, 7.
            m_g.FillEllipse(&brush, Num(w[1]) - r, Num(w[2]) - r, 2 * r, 2 * r);
            return true;
        }
        if (verb == L"ring") {
            if (!need(6) || !colour(w[4], c1))
                return false;
            const float r = Num(w[3]);
            Gdiplus::Pen pen(c1, Num(w[5]));
            m_g.DrawEllipse(&pen, Num(w[1]) - r, Num(w[2]) - r, 2 * r, 2 * r);
            return true;
        }
        if (verb == L"button") {
            if (!need(6))
                return false;
            // Set before the check, so the style stays in force after this step and supplies "ink"
            // to the steps that follow.
            m_style = m_script.Style(w[1]);
            if (!m_style) {
                error = L"unknown style " + w[1];
                return false;
            }
            const auto& look = m_style->colours[m_state];
            const float x = Num(w[2]), y = Num(w[3]), width = Num(w[4]), height = Num(w[5]);
            Gdiplus::GraphicsPath path;
            // Inset by half a pixel so that the one-pixel border fills whole pixels: at x 0 and
            // width 10 the path runs from 0.5 to 9.5, and the pen covers columns 0 and 9 exactly.
            RoundedPath(path, x + 0.5f, y + 0.5f, width - 1, height - 1, m_style->radius);
            // Fill and border are drawn separately, each only if the style marks it as drawn in
            // this state, so a state may show just one of them or neither.
            if (m_style->drawn[m_state][0]) {
                Gdiplus::SolidBrush brush(look[0]);
                m_g.FillPath(&brush, &path);
            }
            if (m_style->drawn[m_state][1]) {
                Gdiplus::Pen pen(look[1], 1);
                m_g.DrawPath(&pen, &path);
            }
            return true;
        }
        if (verb == L"glyph") {
            if (!need(7) || !colour(w[6], c1))
                return false;
            if (!DrawGlyph(m_g, w[1], RectF(Num(w[2]), Num(w[3]), Num(w[4]), Num(w[5])), c1)) {
                error = L"unknown glyph " + w[1];
                return false;
            }
            return true;
        }
        if (verb == L"text") {
            if (!need(10) || !colour(w[5], c1))
                return false;
            Gdiplus::FontFamily family(L"DejaVu Sans");
            const int weight = static_cast<int>(Num(w[7]));
            // Points become pixels at a fixed 96 per inch, so 9 points give 12 pixels whatever the
            // screen's setting.
            Gdiplus::Font font(&family, Num(w[6]) * 96.0f / 72.0f,
                               weight >= 600 ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
            Gdiplus::StringFormat format;
            format.SetAlignment(w[8] == L"center"  ? Gdiplus::StringAlignmentCenter
                                : w[8] == L"right" ? Gdiplus::StringAlignmentFar
                                                   : Gdiplus::StringAlignmentNear);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            Gdiplus::SolidBrush brush(c1);
            m_g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
            // Only word 9 is drawn, so a text with spaces has to arrive as a single word of the
            // step.
            m_g.DrawString(w[9].c_str(), -1, &font, RectF(Num(w[1]), Num(w[2]), Num(w[3]), Num(w[4])), &format, &brush);
            return true;
        }
        error = L"unknown step " + verb;
        return false;
    }

private:
    // A template because the colour lookup handed in by Run is a lambda. "none" leaves out the
    // fill or the border, and the fill goes first so that the border stays on top of it.
    template <typename ColourOf>
    bool Box(float x, float y, float w, float h, float r, const std::wstring& fill, const std::wstring& border,
             std::wstring& error, ColourOf colour)
    {
        Gdiplus::GraphicsPath path;
        RoundedPath(path, x + 0.5f, y + 0.5f, w - 1, h - 1, r);
        Color c;
        if (fill != L"none") {
            if (!colour(fill, c))
                return false;
            Gdiplus::SolidBrush brush(c);
            m_g.FillPath(&brush, &path);
        }
        if (border != L"none") {
            if (!colour(border, c))
                return false;
            Gdiplus::Pen pen(c, 1);
            m_g.DrawPath(&pen, &path);
        }
        return true;
    }

    const CDrawScript& m_script;
    Gdiplus::Graphics& m_g;
    int m_state;
    const SStyle* m_style = nullptr;
};

bool RunSteps(const CDrawScript& script, const SPictureScript& picture, Gdiplus::Graphics& g, int state)
{
    // Set again on each run because the bands of one picture share a Graphics: a "smooth off" in
    // one state would otherwise still hold in the next. Clip and transform are left alone, as
    // DrawOne sets them for the band.
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    CStepPainter painter(script, g, state);
    for (const SStep& step : picture.steps) {
        std::wstring error;
        if (!painter.Run(step, error)) {
            fwprintf(stderr, L"skingen: %ls (line %d): %ls\n", picture.file.c_str(), step.line, error.c_str());
            return false;
        }
    }
    return true;
}

bool MakeFolderFor(const std::wstring& path)
{
    std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    // Creates the folders from the outside in, starting the search after the drive's "C:\". For
    // C:\a\b\x.png it makes C:\a and then, with no backslash left, C:\a\b. Results are ignored
    // because a folder may already exist; the check at the end decides.
    for (size_t at = folder.find(L'\\', 3);; at = folder.find(L'\\', at + 1)) {
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
        if (at == std::wstring::npos)
            break;
    }
    return PathIsDirectoryW(folder.c_str()) != FALSE;
}

std::wstring Native(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

bool Save(Gdiplus::Bitmap& picture, bool alpha, const std::wstring& path)
{
    const wchar_t* extension = PathFindExtensionW(path.c_str());
    const bool bmp = _wcsicmp(extension, L".bmp") == 0;
    // BMP output is flattened even for pictures marked alpha; only the other formats keep their
    // alpha channel.
    if (alpha && !bmp)
        return SaveImageWithEncoder(picture, path, L"image/png");
    // Flat copies: 24 bits per pixel, so colour keys and masks compare exactly when loaded.
    Gdiplus::Bitmap flat(picture.GetWidth(), picture.GetHeight(), PixelFormat24bppRGB);
    {
        Gdiplus::Graphics g(&flat);
        // The size is given explicitly so that pixels are copied one to one, independent of the
        // resolution stored in either bitmap.
        g.DrawImage(&picture, 0, 0, picture.GetWidth(), picture.GetHeight());
    }
    return SaveImageWithEncoder(flat, path, bmp ? L"image/bmp" : L"image/png");
}

bool DrawOne(const CDrawScript& script, const SPictureScript& picture, const std::wstring& folder)
{
    const std::wstring path = Native(folder + picture.file);
    // For a dialog the path itself is the folder of the four state files. The extra "\x" stands
    // for a file name that MakeFolderFor cuts off again, so that the path is created as a folder
    // too.
    if (!MakeFolderFor(path + (picture.kind == EPictureKind::Dialog ? L"\\x" : L""))) {
        fwprintf(stderr, L"skingen: cannot make the folder of %ls\n", path.c_str());
        return false;
    }
    switch (picture.kind) {
    case EPictureKind::Single: {
        Gdiplus::Bitmap bitmap(picture.width, picture.height, PixelFormat32bppARGB);
        Gdiplus::Graphics g(&bitmap);
        return RunSteps(script, picture, g, 0) && Save(bitmap, picture.alpha, path);
    }
    case EPictureKind::Dialog: {
        static const wchar_t* const names[4] = {L"Main.png", L"Over.png", L"Down.png", L"Disabled.png"};
        for (int state = 0; state < 4; ++state) {
            Gdiplus::Bitmap bitmap(picture.width, picture.height, PixelFormat32bppARGB);
            Gdiplus::Graphics g(&bitmap);
            if (!RunSteps(script, picture, g, state) || !Save(bitmap, false, path + L"\\" + names[state]))
                return false;
        }
        return true;
    }
    case EPictureKind::Bands: {
        Gdiplus::Bitmap bitmap(picture.width, picture.height * 4, PixelFormat32bppARGB);
        Gdiplus::Graphics g(&bitmap);
        for (int state = 0; state < 4; ++state) {
            // The shift is reset first because translations add up. With a height of 24, state 2
            // is moved down by 48 and fills rows 48 to 71; the clip is set after the shift, moves
            // with it, and keeps a band from painting over its neighbours.
            g.ResetTransform();
            g.TranslateTransform(0, static_cast<float>(picture.height * state));
            g.SetClip(RectF(0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)));
            if (!RunSteps(script, picture, g, state))
                return false;
            g.ResetClip();
        }
        return Save(bitmap, picture.alpha, path);
    }
    case EPictureKind::Icon: {
        // Icons are drawn at 32 x 32 whatever size the script gives, since SaveIconFile scales its
        // second image from this one.
        Gdiplus::Bitmap bitmap(32, 32, PixelFormat32bppARGB);
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Color(0, 0, 0, 0));
        return RunSteps(script, picture, g, 0) && SaveIconFile(bitmap, path);
    }
    }
    return false;
}

void Put16(std::string& out, int value)
{
    // Low byte first, as icon files require: 0x0120 is written as 20 01.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned value)
{
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

// One icon image: BITMAPINFOHEADER (double height), bottom-up BGRA rows, then the AND mask.
std::string IconImage(Gdiplus::Bitmap& picture, int size)
{
    Gdiplus::Bitmap scaled(size, size, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&scaled);
        g.Clear(Color(0, 0, 0, 0));
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        g.DrawImage(&picture, 0, 0, size, size);
    }
    std::string out;
    Put32(out, 40);
    // The header's height is doubled because it counts the colour rows and the mask rows together.
    Put32(out, size);
    Put32(out, size * 2);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    // Mask rows hold one bit per pixel and are padded to 32 bits: both 16 and 32 pixels give 4
    // bytes a row, so the masks take 64 and 128 bytes.
    const int maskStride = ((size + 31) / 32) * 4;
    Put32(out, size * size * 4 + maskStride * size);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    std::string mask(static_cast<size_t>(maskStride) * size, '\0');
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            Color c;
            scaled.GetPixel(x, y, &c);
            out += static_cast<char>(c.GetB());
            out += static_cast<char>(c.GetG());
            out += static_cast<char>(c.GetR());
            out += static_cast<char>(c.GetA());
            // A set mask bit means transparent, and it is set for pixels less than half opaque.
            // Mask rows run bottom-up like the colours; x 10 falls in byte 1 with bit 0x20.
            if (c.GetA() < 128)
                mask[static_cast<size_t>(size - 1 - y) * maskStride + x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return out + mask;
}

} // namespace

bool SaveIconFile(Gdiplus::Bitmap& picture32, const std::wstring& path)
{
    const std::string images[2] = {IconImage(picture32, 32), IconImage(picture32, 16)};
    const int sizes[2] = {32, 16};
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 2);
    // Image data starts after the 6-byte header and two 16-byte entries, at 38. The 32-pixel image
    // takes 40 + 4096 + 128 = 4264 bytes, so the second one starts at 4302.
    unsigned offset = 6 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        file += static_cast<char>(sizes[i]);
        file += static_cast<char>(sizes[i]);
        file += '\0';
        file += '\0';
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<unsigned>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    // The images must follow in the order of their entries, because the offsets were added up that
    // way.
    file += images[0] + images[1];
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return false;
    const bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    // The file is closed first, even after a short write; a failed close also counts as failure,
    // since buffered bytes may only reach the disk then.
    return fclose(out) == 0 && written;
}

int DrawPictures(const CDrawScript& script, const std::wstring& folder)
{
    int failures = 0;
    for (const SPictureScript& picture : script.Pictures()) {
        if (!DrawOne(script, picture, folder)) {
            fwprintf(stderr, L"skingen: %ls was not drawn\n", picture.file.c_str());
            ++failures;
        }
    }
    return failures;
}

} // namespace skingen
