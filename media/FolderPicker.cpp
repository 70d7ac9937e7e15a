#include "media/FolderPicker.h"

#include "common/StringConv.h"

#include <shlobj.h>

namespace {

// Selects the initial folder once the browser is up.
int CALLBACK SelectInitialFolder(HWND browser, UINT message, LPARAM, LPARAM initialFolder)
{
    if (message == BFFM_INITIALIZED)
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, initialFolder);
    return 0;
}

constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_NEWDIALOGSTYLE; // 0x49

} // namespace

BOOL BrowseForFolder(const wchar_t* initialFolder, HWND owner, std::wstring& result)
{
    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator)
        return FALSE;
    wchar_t displayName[MAX_PATH] = {};
    const bool hasInitial = initialFolder && *initialFolder;
    if (hasInitial)
        nsWin::CopyBounded(displayName, MAX_PATH, initialFolder);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = L"Select a Folder:";
    browse.ulFlags = kBrowseFlags;
    if (hasInitial) {
        browse.lpfn = SelectInitialFolder;
        browse.lParam = reinterpret_cast<LPARAM>(initialFolder);
    }
    BOOL picked = FALSE;
    if (PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path) && path[0]) {
            result = path;
            picked = TRUE;
        }
        allocator->Free(item);
    }
    allocator->Release();
    return picked;
}
