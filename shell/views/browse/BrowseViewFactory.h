// Makes the media browser's views the skins name ("BrowseFileWnd", "ListWnd", "FolderList",
// "ImageThumblist") for the user-interface module's view factory.
#pragma once

#include <windows.h>

#include "interfaces/MediaVault.h"
#include "shell/dialogs/ViewBlock.h"

namespace nsBrowse {

// S_FALSE when the name is none of the browser's views; otherwise the result of making it.
HRESULT CreateBrowseView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IThumbnailCache* cache, IMorviAppModuleView** view);

} // namespace nsBrowse
