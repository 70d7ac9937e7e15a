// A picture file read through WIC and shrunk by area averaging on the way. Under Wine a
// 12-megapixel JPEG decodes in about half the time GDI+ takes (GDI+ converts the whole picture
// once more after the same decode); neither offers a reduced-size JPEG decode there.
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
    CWicPicture(const CWicPicture&) = delete;
    CWicPicture& operator=(const CWicPicture&) = delete;

    bool IsOpen() const { return static_cast<bool>(m_source); }
    // The stored size (before any EXIF turn).
    SIZE Size() const { return m_size; }
    // A new 32-bit ARGB bitmap of the given size holding the picture, area-averaged; null on failure.
    std::unique_ptr<Gdiplus::Bitmap> Shrink(int width, int height);

private:
    nsWin::CComInit m_com{COINIT_MULTITHREADED}; // an apartment thread keeps its own
    nsWin::CComPointer<IWICImagingFactory> m_factory;
    nsWin::CComPointer<IWICBitmapDecoder> m_decoder;
    nsWin::CComPointer<IWICBitmapFrameDecode> m_frame;
    nsWin::CComPointer<IWICFormatConverter> m_source; // the frame as 32-bit BGRA
    SIZE m_size{};
};
