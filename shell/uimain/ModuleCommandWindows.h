// The command handlers' windows in the running program: the main window with the storyboard it
// shows, the views its skin made, the media navigation dialog, and the system's file dialogs,
// folder picker and menus. One part answers each window's interface; this owner holds them and
// hands them out.
#pragma once

#include <functional>

#include "shell/dialogs/ViewBlock.h"
#include "shell/uimain/CommandWindows.h"
#include "shell/uimain/ModuleCommandWindowsParts.h"

class CModuleCommandWindows final {
public:
    CModuleCommandWindows(CMainAppDlg& main, nsStoryboard::CStoryboard& storyboard);
    CModuleCommandWindows(const CModuleCommandWindows&) = delete;
    CModuleCommandWindows& operator=(const CModuleCommandWindows&) = delete;

    void SetViewBlock(const SViewLinks& block) { m_block = block; }
    // How a new project runs the title navigation dialog (1 go on, 2 cancelled).
    void SetTitleNavigation(std::function<int()> run) { m_navigation.SetTitleNavigation(std::move(run)); }
    // The export dialog while the module has one, else null.
    void SetExportDialog(std::function<CSkinDialogEx*()> find) { m_export.SetExportDialog(std::move(find)); }

    // Each window's interface, as the handlers are given them.
    SCommandWindows Windows();

    // The view of that name among the main window's views and the views they host.
    IMorviAppModuleView* FindView(const wchar_t* name) { return m_views.FindView(name); }
    // Every view of that name there (the title and transition pages each host their own lists).
    std::vector<IMorviAppModuleView*> FindViews(const wchar_t* name) { return m_views.FindViews(name); }

private:
    SViewLinks m_block; // first: the parts that need it keep a reference
    CModuleViewLookup m_views;
    CModuleTitleCardWindow m_titleCard;
    CModuleSlideStripWindow m_slides;
    CModuleMusicStripWindow m_music;
    CModuleStoryboardWindows m_storyboard;
    CModulePreviewWindow m_preview;
    CModuleMainWindow m_main;
    CModuleNavigationWindows m_navigation;
    CModuleExportWindow m_export;
    CModuleUserChoices m_choices;
};
