// The template group list of the title template page (view "TemplateList"): one row per title
// group of the template store, drawn by the folder list's row drawing. The group the user picks
// is reported to the parent window as WM_USER+2510 (wParam the group's kind, lParam its id);
// after a download the list refills itself from the store and keeps the group it showed.
#pragma once

#include <string>
#include <vector>

#include "engine/titles/TemplateStore.h"
#include "media/FolderHistoryList.h"

struct ILanguageManager;

namespace nsStoryboard {

inline constexpr UINT WM_TEMPLATE_GROUP_CHOSEN = WM_USER + 2510;

class CProfileListCtrl : public CListBoxST {
public:
    CProfileListCtrl(IAppSettings* settings, ICommandExecutive* executive, std::wstring viewName = L"TemplateList");
    ~CProfileListCtrl() override;

    // The parameter text is four colours "r,g,b": background, selected background, text,
    // selected text. Fills the rows and selects the first.
    BOOL Create(const RECT& rect, CWnd* parent, const wchar_t* params) override;
    // The group names are shown in the interface language.
    void SetLanguage(ILanguageManager* language) { m_language = language; }
    // One row per title group of the store, in its order.
    void FillGroups();
    // Refills the rows from the store; the group shown before is selected again and reported.
    void Refresh();
    // A language switch re-skins the page: the group names are said again in the new words.
    void OnNotify(IMorviAppModuleView* sender, LPARAM argument) override;

    // The group of the selected row; false when no row is selected.
    bool GetSelectedGroup(SC_Title_Group& group) const;
    const std::vector<SC_Title_Group>& Groups() const { return m_groups; }

protected:
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The folder list's context menu does not belong here.
    void OnRButtonDown(UINT flags, POINT point) override;

private:
    void OnSelChange();
    void ReportRow(int row);

    ICommandExecutive* m_executive;
    ILanguageManager* m_language = nullptr;
    // Row i shows group i: rows are only ever added in this order, never sorted.
    std::vector<SC_Title_Group> m_groups;
};

} // namespace nsStoryboard
