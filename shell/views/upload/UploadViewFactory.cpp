// The share pages made by name.
#include "shell/views/upload/UploadViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/upload/FaceBookUploadWnd.h"

namespace nsUpload {

// Compares the name with two page names, ignoring case, builds the matching page and leaves its
// creation in the parent window to MakeShownPage. The name is checked before the parent, so a
// foreign name gives S_FALSE even with a bad window.
HRESULT CreateUploadView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, const ProgressWindowMaker& makeProgress, IMorviAppModuleView** view)
{
    if (!name)
        return S_FALSE;
    const bool upload = nsWin::EqualsNoCase(name, L"FaceBookUploadWnd");
    if (!upload && !nsWin::EqualsNoCase(name, L"YoutebeUploadWnd"))
        return S_FALSE;
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    CSkinDialogEx* page = nullptr;
    if (upload) {
        auto* uploadPage = new CFaceBookUploadWnd();
        // Set before the page is shown: its OnInitDialog calls the maker.
        uploadPage->SetProgressMaker(makeProgress);
        page = uploadPage;
    } else {
        page = new CYoutubeUploadWnd();
    }
    return MakeShownPage(page, block, nullptr, parent, rect, params, view); // the pages name their own skin sections
}

} // namespace nsUpload
