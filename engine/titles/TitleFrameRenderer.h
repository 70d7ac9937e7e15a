// Titles drawn frame after frame: the pictures (by path), fonts (by font value) and measured texts
// (by font value and text) are made on the first frame that needs them and kept for the later ones,
// so a title's frames, and an edited title's frames, cost only their drawing. What a frame shares
// with the one before (the elements, in drawing order, that stand where they stood: the pictures,
// texts that have arrived) is kept as a picture and copied instead of drawn again. The frames are
// the pixels the one-off drawing functions draw. One renderer serves one thread (GDI+ objects are
// not shared between threads). GDI+ must be running while it lives.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleElementDraw.h"
#include "engine/titles/TitleFont.h"

class CTitleFrameRenderer {
public:
    CTitleFrameRenderer();
    ~CTitleFrameRenderer();
    CTitleFrameRenderer(const CTitleFrameRenderer&) = delete;
    CTitleFrameRenderer& operator=(const CTitleFrameRenderer&) = delete;

    // Every element of the title visible at t, as DrawTitleElements draws them.
    void DrawElements(Gdiplus::Graphics& graphics, const SC_Title_Profile& title, int timeMs);
    // The frame at t on the renderer's own title-sized ARGB canvas, cleared to opaque black first; the
    // canvas is reused by the next call, and left as it is for a frame that repeats the one it holds
    // (so it is read, never drawn on). Null when the title has no size or no canvas can be made.
    Gdiplus::Bitmap* DrawFrame(const SC_Title_Profile& title, int timeMs);
    // The same on a new bitmap the caller keeps (RenderTitleFrameAt with the kept pictures and fonts).
    std::unique_ptr<Gdiplus::Bitmap> NewFrame(const SC_Title_Profile& title, int timeMs);
    // True when the last frame drawn has every element where the frame before it had them: the two
    // are the same pixels.
    bool LastFrameRepeats() const { return m_repeats; }

    // One drawn element as far as its pixels go: the same key, on the same pixels below, draws the same.
    struct SItemKey {
        bool picture = false;
        std::wstring text;
        std::wstring font;
        COLORREF color = 0;
        int style = 0;
        RECT location{};
        bool inRectangle = false;
        int alpha = 0;
        float fontScale = 0, x = 0, y = 0, width = 0, height = 0;
        bool operator==(const SItemKey& other) const;
    };

private:
    Gdiplus::Bitmap* Picture(const std::wstring& path);
    const STitleFont& Font(const std::wstring& fontValue);
    bool DrawOn(Gdiplus::Bitmap& canvas, const SC_Title_Profile& title, int timeMs, bool holdsLast);
    bool PlaceText(Gdiplus::Graphics& graphics, const SC_Title_Profile& title, const SC_Title_Text& text, int timeMs,
                   SPlacedTitleText& placed);
    void KeepLayer(Gdiplus::Bitmap& canvas, std::vector<SItemKey> keys);

    std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> m_pictures; // null: could not be read
    std::map<std::wstring, STitleFont> m_fonts;
    using SFaceKey = std::tuple<std::wstring, std::wstring, LONG, LONG, int, int>;
    std::map<SFaceKey, STitleTextFace> m_faces; // measured and fitted texts
    std::unique_ptr<Gdiplus::StringFormat> m_format;
    std::unique_ptr<Gdiplus::Bitmap> m_canvas;
    bool m_canvasHoldsLast = false; // m_canvas shows the last frame drawn
    // The kept layer: black with the first m_layerKeys.size() elements drawn, at the title's size.
    std::vector<SItemKey> m_layerKeys;
    std::vector<DWORD> m_layer;
    SIZE m_layerSize{};
    std::vector<SItemKey> m_lastKeys;
    SIZE m_lastSize{};
    bool m_repeats = false;
};
