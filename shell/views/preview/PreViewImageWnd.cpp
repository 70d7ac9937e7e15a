// The preview image window: loading, the frame clock and painting.
#include "shell/views/preview/PreViewImageWnd.h"

#include <algorithm>

#include "classlib/DC.h"
#include "engine/canvas/FrameCanvasFit.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"

namespace {

// The step of the preview clock in a title, and the time one frame stands for in a transition. The
// clock has two units: milliseconds for a title, a frame index for a transition. Index 25
// therefore means 1000 ms.
constexpr int kTransitionFrameMs = 40;

RECT PictureRect(Gdiplus::Bitmap& bitmap)
{
    return RECT{0, 0, static_cast<LONG>(bitmap.GetWidth()), static_cast<LONG>(bitmap.GetHeight())};
}

void DrawScaled(Gdiplus::Graphics& graphics, Gdiplus::Bitmap& bitmap, const RECT& target)
{
    if (IsEmptyFit(target))
        return;
    graphics.DrawImage(&bitmap,
                       Gdiplus::Rect(target.left, target.top, target.right - target.left, target.bottom - target.top));
}

} // namespace

RECT FitPictureRect(const RECT& frame, const RECT& picture)
{
    return FitPictureToFrame(frame, picture);
}

CPreViewImageWnd::CPreViewImageWnd() = default;

CPreViewImageWnd::~CPreViewImageWnd()
{
    // m_current only borrows a bitmap owned by m_frames, m_first or the title renderer, so it is
    // cleared before an owner lets go.
    m_current = nullptr;
    m_frames.clear();
}

BOOL CPreViewImageWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

// All zeros without a window, which ComputeRects takes as a reason to keep its rectangles.
RECT CPreViewImageWnd::ClientRect() const
{
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return client;
}

// Common start of each load: back to an empty, stopped window. The borrowed pointers go first,
// then their owners. The sink hears nothing of an animation ended this way, and the caller still
// has to set m_mode. The message is cleared too, so one meant for the new content must be set
// after the load.
void CPreViewImageWnd::BeginLoad()
{
    m_current = nullptr;
    m_titleShown = nullptr;
    m_titleRenderer.reset();
    m_frames.clear();
    m_first.reset();
    m_second.reset();
    m_title.reset();
    // The first timer tick of the next transition builds its frames again.
    m_built = false;
    m_message.clear();
    if (m_hWnd)
        KillTimer(kTimerId);
    m_playing = false;
    SetTitlePreviewClock(0);
    m_firstRect = RECT{};
    m_secondRect = RECT{};
}

void CPreViewImageWnd::ComputeRects()
{
    const RECT client = ClientRect();
    if (client.right <= 0 || client.bottom <= 0)
        return; // a zero-sized area keeps the old rectangles
    if (m_first)
        m_firstRect = FitPictureRect(client, PictureRect(*m_first));
    if (m_second)
        m_secondRect = FitPictureRect(client, PictureRect(*m_second));
}

void CPreViewImageWnd::SetBitmap(Gdiplus::Bitmap& bitmap)
{
    BeginLoad();
    const UINT width = bitmap.GetWidth();
    const UINT height = bitmap.GetHeight();
    if (width > 0 && height > 0) {
        // A copy of its own, since the caller may free the bitmap. If cloning fails m_first stays
        // null and the window paints black.
        std::unique_ptr<Gdiplus::Bitmap> copy(
            bitmap.Clone(0, 0, static_cast<INT>(width), static_cast<INT>(height), PixelFormat24bppRGB));
        if (copy && copy->GetLastStatus() == Gdiplus::Ok)
            m_first = std::move(copy);
    }
    m_mode = kModeStill;
    ComputeRects();
    if (m_hWnd)
        Invalidate();
}

void CPreViewImageWnd::LoadImage(const std::wstring& path)
{
    BeginLoad();
    m_first = LoadPictureFile(path);
    m_mode = kModeStill;
    ComputeRects();
    if (m_hWnd)
        Invalidate();
}

// Only the two pictures are loaded here. The frames between them wait for the first tick, so
// selecting a transition without playing it costs no build.
void CPreViewImageWnd::SetTransition(const std::wstring& fromPath, const std::wstring& toPath, int kind)
{
    BeginLoad();
    m_first = LoadPictureFile(fromPath);
    m_second = LoadPictureFile(toPath);
    m_mode = kind;
    ComputeRects();
    if (m_hWnd)
        Invalidate();
}

void CPreViewImageWnd::SetTitle(const std::wstring& thumbPath, const SC_Title_Profile& title)
{
    BeginLoad();
    m_first = LoadPictureFile(thumbPath);
    m_title = title;
    m_mode = kModeTitle;
    ComputeRects();
    if (m_hWnd)
        Invalidate();
}

