// The packed-bitmap library: blocks of one header and 32-bit pixels, made, flipped, resized
// (area-averaged, so shrunk pictures do not alias) and turned into device-dependent bitmaps.
#include "interfaces/DibLibDll.h"

#include "common/AreaResample.h"
#include "common/Gdi.h"

#include <cstring>

namespace {

constexpr SIZE_T kHeaderBytes = sizeof(BITMAPINFOHEADER);

SIZE_T PixelBytes(int width, int height)
{
    return static_cast<SIZE_T>(width) * static_cast<SIZE_T>(height) * 4;
}

// A locked block, unlocked at scope end.
class CLockedBlock {
public:
    explicit CLockedBlock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~CLockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    CLockedBlock(const CLockedBlock&) = delete;
    CLockedBlock& operator=(const CLockedBlock&) = delete;
    BYTE* Data() const { return static_cast<BYTE*>(m_data); }
    BITMAPINFOHEADER* Header() const { return static_cast<BITMAPINFOHEADER*>(m_data); }

private:
    HGLOBAL m_block;
    void* m_data;
};

// Width and height of a block's bitmap when it is one of ours and holds all its pixels.
bool ReadShape(const CLockedBlock& lock, HGLOBAL block, int& width, int& height)
{
    const BITMAPINFOHEADER* header = lock.Header();
    if (!header || header->biSize != kHeaderBytes || header->biBitCount != 32)
        return false;
    width = header->biWidth;
    height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (width <= 0 || height <= 0)
        return false;
    return GlobalSize(block) >= kHeaderBytes + PixelBytes(width, height);
}

} // namespace

extern "C" HGLOBAL AllocDIBHandle(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF)
        return nullptr;
    HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kHeaderBytes + PixelBytes(width, height) + kDIBSpareBytes);
    if (!block)
        return nullptr;
    CLockedBlock lock(block);
    if (!lock.Data()) {
        GlobalFree(block);
        return nullptr;
    }
    BITMAPINFOHEADER* header = lock.Header();
    header->biSize = kHeaderBytes;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(PixelBytes(width, height));
    return block;
}

extern "C" void FreeDIBHandle(HGLOBAL block)
{
    if (block)
        GlobalFree(block);
}

extern "C" HGLOBAL FlipDIB(HGLOBAL block, int)
{
    CLockedBlock source(block);
    int width = 0;
    int height = 0;
    if (!ReadShape(source, block, width, height))
        return nullptr;
    HGLOBAL flipped = AllocDIBHandle(width, height);
    CLockedBlock target(flipped);
    if (!target.Data()) {
        FreeDIBHandle(flipped);
        return nullptr;
    }
    const SIZE_T stride = static_cast<SIZE_T>(width) * 4;
    const BYTE* from = source.Data() + kHeaderBytes;
    BYTE* to = target.Data() + kHeaderBytes;
    for (int y = 0; y < height; ++y)
        std::memcpy(to + stride * (height - 1 - y), from + stride * y, stride);
    return flipped;
}

extern "C" HGLOBAL ResizeDIB(HGLOBAL block, int width, int height)
{
    CLockedBlock source(block);
    int sourceWidth = 0;
    int sourceHeight = 0;
    if (!ReadShape(source, block, sourceWidth, sourceHeight))
        return nullptr;
    HGLOBAL resized = AllocDIBHandle(width, height);
    CLockedBlock target(resized);
    if (!target.Data()) {
        FreeDIBHandle(resized);
        return nullptr;
    }
    // Row order is kept: the n-th stored row of the result comes from the n-th part of the source.
    const DWORD* pixels = reinterpret_cast<const DWORD*>(source.Data() + kHeaderBytes);
    const PixelRowReader readRow = [&](int y) { return pixels + static_cast<SIZE_T>(y) * sourceWidth; };
    DWORD* out = reinterpret_cast<DWORD*>(target.Data() + kHeaderBytes);
    if (!ResampleByArea(sourceWidth, sourceHeight, readRow, out, width, width, height, EAreaAlpha::Straight)) {
        FreeDIBHandle(resized);
        return nullptr;
    }
    return resized;
}

extern "C" HBITMAP DIBToBitmap(const BITMAPINFOHEADER* header, int)
{
    if (!header || header->biSize < kHeaderBytes || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    const nsWin::CWindowDC screen(nullptr);
    if (!screen.Get())
        return nullptr;
    const BYTE* pixels = reinterpret_cast<const BYTE*>(header) + header->biSize;
    return CreateDIBitmap(screen, header, CBM_INIT, pixels, reinterpret_cast<const BITMAPINFO*>(header),
                          DIB_RGB_COLORS);
}
