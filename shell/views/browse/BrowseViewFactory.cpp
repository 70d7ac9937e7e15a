// The media browser's views made by name.
#include "shell/views/browse/BrowseViewFactory.h"

#include "common/CaseFold.h"
#include "media/FolderHistoryList.h"
#include "media/ImageThumbnailCtrl.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/browse/BrowseFileWnd.h"
#include "shell/views/browse/WorkDialog.h"
#include "shell/views/ImportRefusal.h"

namespace nsBrowse {

// Makes one of four browser views, chosen by name without regard to case, and returns it through
// the view parameter. The two pages go through MakeShownPage, which gets the whole block, while
// the two controls take their settings and language from it here, are created under the parent and
// pass through HandOutCreatedView with their creation result.
HRESULT CreateBrowseView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, IThumbnailCache* cache, IMorviAppModuleView** view)
{
    if (!name)
        return S_FALSE;
    const bool browse = nsWin::EqualsNoCase(name, L"BrowseFileWnd");
    const bool pane = nsWin::EqualsNoCase(name, L"ListWnd");
    const bool folders = nsWin::EqualsNoCase(name, L"FolderList");
    const bool pictures = nsWin::EqualsNoCase(name, L"ImageThumblist");
    // An unknown name yields S_FALSE before the parent is checked, so E_INVALIDARG arises only for
    // a name this function handles.
    if (!browse && !pane && !folders && !pictures)
        return S_FALSE;
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    if (browse)
        return MakeShownPage(new CBrowseFileWnd(), block, name, parent, rect, params, view);
    if (pane) {
        auto* work = new CWorkDialog();
        // The cache is set before the page is made, so it is already there while the window is
        // created.
        work->SetThumbnailCache(cache);
        return MakeShownPage(work, block, name, parent, rect, params, view);
    }
    CWnd* host = CWnd::FromHandle(parent);
    if (folders) {
        auto* list = new CListBoxST(block.settings, block.executive, name);
        list->SetLanguage(block.language);
        return HandOutCreatedView(list, list->Create(rect, host, params), view);
    }
    auto* strip = new CImageThumbnailCtrl(block.settings, name);
    strip->SetLanguage(block.language);
    strip->SetFileScreen(
        [language = block.language, settings = block.settings](const std::vector<std::wstring>& paths, HWND owner) {
            return nsStoryboard::KeepUsable(paths, nsStoryboard::EImportTarget::Media, owner, language, settings);
        });
    return HandOutCreatedView(strip, strip->Create(rect, params, host), view);
}

} // namespace nsBrowse