void CPreViewImageWnd::SetTitleAsItIs(const SC_Title_Profile& title)
{
    // The still is drawn from the title as its thumbnail was: the thumbnail file keeps the
    // template's words and colours after an edit.
    std::unique_ptr<Gdiplus::Bitmap> still = RenderTitleFrameAt(title, TitleThumbnailTime(title.totalTimeMs));
    // SetTitle comes before the still is stored because its BeginLoad would drop m_first. With a
    // still at hand it gets no thumbnail path; the stored file is used only when drawing failed.
    SetTitle(still ? std::wstring() : title.thumbPath, title);
    if (!still)
        return;
    m_first = std::move(still);
    // Again, as the rectangle SetTitle computed did not know this picture.
    ComputeRects();
    if (m_hWnd)
        Invalidate();
}

void CPreViewImageWnd::SetMessage(const std::wstring& text)
{
    m_message = text;
    if (m_hWnd)
        Invalidate();
}

// Does not touch the clock: loading, stopping and reaching the end each leave it at 0, so play
// starts from the beginning.
void CPreViewImageWnd::StartAnimation()
{
    if (!m_hWnd)
        return;
    m_playing = true;
    SetTimer(kTimerId, kTimerPeriod);
}

// The stop asked for from outside. Without a running animation it returns early, so the sink gets
// no second OnStop. Otherwise the first picture is back in place of the last frame.
void CPreViewImageWnd::StopAnimation()
{
    if (!IsAnimated())
        return;
    if (m_hWnd)
        KillTimer(kTimerId);
    m_playing = false;
    m_titleShown = nullptr;
    m_current = m_first.get();
    SetTitlePreviewClock(0);
    if (m_hWnd)
        Invalidate();
    if (m_sink)
        m_sink->OnStop();
}

// The end reached by the clock itself, called from the ticks. They return false after it, so
// OnTimer sends no position that would move the slider again after OnStop has put it at 0.
void CPreViewImageWnd::EndPlaying()
{
    KillTimer(kTimerId);
    m_playing = false;
    m_titleShown = nullptr;
    m_current = m_first.get();
    if (m_sink)
        m_sink->OnStop();
    SetTitlePreviewClock(0);
    Invalidate();
}

void CPreViewImageWnd::OnTimer(UINT_PTR id)
{
    if (id != kTimerId) {
        CWnd::OnTimer(id);
        return;
    }
    // True only when a frame was shown. The clock has then already moved on, so a title's first
    // frame, drawn at 0, is reported as 40 ms.
    const bool shown = m_mode == kModeTitle ? TitleTick() : TransitionTick();
    if (shown)
        ReportPosition();
}

bool CPreViewImageWnd::TitleTick()
{
    if (m_current && m_current != m_first.get()) {
        m_current = nullptr;
        m_titleShown = nullptr;
    }
    if (!m_title) {
        EndPlaying();
        return false;
    }
    // The total time itself is still drawn. A title of 1000 ms shows 26 frames, at 0, 40 and so on
    // to 1000, and the tick at 1040 ends it.
    if (GetTitlePreviewClock() > m_title->totalTimeMs) {
        EndPlaying();
        return false;
    }
    // Made at the first tick and kept until the next load, so a replay of the same title uses it
    // again.
    if (!m_titleRenderer)
        m_titleRenderer = std::make_unique<CTitleFrameRenderer>();
    // The renderer's own canvas, drawn again next tick, and fitted once here rather than at every paint.
    m_current = m_titleRenderer->DrawFrame(*m_title, GetTitlePreviewClock());
    const RECT client = ClientRect();
    m_titleShown = nullptr;
    if (m_current && client.right > 0 && client.bottom > 0) {
        const RECT place = FitPictureRect(client, PictureRect(*m_current));
        // A frame that repeats the last one is already fitted.
        if (m_titleRenderer->LastFrameRepeats())
            m_titleShown = m_titleFit.Shown(client.right, client.bottom, place);
        // Reached for a new frame, and also for a repeated one when there is no fitted image to
        // reuse for this size and place.
        if (!m_titleShown)
            m_titleShown = m_titleFit.Fit(*m_current, client.right, client.bottom, place);
    }
    Invalidate();
    SetTitlePreviewClock(GetTitlePreviewClock() + kTransitionFrameMs);
    return true;
}

// The first tick after a load only builds; later ones show one frame each. The frames and m_built
// outlast the end of play, so playing again starts showing at once.
bool CPreViewImageWnd::TransitionTick()
{
    if (!m_built) {
        SetTitlePreviewClock(0);
        m_built = true;
        BuildFrames();
        // Building blocks the window for a while and the system's timer would make up the missed
        // ticks at once: the first frame is due a full period from now.
        if (m_playing)
            SetTimer(kTimerId, kTimerPeriod);
        return false;
    }
    if (m_frames.empty()) {
        m_current = nullptr;
        return false;
    }
    const int clock = GetTitlePreviewClock();
    // The clock is the index of the next frame. With 3 frames the ticks show 0, 1 and 2, and the
    // one after them finds 3 and ends the play.
    if (clock < 0 || clock >= static_cast<int>(m_frames.size())) {
        EndPlaying();
        return false;
    }
    m_current = m_frames[static_cast<size_t>(clock)].get();
    SetTitlePreviewClock(clock + 1);
    Invalidate();
    return true;
}

