#include "media/PathParts.h"

#include "common/Handle.h"

#include <shlwapi.h>

std::wstring TrimTrailingBackslashes(const std::wstring& path)
{
    const size_t last = path.find_last_not_of(L'\\');
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

std::wstring GetPathLeaf(const wchar_t* path)
{
    if (!path || !*path)
        return L"";
    const std::wstring trimmed = TrimTrailingBackslashes(path);
    const size_t slash = trimmed.rfind(L'\\');
    return slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
}

std::wstring GetParentFolder(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

std::wstring GetFileNamePart(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

BOOL GetPathInFolder(const std::wstring& folder, std::wstring& path)
{
    if (folder.empty() || !PathFileExistsW(folder.c_str()))
        return FALSE;
    path = folder + L"\\" + GetFileNamePart(path);
    return TRUE;
}

BOOL QueryFileFindInfo(const std::wstring& path, FILETIME& creation, ULONGLONG& size, std::wstring& name)
{
    WIN32_FIND_DATAW found{};
    const nsWin::CFindHandle find(FindFirstFileW(path.c_str(), &found));
    if (!find.IsValid())
        return FALSE;
    creation = found.ftCreationTime;
    size = static_cast<ULONGLONG>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    name = found.cFileName;
    return TRUE;
}
