// Packed bitmaps: one locked block per object, freed through the library that made it.
#include "media/DIB.h"

#include "media/DibLibrary.h"

#include <algorithm>
#include <cstring>

namespace nsDIBFilter {

int CDIB::Height() const
{
    if (!m_header)
        return 0;
    return m_header->biHeight < 0 ? -m_header->biHeight : m_header->biHeight;
}

BOOL CDIB::Create(int width, int height)
{
    Free();
    if (width <= 0 || height <= 0)
        return FALSE;
    HGLOBAL block = AllocDIBBlock(width, height);
    if (!block)
        return FALSE;
    if (!Attach(block)) {
        FreeDIBBlock(block);
        return FALSE;
    }
    return TRUE;
}

BOOL CDIB::Attach(HGLOBAL block)
{
    Free();
    if (!block)
        return FALSE;
    void* data = GlobalLock(block);
    if (!data)
        return FALSE;
    m_block = block;
    m_header = static_cast<BITMAPINFOHEADER*>(data);
    m_pixels = static_cast<BYTE*>(data) + sizeof(BITMAPINFOHEADER);
    return TRUE;
}

BOOL CDIB::CopyFrom(const BITMAPINFOHEADER* source, SIZE_T length)
{
    if (!source || length <= sizeof(BITMAPINFOHEADER))
        return FALSE;
    const int height = source->biHeight < 0 ? -source->biHeight : source->biHeight;
    if (!Create(source->biWidth, height))
        return FALSE;
    const SIZE_T room = GlobalSize(m_block);
    std::memcpy(m_header, source, std::min(length, room));
    return TRUE;
}

HGLOBAL CDIB::Detach()
{
    HGLOBAL block = m_block;
    if (block)
        GlobalUnlock(block);
    m_block = nullptr;
    m_header = nullptr;
    m_pixels = nullptr;
    return block;
}

void CDIB::Free()
{
    FreeDIBBlock(Detach());
}

} // namespace nsDIBFilter
