// Makes the export dialog's device page ("DeviceWnd") for the user-interface module's view
// factory; the share pages have their own factory.
#pragma once

#include <windows.h>

#include "interfaces/ModuleView.h"
#include "shell/dialogs/ViewBlock.h"

namespace nsExport {

// S_FALSE when the name is not that page; otherwise the result of making it.
HRESULT CreateExportView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IMorviAppModuleView** view);

} // namespace nsExport
