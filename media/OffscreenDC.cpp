#include "media/OffscreenDC.h"

namespace nsMedia {

CMemDC::CMemDC(HDC target, const RECT* rect)
{
    Build(target, rect, true);
}

CMemDC::CMemDC(HDC target, const RECT& rect, SMappingModeOnly)
{
    Build(target, &rect, false);
}

void CMemDC::Build(HDC target, const RECT* rect, bool copyExtents)
{
    m_target = target;
    if (rect)
        m_rect = *rect;
    else
        GetClipBox(target, &m_rect);
    if (::GetDeviceCaps(target, TECHNOLOGY) == DT_RASPRINTER) {
        Attach(target);
        return;
    }
    HDC memory = CreateCompatibleDC(target);
    if (!memory) {
        Attach(target); // no surface: draw straight into the target rather than nowhere
        return;
    }
    RECT device = m_rect;
    LPtoDP(target, reinterpret_cast<POINT*>(&device), 2);
    m_bitmap.Attach(CreateCompatibleBitmap(target, device.right - device.left, device.bottom - device.top));
    if (!m_bitmap.IsValid()) {
        DeleteDC(memory);
        Attach(target);
        return;
    }
    m_replaced = ::SelectObject(memory, m_bitmap.Get());
    SetMapMode(memory, GetMapMode(target));
    if (copyExtents) {
        SIZE extent{};
        GetWindowExtEx(target, &extent);
        SetWindowExtEx(memory, extent.cx, extent.cy, nullptr);
        GetViewportExtEx(target, &extent);
        SetViewportExtEx(memory, extent.cx, extent.cy, nullptr);
    }
    DPtoLP(target, reinterpret_cast<POINT*>(&device), 2);
    m_rect = device;
    SetWindowOrgEx(memory, m_rect.left, m_rect.top, nullptr);
    m_offscreen = true;
    Attach(memory);
    FillSolidRect(m_rect, GetBkColor(target));
}

CMemDC::~CMemDC()
{
    if (!m_offscreen) {
        Detach();
        return;
    }
    HDC memory = m_hDC;
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, memory,
             m_rect.left, m_rect.top, SRCCOPY);
    RestoreState();
    ::SelectObject(memory, m_replaced);
    DeleteDC(memory);
    m_hDC = nullptr;
}

} // namespace nsMedia
