// The running program's answer to each window interface of the command handlers, one small class
// per window, each holding only what its window needs. The views are looked up by name at every
// call, so a view that is gone is never touched.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/dialogs/ViewBlock.h"
#include "shell/uimain/CommandWindows.h"

class CMainAppDlg;
class CSkinDialogEx;
struct IMorviAppModuleView;

// The system's open or save dialog for the choice; the chosen paths, none when cancelled.
std::vector<std::wstring> ChooseFilesWithDialog(const SFileChoice& choice);

// The views of the main window and the views they host, by name.
class CModuleViewLookup final {
public:
    explicit CModuleViewLookup(CMainAppDlg& main) : m_main(main) {}

    // The view of that name among the main window's views and the views they host.
    IMorviAppModuleView* FindView(const wchar_t* name);
    // Every view of that name there (the title and transition pages each host their own lists).
    std::vector<IMorviAppModuleView*> FindViews(const wchar_t* name);
    // The view of that name as its class while its window exists, else null.
    template <class View>
    View* Live(const wchar_t* name)
    {
        auto* view = dynamic_cast<View*>(FindView(name));
        return view && view->m_hWnd ? view : nullptr;
    }

private:
    CMainAppDlg& m_main;
};

class CModuleTitleCardWindow final : public ITitleCardWindow {
public:
    explicit CModuleTitleCardWindow(CModuleViewLookup& views) : m_views(views) {}

    void ClearTitleCard() override;
    bool IsTitleCardSelected() override;
    void DeselectTitleCard() override;
    void EditTitleCard() override;

private:
    CModuleViewLookup& m_views;
};

class CModuleSlideStripWindow final : public ISlideStripWindow {
public:
    explicit CModuleSlideStripWindow(CModuleViewLookup& views) : m_views(views) {}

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

private:
    CModuleViewLookup& m_views;
};

class CModuleMusicStripWindow final : public IMusicStripWindow {
public:
    CModuleMusicStripWindow(CModuleViewLookup& views, nsStoryboard::CStoryboard& storyboard)
        : m_views(views), m_storyboard(storyboard)
    {
    }

    void AddMusic(const std::wstring& path) override;
    void AddMusicFiles(const std::vector<std::wstring>& paths) override;
    void RemoveSelectedMusic() override;
    void RemoveAllMusic() override;
    void ClearMusicSelection() override;

private:
    CModuleViewLookup& m_views;
    nsStoryboard::CStoryboard& m_storyboard;
};

class CModuleStoryboardWindows final : public IStoryboardWindows {
public:
    CModuleStoryboardWindows(CMainAppDlg& main, CModuleViewLookup& views, nsStoryboard::CStoryboard& storyboard)
        : m_main(main), m_views(views), m_storyboard(storyboard)
    {
    }

    void ShowChecking(const std::wstring& text) override;
    nsStoryboard::CStoryboard* Storyboard() override;

private:
    CMainAppDlg& m_main;
    CModuleViewLookup& m_views;
    nsStoryboard::CStoryboard& m_storyboard;
};

class CModulePreviewWindow final : public IPreviewWindow {
public:
    explicit CModulePreviewWindow(CModuleViewLookup& views) : m_views(views) {}

    void PreviewMedia(const std::wstring& path, int mode) override;
    void PreviewTransition(int kind, const std::wstring& from, const std::wstring& to) override;
    void PreviewTitle(const SC_Title_Profile& title) override;

private:
    CModuleViewLookup& m_views;
};

class CModuleMainWindow final : public IMainWindow {
public:
    CModuleMainWindow(CMainAppDlg& main, CModuleViewLookup& views) : m_main(main), m_views(views) {}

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

private:
    CMainAppDlg& m_main;
    CModuleViewLookup& m_views;
};

// The title navigation as the module runs it, and the media navigation dialog made here.
class CModuleNavigationWindows final : public INavigationWindows {
public:
    explicit CModuleNavigationWindows(const SViewLinks& block);
    ~CModuleNavigationWindows();
    CModuleNavigationWindows(const CModuleNavigationWindows&) = delete;
    CModuleNavigationWindows& operator=(const CModuleNavigationWindows&) = delete;

    // How a new project runs the title navigation dialog (1 go on, 2 cancelled).
    void SetTitleNavigation(std::function<int()> run) { m_titleNavigation = std::move(run); }

    int RunTitleNavigation() override;
    int RunMediaNavigation() override;
    bool IsMediaNavigationOpen() override;
    void EndMediaNavigation(int result) override;
    std::vector<std::wstring> MediaNavigationPictures() override;
    void UpdateMediaNavigation(const wchar_t* names) override;

private:
    const SViewLinks& m_block;
    std::function<int()> m_titleNavigation;
    std::unique_ptr<CSkinDialogEx> m_mediaNav;
};

class CModuleExportWindow final : public IExportWindow {
public:
    // The export dialog while the module has one, else null.
    void SetExportDialog(std::function<CSkinDialogEx*()> find) { m_exportDialog = std::move(find); }

    void ExportWindowCommand(const wchar_t* name) override;

private:
    std::function<CSkinDialogEx*()> m_exportDialog;
};

class CModuleUserChoices final : public IUserChoices {
public:
    explicit CModuleUserChoices(const SViewLinks& block) : m_block(block) {}

    std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) override;
    bool ChooseFolder(HWND owner, std::wstring& folder) override;
    UINT TrackMenu(HMENU menu, HWND owner, POINT screenPoint) override;

private:
    const SViewLinks& m_block; // the folder browser speaks its language
};
