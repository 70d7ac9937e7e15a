// GDI object owners.
#include "classlib/GdiObjects.h"

BOOL CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height)
{
    Attach(::CreateCompatibleBitmap(dc, width, height));
    return IsValid();
}

BOOL CBitmap::CreateDib32(int width, int height, void** bits)
{
    Delete();
    void* pixels = nullptr;
    Attach(nsWin::CreateTopDownDib32(width, height, &pixels));
    if (bits)
        *bits = IsValid() ? pixels : nullptr;
    return IsValid();
}

bool CBitmap::GetBitmap(BITMAP* info) const
{
    return IsValid() && GetObjectW(Get(), sizeof(BITMAP), info) == sizeof(BITMAP);
}

SIZE CBitmap::GetSize() const
{
    BITMAP info{};
    if (!GetBitmap(&info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

BOOL CFont::CreateFontIndirect(const LOGFONTW& font)
{
    Attach(::CreateFontIndirectW(&font));
    return IsValid();
}

bool CFont::GetLogFont(LOGFONTW* font) const
{
    return IsValid() && GetObjectW(Get(), sizeof(LOGFONTW), font) == sizeof(LOGFONTW);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    Attach(::CreateSolidBrush(color));
    return IsValid();
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    Attach(::CreatePen(style, width, color));
    return IsValid();
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    Attach(::CreateRectRgn(left, top, right, bottom));
    return IsValid();
}

BOOL CRgn::CreateRectRgnIndirect(const RECT& rect)
{
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

BOOL CRgn::CopyFrom(HRGN source)
{
    Delete();
    if (!source)
        return FALSE;
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    if (copy && ::CombineRgn(copy, source, nullptr, RGN_COPY) == ERROR) {
        ::DeleteObject(copy);
        copy = nullptr;
    }
    Attach(copy);
    return IsValid();
}

int CRgn::CombineRgn(HRGN a, HRGN b, int mode)
{
    return IsValid() ? ::CombineRgn(Get(), a, b, mode) : ERROR;
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return IsValid() ? ::OffsetRgn(Get(), dx, dy) : ERROR;
}

RECT CRgn::GetRgnBox() const
{
    RECT box{};
    if (IsValid())
        ::GetRgnBox(Get(), &box);
    return box;
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return IsValid() && ::PtInRegion(Get(), x, y);
}

std::vector<RECT> CRgn::GetRects() const
{
    std::vector<RECT> rects;
    if (!IsValid())
        return rects;
    const DWORD size = ::GetRegionData(Get(), 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return rects;
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (::GetRegionData(Get(), size, data) != size)
        return rects;
    const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
    rects.assign(first, first + data->rdh.nCount);
    return rects;
}
