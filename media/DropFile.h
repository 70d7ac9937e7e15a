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
    BOOL AddFile(const wchar_t* name);
    HGLOBAL GetHandle() const { return m_block; }
    // Hands the block over (to the drag-and-drop data object, which frees it).
    HGLOBAL Detach();

private:
    HGLOBAL m_block = nullptr;
};
