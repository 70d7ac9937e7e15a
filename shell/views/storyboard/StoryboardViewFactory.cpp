// The storyboard and template views made by name.
#include "shell/views/storyboard/StoryboardViewFactory.h"

#include "common/CaseFold.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/storyboard/ProfileListCtrl.h"
#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/SkinThumbListCtl.h"
#include "shell/views/storyboard/TemplateWnd.h"
#include "shell/views/storyboard/TitleWnd.h"

namespace nsStoryboard {

namespace {

// A template page: a skinned child page whose skin names its group list and grid; it starts
// hidden, the browser page shows it.
HRESULT MakeTemplatePage(const wchar_t* name, CWnd* host, const RECT& rect, const wchar_t* params,
                         const SViewLinks& block, int pageMode, IMorviAppModuleView** view)
{
    auto* page = new CTemplateWnd();
    if (!CreateChildPage(page, block, name, host->m_hWnd, rect, params))
        return E_FAIL;
    page->ShowWindow(SW_HIDE);
    // Has to follow the page's creation: CTemplateWnd looks up its grid in OnInitDialog, and
    // ShowTemplates returns at once while there is no grid.
    page->ShowTemplates(pageMode);
    if (view)
        *view = page;
    return S_OK;
}

} // namespace

// Compares the name with the known views one after another, ignoring case. The strips, card, grid
// and group list are built directly and go through HandOutCreatedView; the two template pages go
// through MakeTemplatePage.
HRESULT CreateStoryboardView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                             const SStoryboardLinks& links, IMorviAppModuleView** view)
{
    // A std::wstring must not be built from a null pointer, so null parameters become an empty
    // string here. The template pages are passed the raw pointer instead.
    const std::wstring parameters = params ? params : L"";
    const SViewLinks& block = links.block;
    CWnd* host = CWnd::FromHandle(parent);
    if (nsWin::EqualsNoCase(name, L"SlideList")) {
        auto* slides = new CSkinSlideListCtrl(links.storyboard);
        slides->SetName(name);
        // The interfaces are set before Create, so that they are already in place for messages the
        // window gets while it is being created. The other views below keep the same order.
        slides->SetInterfaces(block.executive, block.settings, block.language, links.editor, links.thumbnails);
        return HandOutCreatedView(slides, slides->Create(rect, host), view);
    }
    if (nsWin::EqualsNoCase(name, L"MusicList")) {
        auto* music = new CSkinMusicListCtrl(links.storyboard);
        music->SetName(name);
        music->SetInterfaces(block.executive, block.settings, block.language);
        return HandOutCreatedView(music, music->Create(host, parameters, rect), view);
    }
    if (nsWin::EqualsNoCase(name, L"TitleWnd")) {
        auto* title = new CTitleWnd(links.storyboard);
        title->SetName(name);
        title->SetInterfaces(block.executive, block.settings, block.language, links.editor);
        return HandOutCreatedView(title, title->Create(rect, parameters, host), view);
    }
    if (nsWin::EqualsNoCase(name, L"ThumblistCtrl")) {
        auto* grid = new CSkinThumbListCtl();
        grid->SetName(name);
        grid->SetExecutive(block.executive);
        grid->SetLanguage(block.language);
        return HandOutCreatedView(grid, grid->Create(rect, host, parameters), view);
    }
    if (nsWin::EqualsNoCase(name, L"TemplateList")) {
        auto* groups = new CProfileListCtrl(block.settings, block.executive, name);
        groups->SetLanguage(block.language);
        return HandOutCreatedView(groups, groups->Create(rect, host, parameters.c_str()), view);
    }
    // The number is the page mode for ShowTemplates: 1 fills the grid with titles, 2 with
    // transitions.
    if (nsWin::EqualsNoCase(name, L"TitleView"))
        return MakeTemplatePage(name, host, rect, params, block, 1, view);
    if (nsWin::EqualsNoCase(name, L"EffectView"))
        return MakeTemplatePage(name, host, rect, params, block, 2, view);
    // S_FALSE passes the SUCCEEDED test, so a caller has to compare with it explicitly to learn
    // that no view was made and that `view` was left untouched.
    return S_FALSE;
}

} // namespace nsStoryboard
