// The template pages of the media browser ("TitleView" with the title templates, "EffectView"
// with the transitions): a skinned child page holding the template group list and the template
// grid that its skin names, which it stretches with the page. On the title page the group the
// list reports is the group the grid shows.
#pragma once

#include "shell/views/SkinDialogChild.h"

namespace nsStoryboard {

class CProfileListCtrl;
class CSkinThumbListCtl;

class CTemplateWnd : public CSkinDialogChildT<CSkinDialogEx, CMorviAppModuleUIMain> {
public:
    CTemplateWnd();
    ~CTemplateWnd() override;

    // The page's own views, once the page is initialised; null when its skin names none.
    CProfileListCtrl* GroupList() const { return m_groupList; }
    CSkinThumbListCtl* Grid() const { return m_grid; }
    // Page mode 1 fills the grid with the titles (of the list's selected group when there is a
    // list), 2 with the transitions.
    void ShowTemplates(int pageMode);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnGroupChosen(int kind, int id);

    RECT m_reference{};
    bool m_initialised = false;
    CProfileListCtrl* m_groupList = nullptr;
    RECT m_groupListRect{};
    CSkinThumbListCtl* m_grid = nullptr;
    RECT m_gridRect{};
};

} // namespace nsStoryboard
