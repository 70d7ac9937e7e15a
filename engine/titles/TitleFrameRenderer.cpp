// The title renderer that keeps what does not change from frame to frame.
#include "engine/titles/TitleFrameRenderer.h"

#include <algorithm>

#include "common/PictureFile.h"
#include "engine/titles/TitleBitmapPixels.h"
#include "engine/titles/TitleElementDraw.h"

// Draws title frames one after another, copying back what a frame shares with the one before.
// DrawFrame and NewFrame both go through DrawOn, which places the visible elements, describes each
// by a key, compares those keys with the last frame's and the kept layer's, and draws only what
// follows the part it can copy. Both share the last keys and the layer, while m_canvasHoldsLast
// tells whether the renderer's own canvas still shows the frame those keys describe. DrawElements
// uses only the kept pictures, fonts and measured texts and leaves that state alone.
CTitleFrameRenderer::CTitleFrameRenderer() : m_format(std::make_unique<Gdiplus::StringFormat>(0, LANG_NEUTRAL)) {}

CTitleFrameRenderer::~CTitleFrameRenderer() = default;

namespace {

// The picture's pixels in memory: a bitmap read from a file keeps the file open while it lives, and
// a kept one would keep the user from replacing or deleting the picture while a title is open.
std::unique_ptr<Gdiplus::Bitmap> LoadPictureInMemory(const std::wstring& path)
{
    const auto file = LoadPictureFile(path);
    if (!file)
        return nullptr;
    const INT width = static_cast<INT>(file->GetWidth());
    const INT height = static_cast<INT>(file->GetHeight());
    auto copy = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData target{};
    if (copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &target) != Gdiplus::Ok)
        return nullptr;
    // The file's pixels converted straight into the copy's memory.
    Gdiplus::BitmapData source = target;
    // With ImageLockModeUserInputBuf GDI+ writes into the buffer that source already names, which
    // is the locked memory of the copy, so both locks must be held during the read.
    const bool read = file->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                     PixelFormat32bppARGB, &source) == Gdiplus::Ok;
    // The file is unlocked first, because its buffer belongs to the lock on the copy.
    if (read)
        file->UnlockBits(&source);
    copy->UnlockBits(&target);
    return read ? std::move(copy) : nullptr;
}

} // namespace

// A path is read once in the renderer's life: a failed load is stored as null too, so a missing
// picture is not looked for again on every frame. The map owns the bitmap, and callers only borrow
// it.
Gdiplus::Bitmap* CTitleFrameRenderer::Picture(const std::wstring& path)
{
    auto found = m_pictures.find(path);
    if (found == m_pictures.end())
        found = m_pictures.emplace(path, LoadPictureInMemory(path)).first;
    return found->second.get();
}

// The reference stays valid while other fonts are added, since a std::map does not move its
// entries; the faces in m_faces rely on this, as they keep the font's address.
const STitleFont& CTitleFrameRenderer::Font(const std::wstring& fontValue)
{
    auto found = m_fonts.find(fontValue);
    if (found == m_fonts.end())
        found = m_fonts.emplace(fontValue, MakeTitleFont(ParseTitleFontSpec(fontValue))).first;
    return found->second;
}

// The floats are compared exactly, so a text that moves by a fraction of a pixel counts as changed
// and is drawn again.
bool CTitleFrameRenderer::SItemKey::operator==(const SItemKey& other) const
{
    return picture == other.picture && text == other.text && font == other.font && color == other.color &&
           style == other.style && EqualRect(&location, &other.location) && inRectangle == other.inRectangle &&
           alpha == other.alpha && fontScale == other.fontScale && x == other.x && y == other.y &&
           width == other.width && height == other.height;
}

