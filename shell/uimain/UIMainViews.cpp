// The user-interface module's view factory: which module owns a view name, and the views of
// this module by name.
#include "shell/uimain/UIMainModule.h"

#include <array>

#include "common/CaseFold.h"
#include "modulekit/DebugOutput.h"
#include "shell/dialogs/ChildPage.h"
#include "shell/views/MainAppDlg.h"
#include "shell/views/SkinDialogChild.h"
#include "shell/views/TitleCard.h"
#include "shell/views/browse/BrowseViewFactory.h"
#include "shell/views/export/ExportViewFactory.h"
#include "shell/views/preview/PreviewViewFactory.h"
#include "shell/views/profiles/ProfileCombo.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/storyboard/StoryboardViewFactory.h"
#include "shell/views/upload/UploadViewFactory.h"
#include "engine/profiles/ConvertProfileStore.h"

namespace {

// A view name from a skin is turned into a window in two steps. FindViewOwner matches the name
// against these lists to find the responsible module, and CreateView either passes the request to
// that module or offers it to the view factories here one after the other. A factory answers
// S_FALSE for a name it does not know, and a name that none of them takes becomes a plain skinned
// page. The new views work on the interfaces and the storyboard that the module shares with them.
constexpr std::array<const wchar_t*, 6> kEditingNamesNoCase = {L"EditingDialog", L"TabCrop",     L"TabEffect",
                                                               L"TabWatermark",  L"TabSubtitle", L"TabClip"};
// Compared with case: "MenuBar" goes to the editing module, while "menubar" matches no list and
// fails. "tabcrop", from the list above, is accepted in any case.
constexpr std::array<const wchar_t*, 4> kEditingNamesExact = {L"MenuBar", L"ParamDlg", L"ProgressDlg",
                                                              L"FileDetailInfo"};
// A new view of this module has to be entered here as well as in its factory, because CreateView
// gives up before asking the factories when the name has no owner. The array size must match the
// number of names: a larger one would leave null pointers for the comparison.
constexpr std::array<const wchar_t*, 21> kOwnNames = {
    L"SlideList",         L"TreeWnd",       L"ListWnd",        L"PreViewWnd",   L"BrowseFileWnd",    L"TitleView",
    L"EffectView",        L"ExportFileWnd", L"FolderList",     L"ProfileCombo", L"TemplateList",     L"ThumblistCtrl",
    L"TitleNavDlg",       L"MediaNavDlg",   L"ImageThumblist", L"AdvsetCofWnd", L"YoutebeUploadWnd", L"DeviceWnd",
    L"FaceBookUploadWnd", L"TitleWnd",      L"MusicList"};
// Names of this module that are dialogs, made by their commands: asked for as views, they fail plainly.
constexpr std::array<const wchar_t*, 2> kDialogNames = {L"TitleNavDlg", L"ExportFileWnd"};

// Searches depth first and returns the first card found. The main dialog is depth 0, so pages down
// to depth 4 are searched; the limit also ends the recursion if pages should contain each other.
ITitleCard* FindTitleCardIn(CSkinDialogEx* dialog, int depth)
{
    if (!dialog || depth > 4)
        return nullptr;
    for (IMorviAppModuleView* view : dialog->GetAppViews()) {
        // The cast goes across from the view interface to the card interface, which works when the
        // object behind it implements both. It comes before the page test, so a page that is
        // itself a card is returned and not searched.
        if (auto* card = dynamic_cast<ITitleCard*>(view))
            return card;
        if (auto* page = dynamic_cast<CSkinDialogEx*>(view))
            if (ITitleCard* card = FindTitleCardIn(page, depth + 1))
                return card;
    }
    return nullptr;
}

template <size_t N>
bool IsOneOf(const std::array<const wchar_t*, N>& names, const wchar_t* name, bool ignoreCase)
{
    // The name must not be null; both callers check that first.
    for (const wchar_t* candidate : names)
        if (ignoreCase ? nsWin::EqualsNoCase(candidate, name) : wcscmp(candidate, name) == 0)
            return true;
    return false;
}

} // namespace

// Success with a null owner means that this module makes the view itself, so a caller has to look
// at both the result and the owner. For example, "slidelist" gives S_OK and null, "TabClip" gives
// the editing module, and an unlisted name gives E_FAIL. A failed bus query is returned as it is,
// with the owner still null.
HRESULT CMorviAppModuleUIMain::FindViewOwner(const wchar_t* name, IMorviAppModuleUICtrl** owner)
{
    if (!name || !owner)
        return E_POINTER;
    *owner = nullptr;
    GUID objectId{};
    if (IsOneOf(kEditingNamesNoCase, name, true) || IsOneOf(kEditingNamesExact, name, false))
        objectId = ID_EditingObject;
    else if (nsWin::EqualsNoCase(name, L"MediaLibrayDialog"))
        objectId = ID_MediaLibraryObject;
    else if (IsOneOf(kOwnNames, name, true))
        return S_OK;
    else
        return E_FAIL;
    void* out = nullptr;
    const HRESULT hr = QueryBusInterface(objectId, IID_IMorviAppModuleUICtrl, &out);
    if (FAILED(hr))
        return hr;
    *owner = static_cast<IMorviAppModuleUICtrl*>(out);
    return S_OK;
}

