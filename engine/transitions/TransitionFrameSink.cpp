// Frames kept in memory.
#include "engine/transitions/TransitionFrameSink.h"

#include <algorithm>

// Copies a frame into a bitmap of its own, since the canvas is drawn over by the next frame. A
// frame whose bitmap cannot be created or locked is skipped whole, so m_frames and m_fileIndices
// stay the same length and match by position.
void CFrameBitmapListSink::OnFrame(int fileIndex, const CFrameCanvas& frame)
{
    if (!frame.IsValid())
        return;
    const int width = frame.Width();
    const int height = frame.Height();
    std::unique_ptr<Gdiplus::Bitmap> copy(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
    if (copy->GetLastStatus() != Gdiplus::Ok)
        return;
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return;
    GdiFlush();
    for (int y = 0; y < height; ++y) {
        const DWORD* from = frame.Row(y);
        // Stride is counted in bytes and may differ from width x 4, so the row start is computed
        // on a byte pointer.
        auto* to = reinterpret_cast<DWORD*>(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride);
        std::transform(from, from + width, to, [](DWORD p) { return p | 0xFF000000; });
    }
    copy->UnlockBits(&data);
    m_frames.push_back(std::move(copy));
    m_fileIndices.push_back(fileIndex);
}