void CPreViewImageWnd::ReportPosition()
{
    if (!m_sink)
        return;
    const int clock = GetTitlePreviewClock();
    const double elapsedMs = m_mode == kModeTitle ? clock : static_cast<double>(clock) * kTransitionFrameMs;
    // A title shorter than a second has a length of 0 seconds, and one that is not a whole number
    // of seconds runs past its length: the percent stays within the slider's range.
    int percent = 0;
    // A length of 0 would divide by zero, so the percent stays 0. With a length of 2 seconds,
    // transition clock 25 is 1000 ms and gives 50; a title of 2500 ms at clock 2400 gives 120,
    // which is cut to 100.
    if (m_lengthSeconds > 0)
        percent = static_cast<int>(elapsedMs / (m_lengthSeconds * 1000.0) * 100.0);
    percent = std::clamp(percent, 0, 100);
    m_sink->OnPosition(elapsedMs / 1000.0, percent);
}

// Only the still rectangles are computed anew. A fitted title frame keeps its old size, which
// OnPaint notices, scaling the frame itself until the next tick fits one.
void CPreViewImageWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    ComputeRects();
    Invalidate();
}

void CPreViewImageWnd::OnDestroy()
{
    // Ends the clock without OnStop, as the window is going away.
    KillTimer(kTimerId);
    m_playing = false;
    CWnd::OnDestroy();
}

void CPreViewImageWnd::PaintInto(Gdiplus::Graphics& graphics, const RECT& client)
{
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    if (m_current && IsAnimated()) {
        // Frames show even when the first picture did not load (a title without its thumbnail).
        DrawScaled(graphics, *m_current, FitPictureRect(client, PictureRect(*m_current)));
    } else if (m_first) {
        // Uses the rectangle kept by ComputeRects, while a running frame above is fitted at each
        // paint.
        DrawScaled(graphics, *m_first, m_firstRect);
    }
    if (m_message.empty())
        return;
    // The message sits on a dark band at the bottom, wrapped to the width.
    const Gdiplus::FontFamily family(L"DejaVu Sans"); // the face the program ships
    if (!family.IsAvailable())
        return;
    const Gdiplus::Font font(&family, 9.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
    const float width = static_cast<float>(client.right - client.left);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    // A margin of 8 on both sides, so a width of 300 leaves 284 for the text, and at least 1 in a
    // very narrow window. The height of 1000 is just room for measuring the wrapped lines.
    Gdiplus::RectF box(8.0f, 0.0f, std::max(width - 16.0f, 1.0f), 1000.0f);
    Gdiplus::RectF measured;
    graphics.MeasureString(m_message.c_str(), -1, &font, box, &format, &measured);
    // 6 above and 6 below the text. Text 30 high in a client 200 high gives a band of 42 from 158,
    // with the text at 164.
    const float bandHeight = measured.Height + 12.0f;
    const float top = static_cast<float>(client.bottom) - bandHeight;
    const Gdiplus::SolidBrush band(Gdiplus::Color(220, 40, 10, 10));
    graphics.FillRectangle(&band, 0.0f, top, width, bandHeight);
    const Gdiplus::SolidBrush ink(Gdiplus::Color(255, 245, 230, 230));
    box.Y = top + 6.0f;
    box.Height = measured.Height;
    graphics.DrawString(m_message.c_str(), -1, &font, box, &format, &ink);
}

void CPreViewImageWnd::OnPaint()
{
    // Made before any return, because its BeginPaint validates the window; otherwise WM_PAINT
    // would keep coming.
    CPaintDC dc(m_hWnd);
    const RECT client = ClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // The quick way for a playing title: the frame fitted by TitleTick is copied as it is. It
    // needs the exact client size and no message, since the band is drawn only by PaintInto.
    if (m_titleShown && m_current && m_mode == kModeTitle && m_message.empty() && m_titleShown->Width() == width &&
        m_titleShown->Height() == height) {
        ::BitBlt(dc.GetSafeHdc(), 0, 0, width, height, m_titleShown->DC(), 0, 0, SRCCOPY);
        return;
    }
    // Everything is composed off screen and copied in one go, so the black background never
    // flashes between frames.
    Gdiplus::Bitmap buffer(width, height, PixelFormat32bppARGB);
    if (buffer.GetLastStatus() != Gdiplus::Ok)
        return;
    {
        // In a block of its own so that the drawing on the buffer is finished and released before
        // the buffer is itself drawn.
        Gdiplus::Graphics graphics(&buffer);
        graphics.Clear(Gdiplus::Color(255, 0, 0, 0));
        PaintInto(graphics, client);
    }
    Gdiplus::Graphics target(dc.GetSafeHdc());
    target.DrawImage(&buffer, 0, 0, width, height);
}
