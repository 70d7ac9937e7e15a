// Makes the export dialog's pages the skin names ("DeviceWnd", "FaceBookUploadWnd",
// "YoutebeUploadWnd") for the user-interface module's view factory.
#pragma once

#include <windows.h>

#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"

namespace nsExport {

// S_FALSE when the name is not one of these pages; otherwise the result of making it.
HRESULT CreateExportView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IMorviAppModuleView** view);

} // namespace nsExport
