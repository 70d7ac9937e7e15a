// The dropped-files block grows ahead of the names it holds and is cut to their end when handed out.
#include "media/DropFile.h"

#include <shlobj.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

namespace {

constexpr SIZE_T kNamesOffset = sizeof(DROPFILES);
static_assert(sizeof(DROPFILES) == 20, "the dropped-files header is 20 bytes");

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
    m_used = 0;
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
    m_used = kNamesOffset + sizeof(wchar_t);
    return TRUE;
}

BOOL CDropFile::AddFile(const wchar_t* name)
{
    // An empty name would read as the end of the list.
    if (!m_block || !name || !*name)
        return FALSE;
    const SIZE_T closing = m_used - sizeof(wchar_t);
    const SIZE_T nameBytes = (std::wcslen(name) + 1) * sizeof(wchar_t);
    const SIZE_T needed = closing + nameBytes + sizeof(wchar_t);
    const SIZE_T size = GlobalSize(m_block);
    if (needed > size) {
        // Doubling keeps the copies of all growths together within twice the final size.
        const SIZE_T wanted = needed > 2 * size ? needed : 2 * size;
        HGLOBAL grown = GlobalReAlloc(m_block, wanted, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            grown = GlobalReAlloc(m_block, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            return FALSE;
        m_growthWork += size;
        m_block = grown;
    }
    auto* data = static_cast<BYTE*>(GlobalLock(m_block));
    if (!data)
        return FALSE;
    std::memcpy(data + closing, name, nameBytes);
    std::memset(data + closing + nameBytes, 0, sizeof(wchar_t));
    GlobalUnlock(m_block);
    m_used = needed;
    return TRUE;
}

void CDropFile::Trim()
{
    if (!m_block || GlobalSize(m_block) == m_used)
        return;
    // A block that cannot shrink still holds the whole list, with zeros after its end.
    if (HGLOBAL trimmed = GlobalReAlloc(m_block, m_used, GMEM_MOVEABLE))
        m_block = trimmed;
}

HGLOBAL CDropFile::GetHandle()
{
    Trim();
    return m_block;
}

HGLOBAL CDropFile::Detach()
{
    Trim();
    m_used = 0;
    return std::exchange(m_block, nullptr);
}
