// The slide strip of the default skin in a benchmark's own window, as the benchmarks that load it
// make it.
#pragma once

#include <windows.h>

#include "classlib/Wnd.h"
#include "common/Helpers.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "tests/support/MemorySettings.h"

namespace nsBench {

// A shown popup `host` of the given size with the strip along its top, 130 pixels high, reading
// its skin through `settings`; null when either window cannot be made. Ended by its Destroy().
inline nsStoryboard::CSkinSlideListCtrl* CreateStripWindow(CWnd& host, testsupport::CMemorySettings& settings,
                                                           const wchar_t* title, SIZE size)
{
    settings.values[L"CurrentSkinPath"] = GetModuleFolder() + L"Skins\\Default";
    if (!host.CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, size.cx, size.cy},
                       nullptr, 0))
        return nullptr;
    auto* strip = new nsStoryboard::CSkinSlideListCtrl();
    strip->SetName(L"SlideList");
    strip->SetInterfaces(nullptr, &settings, nullptr, nullptr, nullptr);
    if (!strip->Create(RECT{0, 0, size.cx, 130}, &host))
        return nullptr;
    return strip;
}

} // namespace nsBench
