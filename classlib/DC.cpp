// Device contexts that put back what they changed.
#include "classlib/DC.h"

void CDC::Attach(HDC dc)
{
    RestoreState();
    m_hDC = dc;
    m_savedState = dc ? ::SaveDC(dc) : 0;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    RestoreState();
    return dc;
}

void CDC::RestoreState()
{
    if (m_hDC && m_savedState > 0)
        ::RestoreDC(m_hDC, m_savedState);
    m_hDC = nullptr;
    m_savedState = 0;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    const COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

int CDC::DrawText(const std::wstring& text, RECT& rect, UINT format)
{
    return ::DrawTextW(m_hDC, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

SIZE CDC::GetTextExtent(const std::wstring& text) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}