ITitleCard* CMorviAppModuleUIMain::FindTitleCard() const
{
    return FindTitleCardIn(m_mainDialog.get(), 0);
}

// The page is allocated here and handed straight to MakeShownPage by CreateView.
CSkinDialogEx* CMorviAppModuleUIMain::CreateChildDialog(const std::wstring&)
{
    // A page without a class of its own shows its skinned page.
    return new CSkinDialogChild(CSkinDialogEx::kChildTemplate);
}

HRESULT CMorviAppModuleUIMain::CreateView(const wchar_t* name, HWND parent, const RECT* rect, const wchar_t* params,
                                          IMorviAppModuleView** view)
{
    if (!name || !parent || !rect)
        return E_INVALIDARG;
    IMorviAppModuleUICtrl* owner = nullptr;
    HRESULT hr = FindViewOwner(name, &owner);
    if (FAILED(hr))
        return hr;
    // The second comparison prevents endless recursion if the bus should answer with this very
    // module.
    if (owner && owner != static_cast<IMorviAppModuleUICtrl*>(this))
        return owner->CreateView(name, parent, rect, params, view);
    if (nsWin::EqualsNoCase(name, L"ProfileCombo"))
        return CreateProfileCombo(name, parent, *rect, params, view);
    // A dead parent handle skips the factories, yet a dialog name still gets its own E_NOTIMPL
    // below before the handle is refused.
    if (::IsWindow(parent)) {
        // Without a database the views are still made, with a null thumbnail cache.
        IMediaVault* vault = m_database ? m_database->GetVault() : nullptr;
        const nsStoryboard::SStoryboardLinks links{ViewBlock(), m_mediaEditor,
                                                   vault ? vault->GetThumbnailCache() : nullptr, &m_storyboard};
        hr = nsStoryboard::CreateStoryboardView(name, parent, *rect, params, links, view);
        // Anything but S_FALSE ends the search, a failure too: the factory knew the name but could
        // not make the view, and the next ones must not try.
        if (hr != S_FALSE)
            return hr;
        hr = nsExport::CreateExportView(name, parent, *rect, params, ViewBlock(), view);
        if (hr != S_FALSE)
            return hr;
        hr = nsUpload::CreateUploadView(name, parent, *rect, params, ViewBlock(), &CTotalProcessPosWnd::Make, view);
        if (hr != S_FALSE)
            return hr;
        hr = nsBrowse::CreateBrowseView(name, parent, *rect, params, links.block, links.thumbnails, view);
        if (hr != S_FALSE)
            return hr;
        hr = nsPreview::CreatePreviewView(name, parent, *rect, params, ViewBlock(), links.thumbnails, view);
        if (hr != S_FALSE)
            return hr;
    }
    // Tested after the factories, so a factory that takes one of these names comes first. Without
    // this test the name would end up as an empty skinned page.
    if (IsOneOf(kDialogNames, name, true)) {
        const std::wstring line = std::wstring(L"\"") + name + L"\" is a dialog, not a view.\n";
        ProductDebugOutput().Write(line.c_str());
        return E_NOTIMPL;
    }
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    // Reached by names of kOwnNames that no factory took and that are not dialogs.
    return MakeShownPage(CreateChildDialog(name), ViewBlock(), name, parent, *rect, params, view);
}

HRESULT CMorviAppModuleUIMain::CreateProfileCombo(const wchar_t* name, HWND parent, const RECT& rect,
                                                  const wchar_t* params, IMorviAppModuleView** view)
{
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    // Deleted here only when its window cannot be created. From then on this method no longer
    // frees it, and the caller gets the pointer if it asked for one.
    auto* combo = new CProfileCombo();
    combo->SetName(name);
    const SViewLinks block = ViewBlock();
    combo->SetInterfaces(block.executive, block.settings, block.language);
    if (!combo->CreateCombo(CWnd::FromHandle(parent), rect)) {
        delete combo;
        return E_FAIL;
    }
    if (params && *params)
        combo->LoadSkin(params);
    // The new list starts on the profile that is current in the store, which InitOutputProfiles
    // chose at start-up or the user has changed since.
    if (CConvertProfileStore* store = GetConvertProfileStore())
        combo->SelectProfileById(store->GetSelectedProfileId());
    if (view)
        *view = combo;
    return S_OK;
}
