// The export's output folder.
#include "shell/views/export/ExportFolder.h"

#include <windows.h>

#include <shlobj.h>

#include "interfaces/AppSettings.h"

namespace nsExport {

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A failed lookup returns INVALID_FILE_ATTRIBUTES, which has every bit set, so without the
    // first test a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::wstring StartingOutputFolder(IAppSettings* settings)
{
    wchar_t folder[MAX_PATH] = {};
    if (settings)
        settings->GetString(L"lastOutpuFolder", folder, MAX_PATH, 0);
    // The buffer starts zeroed, so null settings leave it empty and the choice falls through to
    // the videos folder.
    if (folder[0])
        return folder;
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_MYVIDEO | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return folder;
    return std::wstring();
}

bool EnsureOutputFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    if (IsFolder(folder))
        return true;
    std::wstring path = folder;
    // Stops at three characters so that a drive root keeps its slash: "D:\Out\\" becomes "D:\Out",
    // while "D:\" stays as it is.
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    // Needs a full path: a relative one would land wherever the current directory happens to be.
    const bool full =
        (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) || path.rfind(L"\\\\", 0) == 0;
    if (!full)
        return false;
    SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    // The creation's own result is ignored. Looking again covers both a folder that appeared
    // meanwhile and one that could not be made.
    return IsFolder(path);
}

void RememberOutputFolder(IAppSettings* settings, const std::wstring& folder)
{
    if (settings && !folder.empty())
        settings->SetString(L"lastOutpuFolder", folder.c_str(), 0);
}

} // namespace nsExport
