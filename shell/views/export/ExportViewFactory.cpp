// The export dialog's pages made by name.
#include "shell/views/export/ExportViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/export/DeviceWnd.h"

namespace nsExport {

HRESULT CreateExportView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IMorviAppModuleView** view)
{
    if (!name || !nsWin::EqualsNoCase(name, L"DeviceWnd"))
        return S_FALSE;
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    return MakeShownPage(new CDeviceWnd(), block, nullptr, parent, rect, params, view); // it names its own skin section
}

} // namespace nsExport
