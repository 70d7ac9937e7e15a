// Makes the export dialog's share pages the skin names ("FaceBookUploadWnd", "YoutebeUploadWnd")
// for the user-interface module's view factory.
#pragma once

#include <windows.h>

#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/ProgressWindow.h"

namespace nsUpload {

// S_FALSE when the name is not one of these pages; otherwise the result of making it. The
// upload page runs its uploads in a window the maker makes.
HRESULT CreateUploadView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, const ProgressWindowMaker& makeProgress, IMorviAppModuleView** view);

} // namespace nsUpload
