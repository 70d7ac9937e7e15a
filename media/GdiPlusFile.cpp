// Path, type code and kind of a media file.
#include "media/GdiPlusFile.h"

#include "media/MediaExtensionTable.h"

#include "media/PathParts.h"

#include "common/StringConv.h"

#include <cwchar>
#include <string>

BOOL CGdiPlusFile::SetFileName(const wchar_t* path)
{
    // A path that does not fit is refused rather than cut: a cut path names another file.
    if (!path || !*path || std::wcslen(path) >= kMediaPathCapacity)
        return FALSE;
    nsWin::CopyBounded(m_path, kMediaPathCapacity, path);
    return TRUE;
}

BOOL CGdiPlusFile::MatchName(const wchar_t* text)
{
    m_typeCode = MediaTypeCodeOf(text);
    return m_typeCode != 0;
}

int CGdiPlusFile::GetKind()
{
    return MediaKindOfCode(m_typeCode);
}

IMediaFile* CGdiPlusFile::Clone()
{
    auto* copy = new CGdiPlusFile;
    nsWin::CopyBounded(copy->m_path, kMediaPathCapacity, m_path);
    copy->m_typeCode = m_typeCode;
    return copy;
}

void CGdiPlusFile::ChangeFolder(const wchar_t* folder)
{
    if (!folder || !*folder)
        return;
    std::wstring path = m_path;
    if (GetPathInFolder(folder, path))
        SetFileName(path.c_str());
}
