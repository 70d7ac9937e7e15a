// The packed-bitmap library's entries. A packed bitmap is one movable global block: a 40-byte
// BITMAPINFOHEADER (32 bits per pixel, positive height) followed by width x height x 4 bytes of
// B, G, R, A pixels and four spare bytes, so that a record of width x height x 4 + 44 bytes always
// fits. Callers reach the library at run time; these are the function types they cast to.
#pragma once

#include <windows.h>

// Named entries.
using AllocDIBHandleProc = HGLOBAL (*)(int width, int height);
using FreeDIBHandleProc = void (*)(HGLOBAL block);
using FlipDIBProc = HGLOBAL (*)(HGLOBAL block, int reserved);
// Entries reached by ordinal only.
constexpr WORD kResizeDIBOrdinal = 1;
constexpr WORD kDIBToBitmapOrdinal = 10;
using ResizeDIBProc = HGLOBAL (*)(HGLOBAL block, int width, int height);
using DIBToBitmapProc = HBITMAP (*)(const BITMAPINFOHEADER* header, int reserved);

// Bytes a block holds after its header for a bitmap of this size (pixels and the spare bytes).
constexpr SIZE_T kDIBSpareBytes = 4;
