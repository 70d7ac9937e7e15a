// The template page: finding its views, stretching them with the page, and the group switch.
#include "shell/views/storyboard/TemplateWnd.h"

#include "common/CaseFold.h"
#include "shell/views/storyboard/ProfileListCtrl.h"
#include "shell/views/storyboard/SkinThumbListCtl.h"
#include "shell/views/storyboard/TemplatePageLayout.h"

namespace nsStoryboard {

namespace {

// Connects a template page's group list and grid. OnInitDialog finds both among the page's views
// and records their starting rectangles, which OnSize later stretches with the page. ShowTemplates
// fills the grid for a page mode, and a WM_TEMPLATE_GROUP_CHOSEN message refills it for the chosen
// group. Either view may be missing, so their pointers are tested before use.
constexpr int kTitleTemplates = 2;
constexpr int kTransitionTemplates = 1;

std::wstring ViewName(IMorviAppModuleView* view)
{
    wchar_t name[MAX_PATH] = {};
    view->GetName(name, MAX_PATH);
    return name;
}

// The screen rectangle is mapped as two points into the page's client coordinates, which are what
// MoveWindow expects for a child window.
RECT ClientRectOf(HWND page, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

CTemplateWnd::CTemplateWnd() : CSkinDialogChildT(kChildTemplate) {}

CTemplateWnd::~CTemplateWnd() = default;

BOOL CTemplateWnd::OnInitDialog()
{
    CSkinDialogChildT::OnInitDialog();
    for (IMorviAppModuleView* view : GetAppViews()) {
        const HWND window = view->GetHwnd();
        if (!window || !::IsWindow(window))
            continue;
        const std::wstring name = ViewName(view);
        if (nsWin::EqualsNoCase(name, L"TemplateList")) {
            // The name alone does not prove the class: a view of another type under this name
            // leaves the pointer null.
            if (auto* list = dynamic_cast<CProfileListCtrl*>(view)) {
                m_groupList = list;
                m_groupListRect = ClientRectOf(m_hWnd, window);
            }
        } else if (nsWin::EqualsNoCase(name, L"ThumblistCtrl")) {
            if (auto* grid = dynamic_cast<CSkinThumbListCtl*>(view)) {
                m_grid = grid;
                m_gridRect = ClientRectOf(m_hWnd, window);
            }
        }
    }
    ::GetWindowRect(m_hWnd, &m_reference);
    // Set last, because OnSize can arrive during creation, when the reference and control
    // rectangles are still empty.
    m_initialised = true;
    return TRUE;
}

void CTemplateWnd::OnSize(UINT type, int cx, int cy)
{
    CSkinDialogChildT::OnSize(type, cx, cy);
    if (!m_initialised || type == SIZE_MINIMIZED)
        return;
    RECT now{};
    ::GetWindowRect(m_hWnd, &now);
    // Always starts from the rectangles recorded at initialisation, not the current ones, so
    // repeated resizing does not add up.
    const STemplatePageLayout layout = LayOutTemplatePage(m_reference, now, m_groupListRect, m_gridRect);
    if (!layout.changed)
        return;
    auto move = [](CWnd* window, const RECT& rect) {
        if (window && window->m_hWnd)
            ::MoveWindow(window->m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    };
    move(m_groupList, layout.groupList);
    move(m_grid, layout.grid);
}

void CTemplateWnd::ShowTemplates(int pageMode)
{
    if (!m_grid)
        return;
    // The mode is stored in the grid before it is filled; OnGroupChosen reads it back to ignore
    // groups on the transition page.
    m_grid->SetPageMode(pageMode);
    SC_Title_Group group;
    if (pageMode == 2)
        m_grid->FillProfiles(kTransitionTemplates);
    else if (m_groupList && m_groupList->GetSelectedGroup(group))
        m_grid->FillTitleGroup(group.id);
    else
        m_grid->FillProfiles(kTitleTemplates);
}

void CTemplateWnd::OnGroupChosen(int kind, int id)
{
    // Reacts only to title groups, and never on the transition page, whose grid would otherwise be
    // replaced by titles.
    if (m_grid && kind == kTitleTemplates && m_grid->PageMode() != 2)
        m_grid->FillTitleGroup(id);
}

LRESULT CTemplateWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TEMPLATE_GROUP_CHOSEN) {
        OnGroupChosen(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CSkinDialogChildT::WindowProc(message, wParam, lParam);
}

} // namespace nsStoryboard
