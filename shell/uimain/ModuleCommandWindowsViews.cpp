// The views of the main window by name, depth first through the views that are dialogs themselves.
#include "shell/uimain/ModuleCommandWindowsParts.h"

#include "shell/views/MainAppDlg.h"

namespace {

// Searches the tree of views under the main window by name, ignoring case, and goes down only into
// views that are CSkinDialogEx. One search stops at the first match, the other gathers them all;
// without a main window handle they give null and an empty list.
std::wstring ViewName(IMorviAppModuleView* view)
{
    wchar_t name[128] = {};
    if (!view || FAILED(view->GetName(name, 128)))
        return std::wstring();
    return name;
}

// A whole level is compared before any dialog in it is entered, so for a dialog A holding X,
// followed by a sibling X, the sibling is returned.
IMorviAppModuleView* FindIn(const std::vector<IMorviAppModuleView*>& views, const wchar_t* name, int depth)
{
    for (IMorviAppModuleView* view : views)
        if (lstrcmpiW(ViewName(view).c_str(), name) == 0)
            return view;
    if (depth <= 0)
        return nullptr;
    for (IMorviAppModuleView* view : views)
        if (auto* dialog = dynamic_cast<CSkinDialogEx*>(view))
            if (IMorviAppModuleView* found = FindIn(dialog->GetAppViews(), name, depth - 1))
                return found;
    return nullptr;
}

void CollectIn(const std::vector<IMorviAppModuleView*>& views, const wchar_t* name, int depth,
               std::vector<IMorviAppModuleView*>& found)
{
    for (IMorviAppModuleView* view : views) {
        // A match is still searched inside, and its own matches follow it in the list.
        if (lstrcmpiW(ViewName(view).c_str(), name) == 0)
            found.push_back(view);
        if (depth > 0)
            if (auto* dialog = dynamic_cast<CSkinDialogEx*>(view))
                CollectIn(dialog->GetAppViews(), name, depth - 1, found);
    }
}

} // namespace

IMorviAppModuleView* CModuleViewLookup::FindView(const wchar_t* name)
{
    if (!m_main.m_hWnd)
        return nullptr;
    // Depth 3 covers the main window's own views and three levels of dialogs below them.
    return FindIn(m_main.GetAppViews(), name, 3);
}

std::vector<IMorviAppModuleView*> CModuleViewLookup::FindViews(const wchar_t* name)
{
    std::vector<IMorviAppModuleView*> found;
    if (m_main.m_hWnd)
        CollectIn(m_main.GetAppViews(), name, 3, found);
    return found;
}
