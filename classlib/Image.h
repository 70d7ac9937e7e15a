// The class library's image class: loads any picture format GDI+ reads (BMP, PNG, JPEG, GIF, TIFF,
// ICO) into a top-down 32-bit DIB section (B, G, R, A bytes; alpha kept as the file has it).
// GDI+ must have been started by the caller (the application does it at start-up).
#pragma once

#include "classlib/GdiObjects.h"

#include <string>

class CImage {
public:
    // False, and nothing changed, when the file is missing or cannot be decoded.
    bool Load(const std::wstring& path);
    void Destroy()
    {
        m_bitmap.Delete();
        m_width = m_height = 0;
    }
    bool IsNull() const { return !m_bitmap.IsValid(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    HBITMAP GetHandle() const { return m_bitmap.Get(); }
    // Hands the bitmap to the caller.
    HBITMAP Detach();

    // Loads a file straight into a bitmap owner; the owner keeps its picture on failure.
    static bool LoadInto(const std::wstring& path, CBitmap& target, SIZE* size = nullptr);

private:
    CBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
};
