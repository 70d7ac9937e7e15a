// Taking a new file's name for an edited copy.
#include "modules/Clipforge/NewEditedFile.h"

#include <windows.h>

#include <shlobj.h>

#include "common/Handle.h"

std::wstring ReserveNewFileIn(const std::wstring& folder,
                              const std::function<std::wstring(const std::wstring&)>& nameIn)
{
    if (folder.empty())
        return {};
    if (::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const std::wstring path = nameIn(folder);
    if (path.empty())
        return {};
    nsWin::CHandle reserved(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return reserved.IsValid() ? path : std::wstring();
}
