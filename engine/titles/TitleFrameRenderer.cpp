// The title renderer that keeps what does not change from frame to frame.
#include "engine/titles/TitleFrameRenderer.h"

#include "common/PictureFile.h"
#include "engine/titles/TitleElementDraw.h"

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
    const bool read = file->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                     PixelFormat32bppARGB, &source) == Gdiplus::Ok;
    if (read)
        file->UnlockBits(&source);
    copy->UnlockBits(&target);
    return read ? std::move(copy) : nullptr;
}

} // namespace

Gdiplus::Bitmap* CTitleFrameRenderer::Picture(const std::wstring& path)
{
    auto found = m_pictures.find(path);
    if (found == m_pictures.end())
        found = m_pictures.emplace(path, LoadPictureInMemory(path)).first;
    return found->second.get();
}

const STitleFont& CTitleFrameRenderer::Font(const std::wstring& fontValue)
{
    auto found = m_fonts.find(fontValue);
    if (found == m_fonts.end())
        found = m_fonts.emplace(fontValue, MakeTitleFont(ParseTitleFontSpec(fontValue))).first;
    return found->second;
}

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
        STitleTextFace face{&Font(text.font)};
        const auto key = std::make_pair(text.font, text.content);
        const auto measured = m_measured.find(key);
        if (measured != m_measured.end()) {
            face.measured = true;
            face.size = measured->second;
        }
        SPlacedTitleText placed;
        const bool draw = PlaceTitleTextAt(graphics, text, timeMs, title.width, title.height, *m_format, face, placed);
        if (face.measured && measured == m_measured.end())
            m_measured.emplace(key, face.size);
        if (draw)
            DrawPlacedTitleText(graphics, text, placed, *m_format);
    }
}

bool CTitleFrameRenderer::DrawOn(Gdiplus::Bitmap& canvas, const SC_Title_Profile& title, int timeMs)
{
    Gdiplus::Graphics graphics(&canvas);
    if (graphics.GetLastStatus() != Gdiplus::Ok)
        return false;
    graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
    DrawElements(graphics, title, timeMs);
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
            return nullptr;
        }
    }
    return DrawOn(*m_canvas, title, timeMs) ? m_canvas.get() : nullptr;
}

std::unique_ptr<Gdiplus::Bitmap> CTitleFrameRenderer::NewFrame(const SC_Title_Profile& title, int timeMs)
{
    if (title.width <= 0 || title.height <= 0)
        return nullptr;
    auto frame = std::make_unique<Gdiplus::Bitmap>(title.width, title.height, PixelFormat32bppARGB);
    if (frame->GetLastStatus() != Gdiplus::Ok || !DrawOn(*frame, title, timeMs))
        return nullptr;
    return frame;
}
