// Picture loading through GDI+.
#include "classlib/Image.h"

#include "common/GdiplusSession.h"
#include "common/PictureHeader.h"

#include <cstring>
#include <memory>

bool CImage::Load(const std::wstring& path)
{
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES || IsPictureRefused(path.c_str()))
        return false;
    auto picture = std::unique_ptr<Gdiplus::Bitmap>(Gdiplus::Bitmap::FromFile(path.c_str(), FALSE));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok)
        return false;
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    if (width <= 0 || height <= 0)
        return false;
    CBitmap bitmap;
    void* bits = nullptr;
    if (!bitmap.CreateDib32(width, height, &bits) || !bits)
        return false;
    Gdiplus::Rect whole(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (picture->LockBits(&whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const BYTE* source = static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        std::memcpy(static_cast<BYTE*>(bits) + y * rowBytes, source, rowBytes);
    }
    picture->UnlockBits(&data);
    GdiFlush();
    m_bitmap = std::move(bitmap);
    m_width = width;
    m_height = height;
    return true;
}

HBITMAP CImage::Detach()
{
    m_width = m_height = 0;
    return m_bitmap.Detach();
}

bool CImage::LoadInto(const std::wstring& path, CBitmap& target, SIZE* size)
{
    CImage image;
    if (!image.Load(path))
        return false;
    if (size)
        *size = SIZE{image.GetWidth(), image.GetHeight()};
    target.Attach(image.Detach());
    return true;
}