namespace {

// An element of one frame, in drawing order: a picture or a placed text.
struct SFrameItem {
    const SC_Title_Image* image = nullptr;
    // Set for a picture and null for a text; DrawItem chooses by it. The pointers borrow from the
    // title and the renderer's maps, so an item must not outlive the DrawOn call that made it.
    Gdiplus::Bitmap* picture = nullptr;
    const SC_Title_Text* text = nullptr;
    SPlacedTitleText placed;
};

using SItemKey = CTitleFrameRenderer::SItemKey;

SItemKey PictureKey(const SC_Title_Image& image)
{
    SItemKey key;
    // Keeps a picture apart from a text whose content happens to equal the path.
    key.picture = true;
    key.text = image.path;
    key.style = image.style;
    key.location = image.location;
    return key;
}

// The time is not part of the key, only the placement it leads to. A text of style 0 is placed
// alike at every time, so its key stays equal from frame to frame and it can join the layer.
SItemKey TextKey(const SC_Title_Text& text, const STitleTextPlacement& place)
{
    SItemKey key;
    key.text = text.content;
    key.font = text.font;
    key.color = text.color;
    key.style = text.style;
    key.location = text.location;
    key.inRectangle = place.inRectangle;
    key.alpha = place.alpha;
    key.fontScale = place.fontScale;
    key.x = place.x;
    key.y = place.y;
    key.width = place.width;
    key.height = place.height;
    return key;
}

void DrawItem(Gdiplus::Graphics& graphics, const SFrameItem& item, const Gdiplus::StringFormat& format)
{
    if (item.picture)
        DrawTitlePicture(graphics, *item.image, *item.picture);
    else
        DrawPlacedTitleText(graphics, *item.text, item.placed, format);
}

bool StartsWith(const std::vector<SItemKey>& keys, const std::vector<SItemKey>& prefix)
{
    // The size test comes first, since std::equal would otherwise read past the end of the shorter
    // keys.
    return prefix.size() <= keys.size() && std::equal(prefix.begin(), prefix.end(), keys.begin());
}

// Counting stops at the first difference, because a later equal element lies on different pixels:
// A, B, C against A, X, C gives 1.
size_t CommonPrefix(const std::vector<SItemKey>& a, const std::vector<SItemKey>& b)
{
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

void CTitleFrameRenderer::DrawElements(Gdiplus::Graphics& graphics, const SC_Title_Profile& title, int timeMs)
{
    for (const SC_Title_Image& image : title.images) {
        if (!IsVisibleAt(image, timeMs) || image.style != 0 || image.path.empty())
            continue;
        if (Gdiplus::Bitmap* picture = Picture(image.path))
            DrawTitlePicture(graphics, image, *picture);
    }
    for (const SC_Title_Text& text : title.texts) {
        if (!IsVisibleAt(text, timeMs) || !TitleTextCanDraw(text))
            continue;
        SPlacedTitleText placed;
        if (PlaceText(graphics, title, text, timeMs, placed))
            DrawPlacedTitleText(graphics, text, placed, *m_format);
    }
}

bool CTitleFrameRenderer::PlaceText(Gdiplus::Graphics& graphics, const SC_Title_Profile& title,
                                    const SC_Title_Text& text, int timeMs, SPlacedTitleText& placed)
{
    // The fit depends on the text, its font, its place and the title's size.
    SFaceKey key{text.font, text.content, text.location.left, text.location.top, title.width, title.height};
    auto found = m_faces.find(key);
    if (found == m_faces.end())
        found = m_faces.emplace(std::move(key), STitleTextFace{&Font(text.font)}).first;
    return PlaceTitleTextAt(graphics, text, timeMs, title.width, title.height, *m_format, found->second, placed);
}

void CTitleFrameRenderer::KeepLayer(Gdiplus::Bitmap& canvas, std::vector<SItemKey> keys)
{
    m_layer.resize(static_cast<size_t>(canvas.GetWidth()) * canvas.GetHeight());
    // When the pixels cannot be read, the layer is dropped, and empty keys tell DrawOn that there
    // is none. The frame itself is not affected and is drawn on to its end.
    if (!CopyBitmapPixels(canvas, m_layer.data(), false)) {
        m_layerKeys.clear();
        m_layer.clear();
        return;
    }
    m_layerKeys = std::move(keys);
    m_layerSize = SIZE{static_cast<LONG>(canvas.GetWidth()), static_cast<LONG>(canvas.GetHeight())};
}

bool CTitleFrameRenderer::DrawOn(Gdiplus::Bitmap& canvas, const SC_Title_Profile& title, int timeMs, bool holdsLast)
{
    // The frame's elements in drawing order, placed: the pictures first, then the texts.
    std::vector<SFrameItem> items;
    // Filled in step with items, so keys[i] describes items[i] and a count of equal keys is also
    // an index into items.
    std::vector<SItemKey> keys;
    {
        // This Graphics only measures, and it ends with the block, before the layer is copied onto
        // the canvas.
        Gdiplus::Graphics measuring(&canvas);
        if (measuring.GetLastStatus() != Gdiplus::Ok)
            return false;
        for (const SC_Title_Image& image : title.images) {
            if (!IsVisibleAt(image, timeMs) || image.style != 0 || image.path.empty())
                continue;
            if (Gdiplus::Bitmap* picture = Picture(image.path)) {
                SFrameItem item;
                item.image = &image;
                item.picture = picture;
                items.push_back(std::move(item));
                keys.push_back(PictureKey(image));
            }
        }
        for (const SC_Title_Text& text : title.texts) {
            if (!IsVisibleAt(text, timeMs) || !TitleTextCanDraw(text))
                continue;
            SFrameItem item;
            item.text = &text;
            if (PlaceText(measuring, title, text, timeMs, item.placed)) {
                // The key is read from the item before the item is moved away.
                keys.push_back(TextKey(text, item.placed.place));
                items.push_back(std::move(item));
            }
        }
    }
    const SIZE size{static_cast<LONG>(canvas.GetWidth()), static_cast<LONG>(canvas.GetHeight())};
    const bool sameSize = size.cx == m_lastSize.cx && size.cy == m_lastSize.cy;
    m_repeats = sameSize && keys == m_lastKeys;
    // Equal keys alone are not enough to skip the drawing: a new bitmap, or a canvas left behind
    // by NewFrame, does not show the last frame yet.
    if (m_repeats && holdsLast)
        return true;
    // What this frame shares with the last one, from its first element on, is kept as a layer.
    const size_t shared = sameSize ? CommonPrefix(keys, m_lastKeys) : 0;
    size_t first = 0;
    const bool layerFits =
        !m_layerKeys.empty() && size.cx == m_layerSize.cx && size.cy == m_layerSize.cy && StartsWith(keys, m_layerKeys);
    // If the copy fails, first stays 0 and the frame is drawn from black, which also covers a
    // canvas that was partly written.
    if (layerFits && CopyBitmapPixels(canvas, m_layer.data(), true))
        first = m_layerKeys.size();
    // Drawn up to the shared part (kept when it is more than the layer holds), then the rest: each
    // element puts back the graphics settings it changes, so a new Graphics goes on the same way.
    const size_t keepAt = shared > first ? shared : items.size() + 1;
    {
        Gdiplus::Graphics graphics(&canvas);
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return false;
        if (first == 0)
            graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        // When the layer already holds the shared part, keepAt lies one past items.size(), so this
        // loop runs to the last element and no new layer is kept.
        for (size_t i = first; i < items.size() && i < keepAt; ++i)
            DrawItem(graphics, items[i], *m_format);
    }
    // For example, after A, B, C comes A, B, D with no layer: shared is 2, so A and B are drawn
    // and kept, then D. If A, B, E follows, the layer gives A and B, and only E is drawn.
    if (keepAt <= items.size()) {
        KeepLayer(canvas, std::vector<SItemKey>(keys.begin(), keys.begin() + static_cast<ptrdiff_t>(keepAt)));
        Gdiplus::Graphics graphics(&canvas);
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return false;
        for (size_t i = keepAt; i < items.size(); ++i)
            DrawItem(graphics, items[i], *m_format);
    }
    // Reached only when the whole frame is drawn; after a failure the keys still describe an
    // earlier frame.
    m_lastKeys = std::move(keys);
    m_lastSize = size;
    return true;
}

Gdiplus::Bitmap* CTitleFrameRenderer::DrawFrame(const SC_Title_Profile& title, int timeMs)
{
    if (title.width <= 0 || title.height <= 0)
        return nullptr;
    if (!m_canvas || m_canvas->GetWidth() != static_cast<UINT>(title.width) ||
        m_canvas->GetHeight() != static_cast<UINT>(title.height)) {
        m_canvas = std::make_unique<Gdiplus::Bitmap>(title.width, title.height, PixelFormat32bppARGB);
        if (m_canvas->GetLastStatus() != Gdiplus::Ok) {
            m_canvas.reset();
            m_canvasHoldsLast = false;
            return nullptr;
        }
        m_canvasHoldsLast = false;
    }
    // A failed draw may leave the canvas half done, so the flag drops with it and the next call
    // cannot take the shortcut for repeats.
    m_canvasHoldsLast = DrawOn(*m_canvas, title, timeMs, m_canvasHoldsLast);
    return m_canvasHoldsLast ? m_canvas.get() : nullptr;
}

std::unique_ptr<Gdiplus::Bitmap> CTitleFrameRenderer::NewFrame(const SC_Title_Profile& title, int timeMs)
{
    if (title.width <= 0 || title.height <= 0)
        return nullptr;
    auto frame = std::make_unique<Gdiplus::Bitmap>(title.width, title.height, PixelFormat32bppARGB);
    // The last frame drawn is then this one, not the one on the renderer's canvas.
    m_canvasHoldsLast = false;
    // Passing false makes DrawOn fill the new bitmap even when the frame repeats the last one.
    if (frame->GetLastStatus() != Gdiplus::Ok || !DrawOn(*frame, title, timeMs, false))
        return nullptr;
    return frame;
}
