// Device contexts of the class library. Every DC saves its state when it is taken and restores it
// at scope end, so whatever was selected or set through it is put back; none can be copied.
#pragma once

#include "common/Gdi.h"

#include <string>

class CDC {
public:
    CDC() = default;
    // Borrows a DC owned elsewhere (a paint or owner-draw DC); its state is restored at scope end.
    explicit CDC(HDC borrowed) { Attach(borrowed); }
    virtual ~CDC() { RestoreState(); }
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    void Attach(HDC dc);
    // Restores the saved state and lets go of the DC.
    HDC Detach();

    HGDIOBJ SelectObject(HGDIOBJ object) { return object ? ::SelectObject(m_hDC, object) : nullptr; }
    int SelectClipRgn(HRGN region) { return ::SelectClipRgn(m_hDC, region); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    BOOL BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop = SRCCOPY)
    {
        return ::BitBlt(m_hDC, x, y, width, height, source, sourceX, sourceY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop = SRCCOPY)
    {
        return ::StretchBlt(m_hDC, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    }
    void FillSolidRect(const RECT& rect, COLORREF color);
    int FillRect(const RECT& rect, HBRUSH brush) { return ::FillRect(m_hDC, &rect, brush); }
    int DrawText(const std::wstring& text, RECT& rect, UINT format);
    SIZE GetTextExtent(const std::wstring& text) const;
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

protected:
    void RestoreState();

private:
    int m_savedState = 0;
};

// The client-area DC of a window (GetDC / ReleaseDC); a null window gives the screen DC.
class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window) : m_owner(window) { Attach(m_owner.Get()); }
    ~CClientDC() override { RestoreState(); }

private:
    nsWin::CWindowDC m_owner;
};

// The DC of the whole window, frame included (GetWindowDC / ReleaseDC).
class CWindowAreaDC : public CDC {
public:
    explicit CWindowAreaDC(HWND window) : m_owner(window, nsWin::CWindowDC::EArea::Whole) { Attach(m_owner.Get()); }
    ~CWindowAreaDC() override { RestoreState(); }

private:
    nsWin::CWindowDC m_owner;
};

// BeginPaint / EndPaint for one WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND window) : m_owner(window) { Attach(m_owner.Get()); }
    ~CPaintDC() override { RestoreState(); }
    const PAINTSTRUCT& Paint() const { return m_owner.Paint(); }

private:
    nsWin::CPaintDC m_owner;
};

// A memory DC compatible with another DC (null: the screen).
class CMemDC : public CDC {
public:
    explicit CMemDC(HDC compatibleWith = nullptr) : m_owner(compatibleWith) { Attach(m_owner.Get()); }
    ~CMemDC() override { RestoreState(); }
    bool IsValid() const { return m_owner.IsValid(); }

private:
    nsWin::CMemoryDC m_owner;
};
