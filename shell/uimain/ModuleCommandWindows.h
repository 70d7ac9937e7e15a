// The command handlers' windows in the running program: the main window with the storyboard it
// shows, the views its skin made (looked up by name at every call, so a view that is gone is never touched), the media
// navigation dialog, and the system's file dialogs, folder picker and menus.
#pragma once

#include <functional>
#include <memory>

#include "shell/uimain/CommandWindows.h"
#include "shell/dialogs/ViewBlock.h"

class CMainAppDlg;
class CSkinDialogEx;
struct IMorviAppModuleView;
namespace nsStoryboard {
class CSkinSlideListCtrl;
class CSkinMusicListCtrl;
class CTitleWnd;
} // namespace nsStoryboard

// The system's open or save dialog for the choice; the chosen paths, none when cancelled.
std::vector<std::wstring> ChooseFilesWithDialog(const SFileChoice& choice);

class CModuleCommandWindows final : public IAllCommandWindows {
public:
    CModuleCommandWindows(CMainAppDlg& main, nsStoryboard::CStoryboard& storyboard);
    ~CModuleCommandWindows();
    CModuleCommandWindows(const CModuleCommandWindows&) = delete;
    CModuleCommandWindows& operator=(const CModuleCommandWindows&) = delete;

    void SetViewBlock(const SViewLinks& block) { m_block = block; }
    // How a new project runs the title navigation dialog (1 go on, 2 cancelled).
    void SetTitleNavigation(std::function<int()> run) { m_titleNavigation = std::move(run); }
    // The export dialog while the module has one, else null.
    void SetExportDialog(std::function<CSkinDialogEx*()> find) { m_exportDialog = std::move(find); }

    void ClearTitleCard() override;
    bool IsTitleCardSelected() override;
    void DeselectTitleCard() override;
    void EditTitleCard() override;
    void AddSlide(const std::wstring& path) override;
    void AddSlides(const std::vector<std::wstring>& paths) override;
    void ResetSlides() override;
    void RemoveSelectedSlide() override;
    void ClearSlideSelection() override;
    bool GetSelectedSlide(std::wstring& path, std::wstring& nextPicture, int& transitionId) override;
    void EditSelectedSlide(SIZE frameSize) override;
    void SetOneTransition(bool on) override;
    void ApplyTransitionToAll() override;
    void ReloadSlideTexts() override;
    void AddMusic(const std::wstring& path) override;
    void AddMusicFiles(const std::vector<std::wstring>& paths) override;
    void ShowChecking(const std::wstring& text) override;
    void RemoveSelectedMusic() override;
    void RemoveAllMusic() override;
    void ClearMusicSelection() override;
    nsStoryboard::CStoryboard* Storyboard() override;
    void PreviewMedia(const std::wstring& path, int mode) override;
    void PreviewTransition(int kind, const std::wstring& from, const std::wstring& to) override;
    void PreviewTitle(const SC_Title_Profile& title) override;
    HWND MainWindow() override;
    void ShowMainControl(const wchar_t* name, bool show) override;
    bool MainControlRect(const wchar_t* name, RECT& rect) override;
    RECT MainDesignRect() override;
    void ReloadMainSkin() override;
    int ShowMessage(const wchar_t* text, UINT type) override;
    int AskToSaveChanges() override;
    HWND BrowsePane() override;
    bool HasArrivedDrive() override;
    IMediaFileList* ImportFromDevice() override;
    int RunTitleNavigation() override;
    int RunMediaNavigation() override;
    bool IsMediaNavigationOpen() override;
    void EndMediaNavigation(int result) override;
    std::vector<std::wstring> MediaNavigationPictures() override;
    void UpdateMediaNavigation(const wchar_t* names) override;
    void ExportWindowCommand(const wchar_t* name) override;
    std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) override;
    bool ChooseFolder(HWND owner, std::wstring& folder) override;
    UINT TrackMenu(HMENU menu, HWND owner, POINT screenPoint) override;

    // The view of that name among the main window's views and the views they host.
    IMorviAppModuleView* FindView(const wchar_t* name);
    // Every view of that name there (the title and transition pages each host their own lists).
    std::vector<IMorviAppModuleView*> FindViews(const wchar_t* name);
    CSkinDialogEx* MediaNavigationDialog() const { return m_mediaNav.get(); }

private:
    nsStoryboard::CTitleWnd* Title();
    nsStoryboard::CSkinSlideListCtrl* Slides();
    nsStoryboard::CSkinMusicListCtrl* Music();

    CMainAppDlg& m_main;
    SViewLinks m_block;
    std::function<int()> m_titleNavigation;
    std::function<CSkinDialogEx*()> m_exportDialog;
    std::unique_ptr<CSkinDialogEx> m_mediaNav;
    nsStoryboard::CStoryboard& m_storyboard;
};
