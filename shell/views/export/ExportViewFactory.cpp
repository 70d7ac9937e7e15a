// The export dialog's pages made by name.
#include "shell/views/export/ExportViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/export/DeviceWnd.h"

namespace nsExport {

HRESULT CreateExportView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IMorviAppModuleView** view)
{
    if (!name)
        return S_FALSE;
    CSkinDialogEx* page = nullptr;
    if (nsWin::EqualsNoCase(name, L"DeviceWnd"))
        page = new CDeviceWnd();
    else
        return S_FALSE;
    if (!::IsWindow(parent)) {
        delete page;
        return E_INVALIDARG;
    }
    return MakeShownPage(page, block, nullptr, parent, rect, params, view); // the page names its own skin section
}

} // namespace nsExport
