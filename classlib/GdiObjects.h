// The class library's GDI objects: bitmaps, fonts, brushes, pens and regions. Each owns its handle
// (built on the shared owners of common/Gdi.h), deletes it once and cannot be copied.
#pragma once

#include "common/Gdi.h"

#include <vector>

class CBitmap : public nsWin::CBitmapHandle {
public:
    using nsWin::CBitmapHandle::CBitmapHandle;
    BOOL CreateCompatibleBitmap(HDC dc, int width, int height);
    // A top-down 32-bit DIB section; `bits` receives the pixels (BGRA) when asked for.
    BOOL CreateDib32(int width, int height, void** bits = nullptr);
    bool GetBitmap(BITMAP* info) const;
    // Width and height; 0, 0 for an empty or invalid bitmap.
    SIZE GetSize() const;
    void DeleteObject() { Delete(); }
};

class CFont : public nsWin::CFontHandle {
public:
    using nsWin::CFontHandle::CFontHandle;
    BOOL CreateFontIndirect(const LOGFONTW& font);
    bool GetLogFont(LOGFONTW* font) const;
    void DeleteObject() { Delete(); }
};

class CBrush : public nsWin::CBrushHandle {
public:
    using nsWin::CBrushHandle::CBrushHandle;
    BOOL CreateSolidBrush(COLORREF color);
    void DeleteObject() { Delete(); }
};

class CPen : public nsWin::CPenHandle {
public:
    using nsWin::CPenHandle::CPenHandle;
    BOOL CreatePen(int style, int width, COLORREF color);
    void DeleteObject() { Delete(); }
};

class CRgn : public nsWin::CRegionHandle {
public:
    using nsWin::CRegionHandle::CRegionHandle;
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT& rect);
    // Replaces this region by a copy of another one.
    BOOL CopyFrom(HRGN source);
    // Combines a and b into this region (which must exist); returns the region type or ERROR.
    int CombineRgn(HRGN a, HRGN b, int mode);
    int OffsetRgn(int dx, int dy);
    RECT GetRgnBox() const;
    BOOL PtInRegion(int x, int y) const;
    // The rectangles the region is made of, top to bottom.
    std::vector<RECT> GetRects() const;
    void DeleteObject() { Delete(); }
};
