// Fitting title frames again where they changed.
#include "engine/titles/TitleFrameFit.h"

#include <algorithm>
#include <cstring>

#include "common/AreaResample.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleBitmapPixels.h"

namespace {

// The columns in which two rows differ, from the first to the last difference.
SPixelRun ChangedColumns(const DWORD* before, const DWORD* after, int width)
{
    // Equal rows give an empty run. Past this point a difference exists, which is what stops both
    // loops below.
    if (std::memcmp(before, after, static_cast<size_t>(width) * sizeof(DWORD)) == 0)
        return SPixelRun{};
    int first = 0;
    while (before[first] == after[first])
        ++first;
    // One past the last difference: rows of 8 pixels that differ in columns 2 and 5 give the run
    // 2, 6.
    int last = width;
    while (before[last - 1] == after[last - 1])
        --last;
    return SPixelRun{first, last};
}

} // namespace

// Fills m_next only; m_last must still hold the previous frame for the comparison in Fit.
bool CTitleFrameFit::ReadFrame(Gdiplus::Bitmap& frame, SIZE size)
{
    m_next.resize(static_cast<size_t>(size.cx) * size.cy);
    return CopyBitmapPixels(frame, m_next.data(), false);
}

const CFrameCanvas* CTitleFrameFit::Shown(int width, int height, const RECT& target) const
{
    // A filled m_last means that the canvas was fitted from exactly those pixels. It is empty
    // after a failure or a frame drawn by DrawPictureIntoRect, and then nothing is offered.
    const bool holds = !m_last.empty() && m_canvas.IsValid() && m_canvas.Width() == width &&
                       m_canvas.Height() == height && EqualRect(&target, &m_target);
    return holds ? &m_canvas : nullptr;
}

const CFrameCanvas* CTitleFrameFit::Fit(Gdiplus::Bitmap& frame, int width, int height, const RECT& target)
{
    // A new canvas holds nothing of the last frame, so m_last is cleared and all rows are fitted
    // again.
    if (!m_canvas.IsValid() || m_canvas.Width() != width || m_canvas.Height() != height) {
        m_last.clear();
        if (!m_canvas.Create(width, height))
            return nullptr;
    }
    // What the last frame left outside a new place would stay.
    if (!EqualRect(&target, &m_target)) {
        m_last.clear();
        m_canvas.Fill(kCanvasBlack);
        m_target = target;
    }
    const SIZE frameSize{static_cast<LONG>(frame.GetWidth()), static_cast<LONG>(frame.GetHeight())};
    const int targetWidth = target.right - target.left;
    const int targetHeight = target.bottom - target.top;
    // The resampler is given a bare pointer into the canvas, so a target reaching outside must not
    // get that far.
    const bool inside = target.left >= 0 && target.top >= 0 && target.right <= width && target.bottom <= height;
    // Larger in both directions; a target larger in only one still goes to the resampler.
    const bool enlarged = targetWidth > frameSize.cx && targetHeight > frameSize.cy;
    // ReadFrame stands last so that pixels are copied only when the other tests let the frame
    // through.
    if (frameSize.cx <= 0 || frameSize.cy <= 0 || targetWidth <= 0 || targetHeight <= 0 || !inside || enlarged ||
        !ReadFrame(frame, frameSize)) {
        // The canvas no longer comes from m_last, so the next call must not compare against it.
        m_last.clear();
        DrawPictureIntoRect(frame, m_canvas, target);
        return &m_canvas;
    }
    const bool sameFit = !m_last.empty() && frameSize.cx == m_frameSize.cx && frameSize.cy == m_frameSize.cy;
    // Without a comparable last frame every row counts as changed over its full width.
    std::vector<SPixelRun> changed(static_cast<size_t>(frameSize.cy), SPixelRun{0, frameSize.cx});
    if (sameFit) {
        for (int y = 0; y < frameSize.cy; ++y) {
            const size_t row = static_cast<size_t>(y) * frameSize.cx;
            changed[y] = ChangedColumns(m_last.data() + row, m_next.data() + row, frameSize.cx);
        }
    }
    // Swapped after the comparison: the new frame becomes the source, and the old buffer is reused
    // for the next one.
    m_last.swap(m_next);
    m_frameSize = frameSize;
    const DWORD* pixels = m_last.data();
    const int stride = frameSize.cx;
    const PixelRowReader rows = [pixels, stride](int y) { return pixels + static_cast<size_t>(y) * stride; };
    // GDI may still hold batched drawing; it has to finish before the canvas memory is written
    // directly.
    GdiFlush();
    if (!ResampleChangedByArea(frameSize.cx, frameSize.cy, rows, changed, m_canvas.Row(target.top) + target.left, width,
                               targetWidth, targetHeight, EAreaAlpha::OverBlack)) {
        // The canvas may be partly updated, so the next call has to fit the whole frame.
        m_last.clear();
        return nullptr;
    }
    return &m_canvas;
}
