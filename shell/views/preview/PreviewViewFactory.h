// Makes the preview pane ("PreViewWnd") for the user-interface module's view factory.
#pragma once

#include <windows.h>

#include "interfaces/MediaVault.h"
#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"

namespace nsPreview {

// S_FALSE when the name is not the preview pane; otherwise the result of making it.
HRESULT CreatePreviewView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                          const SViewLinks& block, IThumbnailCache* thumbnails, IMorviAppModuleView** view);

} // namespace nsPreview
