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
    const HDC memory = m_memory.emplace(target).Get();
    if (!memory) {
        Attach(target); // no surface: draw straight into the target rather than nowhere
        return;
    }
    RECT device = m_rect;
    LPtoDP(target, reinterpret_cast<POINT*>(&device), 2);
    m_bitmap.Attach(CreateCompatibleBitmap(target, device.right - device.left, device.bottom - device.top));
    if (!m_bitmap.IsValid()) {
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
    const HDC memory = m_memory->Get();
    ::BitBlt(m_target, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, memory,
             m_rect.left, m_rect.top, SRCCOPY);
    Detach();
    ::SelectObject(memory, m_replaced);
}

} // namespace nsMedia
