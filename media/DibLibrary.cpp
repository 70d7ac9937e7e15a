// Late binding to DibLibDll.dll: the named entries by name, the resize and conversion by ordinal.
#include "media/DibLibrary.h"

#include "common/Handle.h"
#include "common/Path.h"
#include "interfaces/DibLibDll.h"

#include <string>

namespace nsDIBFilter {

namespace {

// Loaded from the program's own folder, so that another copy on the search path is never taken.
const nsWin::CLibrary& Library()
{
    static const nsWin::CLibrary library = [] {
        nsWin::CLibrary loaded;
        wchar_t program[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            loaded.Load(nsWin::JoinPath(nsWin::FolderOf(program), L"DibLibDll.dll").c_str());
        return loaded;
    }();
    return library;
}

template <typename Function>
Function Entry(const char* name)
{
    return Library().Proc<Function>(name);
}

template <typename Function>
Function Entry(WORD ordinal)
{
    return Library().Proc<Function>(MAKEINTRESOURCEA(ordinal));
}

} // namespace

HGLOBAL AllocDIBBlock(int width, int height)
{
    static const auto alloc = Entry<AllocDIBHandleProc>("AllocDIBHandle");
    return alloc ? alloc(width, height) : nullptr;
}

void FreeDIBBlock(HGLOBAL block)
{
    static const auto release = Entry<FreeDIBHandleProc>("FreeDIBHandle");
    if (!block)
        return;
    if (release)
        release(block);
    else
        GlobalFree(block);
}

HGLOBAL FlipDIBBlock(HGLOBAL block)
{
    static const auto flip = Entry<FlipDIBProc>("FlipDIB");
    return flip && block ? flip(block, 0) : nullptr;
}

HGLOBAL ResizeDIBBlock(HGLOBAL block, int width, int height)
{
    static const auto resize = Entry<ResizeDIBProc>(kResizeDIBOrdinal);
    return resize && block ? resize(block, width, height) : nullptr;
}

HBITMAP DIBToBitmapHandle(const BITMAPINFOHEADER* header)
{
    static const auto convert = Entry<DIBToBitmapProc>(kDIBToBitmapOrdinal);
    return convert && header ? convert(header, 0) : nullptr;
}

} // namespace nsDIBFilter
