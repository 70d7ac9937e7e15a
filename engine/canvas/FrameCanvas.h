// The pictures that frames are made of: a top-down 32-bit DIB selected into its own memory DC, so
// that GDI can copy and clip on it while its pixels stay directly readable and writable.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

#include "common/Gdi.h"

// Opaque black, the colour every canvas starts with.
constexpr DWORD kCanvasBlack = 0xFF000000;

class CFrameCanvas {
public:
    CFrameCanvas() = default;
    CFrameCanvas(int width, int height) { Create(width, height); }
    ~CFrameCanvas();
    CFrameCanvas(const CFrameCanvas&) = delete;
    CFrameCanvas& operator=(const CFrameCanvas&) = delete;

    // A new canvas of opaque black; false (and an empty canvas) for a size below 1 or no memory.
    bool Create(int width, int height);
    void Release();
    bool IsValid() const { return m_dc != nullptr; }
    int Width() const { return m_dib.Width(); }
    int Height() const { return m_dib.Height(); }
    HDC DC() const { return m_dc ? m_dc->Get() : nullptr; }
    HBITMAP Bitmap() const { return m_dib.Get(); }

    // Pixels as 0xAARRGGBB, top row first, Width() pixels a row. GdiFlush() before reading what GDI drew.
    DWORD* Bits() { return m_dib.Bits(); }
    const DWORD* Bits() const { return m_dib.Bits(); }
    DWORD* Row(int y) { return m_dib.Bits() + static_cast<size_t>(y) * Width(); }
    const DWORD* Row(int y) const { return m_dib.Bits() + static_cast<size_t>(y) * Width(); }
    // The colour at a point as 0x00RRGGBB; 0 outside.
    DWORD Pixel(int x, int y) const { return m_dib.Pixel(x, y); }
    size_t PixelCount() const { return static_cast<size_t>(Width()) * Height(); }

    void Fill(DWORD argb);
    // Copies every pixel of a canvas of the same size; other sizes are ignored.
    void CopyFrom(const CFrameCanvas& other);
    // A GDI+ bitmap over the same pixels, without a copy; it must not outlive the canvas.
    // PixelFormat32bppRGB reads the pixels as opaque, PixelFormat32bppARGB with their alpha.
    std::unique_ptr<Gdiplus::Bitmap> WrapForGdiplus(Gdiplus::PixelFormat format) const;

private:
    nsWin::CDibSection m_dib;
    std::unique_ptr<nsWin::CMemoryDC> m_dc;
    std::unique_ptr<nsWin::CScopedSelect> m_select;
};
