// The dropped-files block grows name by name; the closing zero is found by walking the names.
#include "media/DropFile.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

namespace {

constexpr SIZE_T kNamesOffset = sizeof(DROPFILES);
static_assert(sizeof(DROPFILES) == 20, "the dropped-files header is 20 bytes");

// Byte offset of the list's closing zero character, or 0 when the block holds no complete list.
SIZE_T ClosingZeroOffset(const BYTE* data, SIZE_T size)
{
    const auto at = [data](SIZE_T offset) { return wchar_t(data[offset] | data[offset + 1] << 8); };
    SIZE_T offset = kNamesOffset;
    while (offset + 1 < size) {
        if (at(offset) == 0)
            return offset;
        while (offset + 1 < size && at(offset) != 0)
            offset += 2;
        offset += 2; // past the name's terminator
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
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kNamesOffset + sizeof(wchar_t));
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
    header->fWide = TRUE; // UTF-16 names: every name can be found again, whatever its letters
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
    const SIZE_T nameBytes = (std::wcslen(name) + 1) * sizeof(wchar_t);
    HGLOBAL grown = GlobalReAlloc(m_block, closing + nameBytes + sizeof(wchar_t), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return FALSE;
    m_block = grown;
    auto* data = static_cast<BYTE*>(GlobalLock(m_block));
    if (!data)
        return FALSE;
    std::memcpy(data + closing, name, nameBytes);
    std::memset(data + closing + nameBytes, 0, sizeof(wchar_t));
    GlobalUnlock(m_block);
    return TRUE;
}

HGLOBAL CDropFile::Detach()
{
    return std::exchange(m_block, nullptr);
}
