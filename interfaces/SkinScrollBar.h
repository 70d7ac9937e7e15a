// The skinned scroll-bar library (SkinScrollBar.dll beside the program): scroll bars that work
// as the standard ones and are drawn in the skin's colours (section [SCROLLBAR] of the skin file:
// TrackColor, ThumbColor, ThumbHoverColor, ThumbDownColor, ArrowColor as r,g,b).
//
// Callers use the SkinSB_* functions below, which reach the library at run time: without the
// library every call does nothing and the scroll bars stay the system's.
#pragma once

#include <windows.h>

// The library's exports (undecorated names).
using SkinSBInitializeAppProc = BOOL (*)();
using SkinSBUninitializeAppProc = BOOL (*)();
using SkinSBLoadSkinProc = BOOL (*)(const char* skinFile, const char* section);
using SkinSBWindowProc = BOOL (*)(HWND window);
using SkinSBParentWndProcProc = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#ifndef SKINSCROLLBAR_LIBRARY

namespace nsSkinScrollBar {

inline HMODULE Library()
{
    static HMODULE library = LoadLibraryW(L"SkinScrollBar.dll");
    return library;
}

template <typename Proc>
Proc Entry(const char* name)
{
    HMODULE library = Library();
    return library ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

} // namespace nsSkinScrollBar

// Once at start-up and at exit.
inline BOOL SkinSB_InitializeApp()
{
    auto proc = nsSkinScrollBar::Entry<SkinSBInitializeAppProc>("SkinSB_InitializeApp");
    return proc ? proc() : FALSE;
}
inline BOOL SkinSB_UninitializeApp()
{
    auto proc = nsSkinScrollBar::Entry<SkinSBUninitializeAppProc>("SkinSB_UninitializeApp");
    return proc ? proc() : FALSE;
}
// Reads the colours from the section of the skin file (an 8-bit path).
inline BOOL SkinSB_LoadSkin(const char* skinFile, const char* section)
{
    auto proc = nsSkinScrollBar::Entry<SkinSBLoadSkinProc>("SkinSB_LoadSkin");
    return proc ? proc(skinFile, section) : FALSE;
}
// Skins the window's own scroll bars (WS_VSCROLL, WS_HSCROLL) until it is destroyed.
inline BOOL SkinSB_InitializeScrollBar(HWND window)
{
    auto proc = nsSkinScrollBar::Entry<SkinSBWindowProc>("SkinSB_InitializeScrollBar");
    return proc ? proc(window) : FALSE;
}
inline BOOL SkinSB_UnInitializeScrollBar(HWND window)
{
    auto proc = nsSkinScrollBar::Entry<SkinSBWindowProc>("SkinSB_UnInitializeScrollBar");
    return proc ? proc(window) : FALSE;
}
// Offered a parent's notifications; a non-zero answer means the library took it.
inline LRESULT SkinSB_ParentWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = nsSkinScrollBar::Entry<SkinSBParentWndProcProc>("SkinSB_ParentWndProc");
    return proc ? proc(window, message, wParam, lParam) : 0;
}

#endif
