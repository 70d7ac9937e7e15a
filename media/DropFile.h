// Builder of a file list in the shell's dropped-files format (CF_HDROP): the DROPFILES header
// followed by UTF-16 names (the wide flag set), each with its zero, and one closing zero.
#pragma once

#include <windows.h>

class CDropFile {
public:
    CDropFile() = default;
    ~CDropFile();
    CDropFile(const CDropFile&) = delete;
    CDropFile& operator=(const CDropFile&) = delete;

    // A new empty list (22 bytes) with its drop point; the previous block is freed.
    BOOL Create(POINT dropPoint);
    // Appends a name; FALSE with no block or when the block cannot grow (the list is then unchanged).
    // The block grows ahead of the names, so a list of many names costs time in proportion to them.
    BOOL AddFile(const wchar_t* name);
    // The block, cut to the list's end.
    HGLOBAL GetHandle();
    // Hands the block, cut to the list's end, over (to the drag-and-drop data object, which frees it).
    HGLOBAL Detach();
    // Bytes the reallocations of the block may have copied so far, for tests of its growth.
    SIZE_T GrowthWork() const { return m_growthWork; }

private:
    void Trim();

    HGLOBAL m_block = nullptr;
    SIZE_T m_used = 0; // the header, the names and the closing zero
    SIZE_T m_growthWork = 0;
};
