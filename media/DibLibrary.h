// The packed-bitmap library (DibLibDll.dll beside the program), loaded on first use and kept for the
// life of the process. Each call fails (NULL) when the library or the entry is missing.
#pragma once

#include <windows.h>

namespace nsDIBFilter {

HGLOBAL AllocDIBBlock(int width, int height);
void FreeDIBBlock(HGLOBAL block);
// A new block with the rows in reverse order; the input stays with the caller.
HGLOBAL FlipDIBBlock(HGLOBAL block);
// A new block holding the bitmap resized to width x height.
HGLOBAL ResizeDIBBlock(HGLOBAL block, int width, int height);
// A device-dependent bitmap of the packed bitmap that starts at `header`.
HBITMAP DIBToBitmapHandle(const BITMAPINFOHEADER* header);

} // namespace nsDIBFilter
