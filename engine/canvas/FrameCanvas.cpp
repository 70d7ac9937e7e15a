// Frame canvases.
#include "engine/canvas/FrameCanvas.h"

#include <algorithm>
#include <cstring>

CFrameCanvas::~CFrameCanvas()
{
    Release();
}

void CFrameCanvas::Release()
{
    // The bitmap leaves its DC before either is deleted.
    m_select.reset();
    m_dc.reset();
    m_dib.Create(0, 0);
}

bool CFrameCanvas::Create(int width, int height)
{
    Release();
    if (width <= 0 || height <= 0 || !m_dib.Create(width, height))
        return false;
    auto dc = std::make_unique<nsWin::CMemoryDC>();
    if (!dc->IsValid()) {
        m_dib.Create(0, 0);
        return false;
    }
    m_select = std::make_unique<nsWin::CScopedSelect>(dc->Get(), m_dib.Get());
    m_dc = std::move(dc);
    Fill(kCanvasBlack);
    return true;
}

void CFrameCanvas::Fill(DWORD argb)
{
    if (!IsValid())
        return;
    GdiFlush();
    std::fill_n(Bits(), PixelCount(), argb);
}

void CFrameCanvas::CopyFrom(const CFrameCanvas& other)
{
    if (!IsValid() || !other.IsValid() || other.Width() != Width() || other.Height() != Height())
        return;
    GdiFlush();
    std::memcpy(Bits(), other.Bits(), PixelCount() * sizeof(DWORD));
}

std::unique_ptr<Gdiplus::Bitmap> CFrameCanvas::WrapForGdiplus(Gdiplus::PixelFormat format) const
{
    if (!IsValid())
        return nullptr;
    GdiFlush();
    auto* pixels = reinterpret_cast<BYTE*>(const_cast<DWORD*>(Bits()));
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(Width(), Height(), Width() * 4, format, pixels));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return bitmap;
}
