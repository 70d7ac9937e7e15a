// The preview pane as the view factory makes it.
#include "shell/views/preview/PreviewViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/preview/PlayPreView.h"

namespace nsPreview {

HRESULT CreatePreviewView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                          const SViewLinks& block, IThumbnailCache* thumbnails, IMorviAppModuleView** view)
{
    if (!name || !nsWin::EqualsNoCase(name, L"PreViewWnd"))
        return S_FALSE;
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    auto* pane = new CPlayPreView();
    if (!CreateChildPage(pane, block, name, parent, rect, params))
        return E_FAIL;
    // The picture and video rectangle is measured from the pane's size as placed.
    if (!pane->CreateChildWindows(params ? params : L"")) {
        pane->Destroy();
        return E_FAIL;
    }
    pane->SetThumbnailCache(thumbnails);
    pane->ShowWindow(SW_SHOW);
    if (view)
        *view = pane;
    return S_OK;
}

} // namespace nsPreview
