// The dropped-files block grows name by name; the closing zero is found by walking the names.
#include "media/DropFile.h"

#include "common/StringConv.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr SIZE_T kNamesOffset = sizeof(DROPFILES);
static_assert(sizeof(DROPFILES) == 20, "the dropped-files header is 20 bytes");

// Offset of the list's closing zero, or 0 when the block holds no complete list.
SIZE_T ClosingZeroOffset(const BYTE* data, SIZE_T size)
{
    SIZE_T at = kNamesOffset;
    while (at < size) {
        if (data[at] == 0)
            return at;
        while (at < size && data[at] != 0)
            ++at;
        ++at; // past the name's terminator
    }
    return 0;
}

} // namespace

CDropFile::~CDropFile()
{
    if (m_block)
        GlobalFree(m_block);
}

BOOL CDropFile::Create(POINT dropPoint)
{
    if (m_block)
        GlobalFree(std::exchange(m_block, nullptr));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kNamesOffset + 1);
    if (!block)
        return FALSE;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    if (!header) {
        GlobalFree(block);
        return FALSE;
    }
    header->pFiles = kNamesOffset;
    header->pt = dropPoint;
    header->fNC = TRUE;
    header->fWide = FALSE;
    GlobalUnlock(block);
    m_block = block;
    return TRUE;
}

BOOL CDropFile::AddFile(const wchar_t* name)
{
    // An empty name would read as the end of the list.
    if (!m_block || !name || !*name)
        return FALSE;
    SIZE_T closing = 0;
    {
        const SIZE_T size = GlobalSize(m_block);
        const auto* data = static_cast<const BYTE*>(GlobalLock(m_block));
        if (!data)
            return FALSE;
        closing = ClosingZeroOffset(data, size);
        GlobalUnlock(m_block);
    }
    if (closing == 0)
        return FALSE;
    const std::string ansi = nsWin::WideToAnsi(name);
    HGLOBAL grown = GlobalReAlloc(m_block, closing + ansi.size() + 2, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return FALSE;
    m_block = grown;
    auto* data = static_cast<BYTE*>(GlobalLock(m_block));
    if (!data)
        return FALSE;
    std::memcpy(data + closing, ansi.c_str(), ansi.size() + 1);
    data[closing + ansi.size() + 1] = 0;
    GlobalUnlock(m_block);
    return TRUE;
}

HGLOBAL CDropFile::Detach()
{
    return std::exchange(m_block, nullptr);
}
