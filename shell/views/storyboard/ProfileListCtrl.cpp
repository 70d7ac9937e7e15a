// The template group list: its rows from the store, the report of the chosen group, refilling.
#include "shell/views/storyboard/ProfileListCtrl.h"

#include "interfaces/SkinScrollBar.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

namespace nsStoryboard {

CProfileListCtrl::CProfileListCtrl(IAppSettings* settings, ICommandExecutive* executive, std::wstring viewName)
    : CListBoxST(settings, executive, std::move(viewName)), m_executive(executive)
{
}

CProfileListCtrl::~CProfileListCtrl() = default;

BOOL CProfileListCtrl::Create(const RECT& rect, CWnd* parent, const wchar_t* params)
{
    // A vertical bar besides the list's own style: groups added by downloads must stay in reach
    // of the mouse once they outgrow the list's height (the bar shows only then).
    if (!CreateRowList(rect, parent, params,
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS |
                           LBS_OWNERDRAWVARIABLE | LBS_NOTIFY))
        return FALSE;
    SkinSB_InitializeScrollBar(m_hWnd);
    FillGroups();
    SetCurSel(0);
    return TRUE;
}

void CProfileListCtrl::FillGroups()
{
    m_groups = SC_Profile_Templates::GetInstance()->GetTitleGroups();
    for (const SC_Title_Group& group : m_groups) {
        const int row = AddItem(Translate(m_language, group.description, L"Templates"));
        if (row >= 0)
            SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(row), MeasureItem(row));
    }
}

bool CProfileListCtrl::GetSelectedGroup(SC_Title_Group& group) const
{
    const int row = GetCurSel();
    if (row < 0 || static_cast<size_t>(row) >= m_groups.size())
        return false;
    group = m_groups[static_cast<size_t>(row)];
    return true;
}

void CProfileListCtrl::Refresh()
{
    const int selected = GetCurSel();
    if (selected < 0 || static_cast<size_t>(selected) >= m_groups.size())
        return;
    const std::wstring description =
        Translate(m_language, m_groups[static_cast<size_t>(selected)].description, L"Templates");
    DeleteAllItemData();
    ResetContent();
    FillGroups();
    // The same group first: the prefix search alone could land on a new group whose name
    // merely begins with the old one.
    int row = FindStringExact(-1, description);
    if (row == LB_ERR)
        row = static_cast<int>(SendMessage(LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(description.c_str())));
    if (row == LB_ERR)
        return;
    SetCurSel(row);
    ReportRow(row);
}

void CProfileListCtrl::OnNotify(IMorviAppModuleView* sender, LPARAM argument)
{
    if (argument != WM_RESKIN_NOTICE || !m_hWnd) {
        CListBoxST::OnNotify(sender, argument);
        return;
    }
    if (GetCurSel() >= 0) {
        Refresh();
        return;
    }
    DeleteAllItemData();
    ResetContent();
    FillGroups();
}

void CProfileListCtrl::ReportRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_groups.size())
        return;
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return;
    const SC_Title_Group& group = m_groups[static_cast<size_t>(row)];
    ::SendMessageW(parent, WM_TEMPLATE_GROUP_CHOSEN, static_cast<WPARAM>(group.kind), static_cast<LPARAM>(group.id));
}

void CProfileListCtrl::OnSelChange()
{
    // The selected row, however it was chosen: after a key press the row under a resting mouse
    // is some other group.
    if (m_executive)
        ReportRow(GetCurSel());
}

bool CProfileListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        OnSelChange();
        result = TRUE;
        return true;
    }
    return CListBoxST::OnChildNotify(message, wParam, lParam, result);
}

void CProfileListCtrl::OnRButtonDown(UINT flags, POINT point)
{
    CListBox::OnRButtonDown(flags, point);
}

} // namespace nsStoryboard
