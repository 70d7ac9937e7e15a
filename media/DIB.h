// A packed 32-bit bitmap in one movable global block (40-byte header, then B, G, R, A pixels), the
// form in which decoded pictures and thumbnails travel. Blocks come from the packed-bitmap library.
#pragma once

#include <windows.h>

namespace nsDIBFilter {

class CDIB {
public:
    CDIB() = default;
    virtual ~CDIB() { Free(); }
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // A new block of width x height; FALSE (and no bitmap) on a zero size or failed allocation.
    BOOL Create(int width, int height);
    // Takes over a block of the packed-bitmap library; FALSE for NULL or a block that cannot be locked
    // (the block then stays with the caller).
    BOOL Attach(HGLOBAL block);
    // A copy of a packed bitmap record of `length` bytes (header and pixels), never more than fits.
    BOOL CopyFrom(const BITMAPINFOHEADER* source, SIZE_T length);
    // Hands the block to the caller, unlocked.
    HGLOBAL Detach();
    void Free();

    BITMAPINFOHEADER* Header() const { return m_header; }
    BYTE* Pixels() const { return m_pixels; }
    HGLOBAL Block() const { return m_block; }
    int Width() const { return m_header ? m_header->biWidth : 0; }
    int Height() const;
    bool IsValid() const { return m_header != nullptr; }

private:
    BITMAPINFOHEADER* m_header = nullptr;
    BYTE* m_pixels = nullptr;
    HGLOBAL m_block = nullptr;
};

} // namespace nsDIBFilter
