// Owners for GDI objects and device contexts; each restores what it selected and cannot be copied.
#pragma once

#include <windows.h>

#include <utility>

namespace nsWin {

// Owns one GDI object (bitmap, brush, pen, font, region) of the handle type T.
template <typename T>
class CGdiObject {
public:
    CGdiObject() = default;
    explicit CGdiObject(T handle) : m_handle(handle) {}
    ~CGdiObject() { Delete(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept
    {
        if (this != &other) {
            Delete();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }

    T Get() const { return m_handle; }
    operator T() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr; }
    void Attach(T handle)
    {
        Delete();
        m_handle = handle;
    }
    T Detach() { return std::exchange(m_handle, nullptr); }
    void Delete()
    {
        if (m_handle)
            DeleteObject(m_handle);
        m_handle = nullptr;
    }

private:
    T m_handle = nullptr;
};

using CBitmapHandle = CGdiObject<HBITMAP>;
using CBrushHandle = CGdiObject<HBRUSH>;
using CPenHandle = CGdiObject<HPEN>;
using CFontHandle = CGdiObject<HFONT>;
using CRegionHandle = CGdiObject<HRGN>;

// Selects an object into a DC and puts the previous one back at scope end.
class CScopedSelect {
public:
    CScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(object ? SelectObject(dc, object) : nullptr) {}
    ~CScopedSelect()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    CScopedSelect(const CScopedSelect&) = delete;
    CScopedSelect& operator=(const CScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The DC of a window, released with ReleaseDC: its client area (GetDC; a null window gives the
// screen DC), or the whole window with its frame (GetWindowDC).
class CWindowDC {
public:
    enum class EArea { Client, Whole };
    explicit CWindowDC(HWND window, EArea area = EArea::Client)
        : m_window(window), m_dc(area == EArea::Whole ? GetWindowDC(window) : GetDC(window))
    {
    }
    ~CWindowDC()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// A memory DC compatible with another DC (null: the screen).
class CMemoryDC {
public:
    explicit CMemoryDC(HDC compatibleWith = nullptr) : m_dc(CreateCompatibleDC(compatibleWith)) {}
    ~CMemoryDC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    bool IsValid() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// BeginPaint/EndPaint for one WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(HWND window) : m_window(window) { m_dc = BeginPaint(window, &m_paint); }
    ~CPaintDC() { EndPaint(m_window, &m_paint); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& Paint() const { return m_paint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc = nullptr;
};

// Fills a rectangle with one colour through a brush of its own.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const CBrushHandle brush(CreateSolidBrush(color));
    FillRect(dc, &rect, brush);
}

// A new top-down 32-bit DIB section (BGRA rows, top row first); null for a size below 1.
inline HBITMAP CreateTopDownDib32(int width, int height, void** bits)
{
    if (bits)
        *bits = nullptr;
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A top-down 32-bit DIB section whose pixels can be read and written directly (BGRA order).
class CDibSection {
public:
    CDibSection() = default;
    CDibSection(int width, int height) { Create(width, height); }
    CDibSection(const CDibSection&) = delete;
    CDibSection& operator=(const CDibSection&) = delete;

    bool Create(int width, int height)
    {
        m_bitmap.Delete();
        m_bits = nullptr;
        m_width = m_height = 0;
        if (width <= 0 || height <= 0)
            return false;
        void* bits = nullptr;
        m_bitmap.Attach(CreateTopDownDib32(width, height, &bits));
        if (!m_bitmap.IsValid())
            return false;
        m_bits = static_cast<DWORD*>(bits);
        m_width = width;
        m_height = height;
        return true;
    }
    HBITMAP Get() const { return m_bitmap.Get(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DWORD* Bits() const { return m_bits; }
    // Pixel as 0x00RRGGBB (DIB order); out of range gives 0.
    DWORD Pixel(int x, int y) const
    {
        if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        return m_bits[static_cast<size_t>(y) * m_width + x] & 0x00FFFFFF;
    }

private:
    CBitmapHandle m_bitmap;
    DWORD* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace nsWin
