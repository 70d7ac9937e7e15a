// What the command handlers ask of the windows and of the user: the title card, the storyboard
// strips, the preview pane, the main window, the navigation and export dialogs, and the file
// dialogs and menus. The module answers them with its real windows; tests answer them with
// stand-ins that count.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/records/TitleProfile.h"
#include "shell/storyboard/Storyboard.h"

class IMediaFileList;
struct ILanguageManager;

struct SFileChoice {
    bool open = true;
    std::wstring filter; // "description|patterns|...|"
    std::wstring title;
    std::wstring defaultName;      // save dialogs
    std::wstring defaultExtension; // without the dot; added to a typed name that has none
    std::wstring initialFolder;    // empty: the system's choice
    DWORD flags = 0;
    HWND owner = nullptr;
    ILanguageManager* language = nullptr; // shows the title and the file types in its language
};

// Each window the handlers talk to has its own small interface, so a handler names the windows
// it uses and a stand-in answers only what a test needs. A window that does not exist makes its
// operations do nothing.

struct ITitleCardWindow {
    virtual void ClearTitleCard() = 0; // loses its title and picture, repainted
    virtual bool IsTitleCardSelected() = 0;
    virtual void DeselectTitleCard() = 0;
    virtual void EditTitleCard() = 0;

protected:
    ~ITitleCardWindow() = default;
};

struct ISlideStripWindow {
    virtual void AddSlide(const std::wstring& path) = 0;
    virtual void AddSlides(const std::vector<std::wstring>& paths) = 0;
    virtual void ResetSlides() = 0;
    virtual void RemoveSelectedSlide() = 0;
    virtual void ClearSlideSelection() = 0;
    // The selected slot: its picture, the picture after it and its transition; false without one.
    virtual bool GetSelectedSlide(std::wstring& path, std::wstring& nextPicture, int& transitionId) = 0;
    virtual void EditSelectedSlide(SIZE frameSize) = 0;
    virtual void SetOneTransition(bool on) = 0;
    virtual void ApplyTransitionToAll() = 0;
    virtual void ReloadSlideTexts() = 0;

protected:
    ~ISlideStripWindow() = default;
};

struct IMusicStripWindow {
    virtual void AddMusic(const std::wstring& path) = 0;
    virtual void AddMusicFiles(const std::vector<std::wstring>& paths) = 0;
    virtual void RemoveSelectedMusic() = 0;
    virtual void RemoveAllMusic() = 0;
    virtual void ClearMusicSelection() = 0;

protected:
    ~IMusicStripWindow() = default;
};

// The storyboard as a whole: the title card and both strips.
struct IStoryboardWindows {
    // How far files for the storyboard are judged, shown on both strips; empty: done.
    virtual void ShowChecking(const std::wstring& text) = 0;

    // The storyboard the main window shows; null while there is no main window.
    virtual nsStoryboard::CStoryboard* Storyboard() = 0;

protected:
    ~IStoryboardWindows() = default;
};

struct IPreviewWindow {
    // Mode 0 a still picture, 2 playable media.
    virtual void PreviewMedia(const std::wstring& path, int mode) = 0;
    virtual void PreviewTransition(int kind, const std::wstring& from, const std::wstring& to) = 0;
    virtual void PreviewTitle(const SC_Title_Profile& title) = 0;

protected:
    ~IPreviewWindow() = default;
};

struct IMainWindow {
    virtual HWND MainWindow() = 0;
    virtual void ShowMainControl(const wchar_t* name, bool show) = 0;
    // The screen rectangle of the main window's control of that name; false without one.
    virtual bool MainControlRect(const wchar_t* name, RECT& rect) = 0;
    virtual RECT MainDesignRect() = 0;
    virtual void ReloadMainSkin() = 0;
    virtual int ShowMessage(const wchar_t* text, UINT type) = 0;
    // Whether to save the changed storyboard first: IDYES save, IDNO discard, IDCANCEL go back.
    virtual int AskToSaveChanges() = 0;
    // The media-browser pane's window, where the import menu opens; null without one.
    virtual HWND BrowsePane() = 0;
    virtual bool HasArrivedDrive() = 0;
    virtual IMediaFileList* ImportFromDevice() = 0; // the caller owns the list

protected:
    ~IMainWindow() = default;
};

// The navigation dialogs (1 go on, 2 close); a dialog that does not exist answers 1.
struct INavigationWindows {
    virtual int RunTitleNavigation() = 0;
    virtual int RunMediaNavigation() = 0;
    virtual bool IsMediaNavigationOpen() = 0;
    virtual void EndMediaNavigation(int result) = 0;
    // Every picture of the media navigation dialog's thumbnail strip, in order.
    virtual std::vector<std::wstring> MediaNavigationPictures() = 0;
    virtual void UpdateMediaNavigation(const wchar_t* names) = 0;

protected:
    ~INavigationWindows() = default;
};

struct IExportWindow {
    // Hands a button name to the export dialog while it exists.
    virtual void ExportWindowCommand(const wchar_t* name) = 0;

protected:
    ~IExportWindow() = default;
};

// The system's dialogs and menus that ask the user.
struct IUserChoices {
    virtual std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) = 0;
    // The folder browser, starting at `folder` when it names one; the pick replaces it.
    virtual bool ChooseFolder(HWND owner, std::wstring& folder) = 0;
    // Shows the menu at a screen point, owned by `owner`; the chosen command or 0.
    virtual UINT TrackMenu(HMENU menu, HWND owner, POINT screenPoint) = 0;

protected:
    ~IUserChoices() = default;
};

// The windows the handlers are given.
struct SCommandWindows {
    ITitleCardWindow* titleCard = nullptr;
    ISlideStripWindow* slides = nullptr;
    IMusicStripWindow* music = nullptr;
    IStoryboardWindows* storyboard = nullptr;
    IPreviewWindow* preview = nullptr;
    IMainWindow* main = nullptr;
    INavigationWindows* navigation = nullptr;
    IExportWindow* exportDialog = nullptr;
    IUserChoices* choices = nullptr;
};

// What one object answers for all of them: the running program's windows, the tests' stand-ins.
// The handlers never see it, only the interface of each window they use.
struct IAllCommandWindows : ITitleCardWindow,
                            ISlideStripWindow,
                            IMusicStripWindow,
                            IStoryboardWindows,
                            IPreviewWindow,
                            IMainWindow,
                            INavigationWindows,
                            IExportWindow,
                            IUserChoices {
protected:
    ~IAllCommandWindows() = default;
};

inline SCommandWindows CommandWindowsOf(IAllCommandWindows& windows)
{
    SCommandWindows all;
    all.titleCard = &windows;
    all.slides = &windows;
    all.music = &windows;
    all.storyboard = &windows;
    all.preview = &windows;
    all.main = &windows;
    all.navigation = &windows;
    all.exportDialog = &windows;
    all.choices = &windows;
    return all;
}
