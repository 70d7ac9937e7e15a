// A picture file read through WIC and shrunk by area averaging on the way. Where the decoder offers
// a reduced-size decode of its own (WIC's JPEG decoder on Windows scales by 1/2, 1/4 and 1/8 while
// decoding, through IWICBitmapSourceTransform), the smallest one that still covers the wanted size
// is decoded and shrunk; otherwise the whole frame is, band by band. Under Wine no decoder offers
// one, and WIC takes about half the time of GDI+ for a 12-megapixel JPEG.
#pragma once

#include "common/Com.h"

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>
#include <wincodec.h>

#include <memory>

class CWicPicture {
public:
    explicit CWicPicture(const wchar_t* path);
    // A frame some decoder made (the tests hand in frames of their own).
    CWicPicture(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame);
    CWicPicture(const CWicPicture&) = delete;
    CWicPicture& operator=(const CWicPicture&) = delete;

    bool IsOpen() const { return static_cast<bool>(m_frame) && m_size.cx > 0; }
    // The stored size (before any EXIF turn).
    SIZE Size() const { return m_size; }
    // A new 32-bit ARGB bitmap of the given size holding the picture, area-averaged; null on failure.
    std::unique_ptr<Gdiplus::Bitmap> Shrink(int width, int height);
    // The size the last Shrink decoded at: smaller than Size() when the decoder scaled.
    SIZE DecodedSize() const { return m_decoded; }

private:
    void OpenFrame();
    // The decoder's own reduced-size decode covering width x height, as 32-bit BGRA; null when it
    // offers none smaller than the whole frame.
    nsWin::CComPointer<IWICBitmapSource> DecodeScaled(int width, int height, SIZE& size);
    nsWin::CComPointer<IWICBitmapSource> As32Bit(IWICBitmapSource* source);
    UINT BitsPerPixel(const WICPixelFormatGUID& format);

    nsWin::CComInit m_com{COINIT_MULTITHREADED}; // an apartment thread keeps its own
    nsWin::CComPointer<IWICImagingFactory> m_factory;
    nsWin::CComPointer<IWICBitmapDecoder> m_decoder;
    nsWin::CComPointer<IWICBitmapFrameDecode> m_frame;
    SIZE m_size{};
    SIZE m_decoded{};
};
