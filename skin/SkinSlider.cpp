// The skin slider: made from a TRACKBARINFO entry, reports to its dialog.
#include "skin/SkinSlider.h"

#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

namespace nsSkin {

namespace {

// Copies into 24-bit pictures: without an alpha byte the thumb's colour key matches exactly (a
// 32-bit copy of a loaded picture keeps the alpha, and the key then never matches under Wine).
bool CopyPart(CBitmap& target, HBITMAP source, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!source || width <= 0 || height <= 0)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CBitmap copy(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy.IsValid())
        return false;
    {
        nsWin::CMemoryDC from;
        nsWin::CMemoryDC to;
        nsWin::CScopedSelect selectFrom(from.Get(), source);
        nsWin::CScopedSelect selectTo(to.Get(), copy.Get());
        BitBlt(to.Get(), 0, 0, width, height, from.Get(), rect.left, rect.top, SRCCOPY);
    }
    target.Attach(copy.Detach());
    return true;
}

} // namespace

void CSkinSlider::SetBitmaps(HBITMAP dialogImage, const RECT* rect, HBITMAP normal, HBITMAP dragged, HBITMAP hover,
                             HBITMAP disabled)
{
    if (dialogImage && rect)
        CopyPart(m_background, dialogImage, *rect);
    BITMAP info{};
    if (normal && GetObjectW(normal, sizeof(info), &info)) {
        const RECT part{0, 0, info.bmWidth - 1, info.bmHeight - 1};
        const HBITMAP sources[] = {normal, dragged, hover, disabled};
        for (int i = 0; i < 4; ++i)
            if (sources[i])
                CopyPart(m_thumbs[i], sources[i], part);
    }
    RecalcTrack();
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    m_pressed = FALSE;
    Invalidate(FALSE);
}

void CSkinSlider::SetChannelBitmaps(const std::array<HBITMAP, 3>& sources, const std::array<RECT, 3>& rects)
{
    CBitmap* parts[] = {&m_background, &m_filled, &m_highlight};
    for (int i = 0; i < 3; ++i)
        if (sources[i])
            CopyPart(*parts[i], sources[i], rects[i]);
    Invalidate(FALSE);
}

std::unique_ptr<CSkinSlider> CSkinSlider::CreateFromEntry(SSkinSliderEntry& entry, CSkinDialog& dialog)
{
    auto slider = std::make_unique<CSkinSlider>();
    slider->m_name = entry.name;
    slider->m_index = entry.index;
    slider->m_skinRect = entry.rect;
    const DWORD style = WS_VISIBLE | (entry.horizontal ? 0 : TBS_VERT);
    if (!slider->Create(style, entry.rect, &dialog, 0))
        return nullptr;
    if (entry.hasRange)
        slider->SetRange(entry.rangeMin, entry.rangeMax);
    slider->SetBitmaps(entry.background, &entry.rect, entry.thumbs[0].Get(), entry.thumbs[1].Get(),
                       entry.thumbs[2].Get(), entry.thumbs[3].Get());
    slider->SetChannelBitmaps(entry.channels, entry.channelRects);
    slider->SetPos(entry.position);
    return slider;
}

void CSkinSlider::Report(int code)
{
    if (auto* dialog = dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        dialog->OnSliderChangedIndex(m_index, code, GetPos());
}

bool CSkinSlider::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The keyboard does not move the slider.
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        result = 0;
        return true;
    }
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        Report(LOWORD(wParam));
        result = 0;
        return true;
    }
    return CBitmapSlider::OnWndMsg(message, wParam, lParam, result);
}

bool CSkinSlider::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The dialog hands back the scroll messages the slider sent it.
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        Report(LOWORD(wParam));
        result = 0;
        return true;
    }
    return CBitmapSlider::OnChildNotify(message, wParam, lParam, result);
}

void CSkinSlider::OnLButtonDown(UINT flags, POINT point)
{
    m_pressed = TRUE;
    CBitmapSlider::OnLButtonDown(flags, point);
    Report(TB_THUMBPOSITION);
}

void CSkinSlider::OnMouseMove(UINT flags, POINT point)
{
    CBitmapSlider::OnMouseMove(flags, point);
    if (m_pressed) {
        Report(TB_THUMBPOSITION);
    } else if (auto* dialog = dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
        dialog->OnControlHover(m_name, point.x, point.y);
    }
}

void CSkinSlider::OnLButtonUp(UINT flags, POINT point)
{
    m_pressed = FALSE;
    CBitmapSlider::OnLButtonUp(flags, point);
    Report(TB_ENDTRACK);
}

BOOL CSkinSlider::OnMouseWheel(UINT flags, short delta, POINT screenPoint)
{
    const BOOL handled = CBitmapSlider::OnMouseWheel(flags, delta, screenPoint);
    Report(TB_THUMBPOSITION);
    return handled;
}

} // namespace nsSkin
