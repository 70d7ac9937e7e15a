// Drawing, cutting and loading skin bitmaps.
#include "skin/SkinBitmaps.h"

#include "classlib/DC.h"
#include "common/Gdi.h"
#include "classlib/Image.h"
#include "skin/SkinImageList.h"
#include "skin/SkinState.h"

namespace nsSkin {

namespace {

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

} // namespace

void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect, bool stretch)
{
    if (!dc || !bitmap)
        return;
    CMemDC source(dc);
    source.SelectObject(bitmap);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (stretch)
        StretchBlt(dc, rect.left, rect.top, width, height, source, 0, 0, width, height, SRCCOPY);
    else
        BitBlt(dc, rect.left, rect.top, width, height, source, 0, 0, SRCCOPY);
}

void TileBitmap(HBITMAP bitmap, const RECT& rect, HDC dc)
{
    if (!dc || IsRectEmpty(&rect))
        return;
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return; // nothing to tile with (and no endless loop)
    CMemDC source(dc);
    source.SelectObject(bitmap);
    for (int y = rect.top; y < rect.bottom; y += size.cy) {
        const int height = std::min<int>(size.cy, rect.bottom - y);
        for (int x = rect.left; x < rect.right; x += size.cx)
            BitBlt(dc, x, y, std::min<int>(size.cx, rect.right - x), height, source, 0, 0, SRCCOPY);
    }
}

BOOL CopyBitmapPart(HDC dc, HBITMAP* out, HBITMAP source, const RECT* rect)
{
    if (!dc || !out || !source)
        return FALSE;
    const SIZE whole = BitmapSize(source);
    const RECT part = rect ? *rect : RECT{0, 0, whole.cx, whole.cy};
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    if (width <= 0 || height <= 0)
        return FALSE;
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    if (!copy)
        return FALSE;
    *out = copy;
    CMemDC from(dc);
    CMemDC to(dc);
    from.SelectObject(source);
    to.SelectObject(copy);
    return BitBlt(to, 0, 0, width, height, from, part.left, part.top, SRCCOPY);
}

HBITMAP CopiedBitmapPart(HDC dc, HBITMAP source, const RECT* rect)
{
    HBITMAP made = nullptr;
    const BOOL copied = CopyBitmapPart(dc, &made, source, rect);
    nsWin::CBitmapHandle copy(made);
    return copied ? copy.Detach() : nullptr;
}

BOOL CopyBitmapRect(HDC dc, CBitmap& target, HBITMAP source, const RECT& rect)
{
    HBITMAP copy = CopiedBitmapPart(dc, source, &rect);
    if (!copy)
        return FALSE;
    target.Attach(copy);
    return TRUE;
}

HBITMAP CropBitmap(HBITMAP bitmap, int width, int height)
{
    CClientDC desktop(GetDesktopWindow());
    const RECT part{0, 0, width, height};
    return CopiedBitmapPart(desktop, bitmap, &part);
}

BOOL LoadSkinImage(const std::wstring& path, CBitmap& bitmap, SIZE* size)
{
    return CImage::LoadInto(path, bitmap, size) ? TRUE : FALSE;
}

BOOL LoadListImage(const std::wstring& name, CBitmap& bitmap)
{
    bitmap.Delete();
    HBITMAP copy = GetImageListManager().CopyImage(name);
    if (!copy)
        return FALSE;
    bitmap.Attach(copy);
    return TRUE;
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, COLORREF key, int x, int y)
{
    const SIZE pixels = BitmapSize(bitmap);
    if (!dc || pixels.cx <= 0 || pixels.cy <= 0)
        return;
    CMemDC picture(dc);
    picture.SelectObject(bitmap);
    SetMapMode(picture, GetMapMode(dc));
    POINT size{pixels.cx, pixels.cy};
    DPtoLP(picture, &size, 1);

    // A colour copy (the bitmap itself stays unchanged) and a mask that is 1 where the key is.
    CBitmap copyBitmap;
    CBitmap maskBitmap(CreateBitmap(size.x, size.y, 1, 1, nullptr));
    copyBitmap.CreateCompatibleBitmap(dc, size.x, size.y);
    if (!copyBitmap.IsValid() || !maskBitmap.IsValid())
        return;
    CMemDC copy(dc);
    CMemDC mask(dc);
    copy.SelectObject(copyBitmap);
    mask.SelectObject(maskBitmap);
    SetMapMode(copy, GetMapMode(dc));
    SetMapMode(mask, GetMapMode(dc));
    BitBlt(copy, 0, 0, size.x, size.y, picture, 0, 0, SRCCOPY);
    SetBkColor(copy, key);
    BitBlt(mask, 0, 0, size.x, size.y, copy, 0, 0, SRCCOPY);
    // Key pixels of the copy become black.
    SetBkColor(copy, RGB(0, 0, 0));
    SetTextColor(copy, RGB(255, 255, 255));
    BitBlt(copy, 0, 0, size.x, size.y, mask, 0, 0, SRCAND);
    // The destination keeps its key-area pixels and is cleared elsewhere, then gets the copy.
    CDC target(dc);
    target.SetBkColor(RGB(255, 255, 255));
    target.SetTextColor(RGB(0, 0, 0));
    BitBlt(target, x, y, size.x, size.y, mask, 0, 0, SRCAND);
    BitBlt(target, x, y, size.x, size.y, copy, 0, 0, SRCPAINT);
}

} // namespace nsSkin
