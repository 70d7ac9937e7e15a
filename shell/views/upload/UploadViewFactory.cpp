// The share pages made by name.
#include "shell/views/upload/UploadViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/upload/FaceBookUploadWnd.h"

namespace nsUpload {

HRESULT CreateUploadView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, const ProgressWindowMaker& makeProgress, IMorviAppModuleView** view)
{
    if (!name)
        return S_FALSE;
    CSkinDialogEx* page = nullptr;
    if (nsWin::EqualsNoCase(name, L"FaceBookUploadWnd")) {
        auto* upload = new CFaceBookUploadWnd();
        upload->SetProgressMaker(makeProgress);
        page = upload;
    } else if (nsWin::EqualsNoCase(name, L"YoutebeUploadWnd")) {
        page = new CYoutubeUploadWnd();
    } else {
        return S_FALSE;
    }
    if (!::IsWindow(parent)) {
        delete page;
        return E_INVALIDARG;
    }
    return MakeShownPage(page, block, nullptr, parent, rect, params, view); // the pages name their own skin sections
}

} // namespace nsUpload
