// The handlers of the command table that import media, preview, edit and clear the storyboard,
// switch the language, and save, open and start projects. The user-interface module forwards its
// rows here; the windows and the user's choices come through the windows' small interfaces
// (CommandWindows.h), so the handlers hold no window of their own. User-interface thread only, except OnFramegrab.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/FrameCapture.h"
#include "interfaces/LanguageManager.h"
#include "interfaces/NavigationCtrl.h"
#include "interfaces/UIOperation.h"
#include "media/DialogFolders.h"
#include "shell/framework/CommandList.h"
#include "shell/uimain/CommandWindows.h"
#include "shell/views/ImportRefusal.h"
#include "shell/views/storyboard/MediaJudge.h"

class CMediaFileList;
class IMediaFileList;

struct SCommandContext {
    ICommandExecutive* executive = nullptr;
    IUIOperation* ui = nullptr;
    IAppSettings* settings = nullptr;
    ILanguageManager* language = nullptr;
    SCommandWindows windows;
    // The frame-capture interface, asked for at each grab (any thread).
    std::function<HRESULT(IFrameCapture** capture)> frameCapture;
    // 0 picture, 1 video, 2 audio, -1 a type the type manager does not know.
    std::function<int(const std::wstring& path)> mediaKind;
};

class CUIMainCommands {
public:
    static constexpr UINT kLanguageCommandBase = 0x8500;
    static constexpr UINT kHelpCommand = 32775;
    static constexpr UINT kUpdatesCommand = 32776;
    static constexpr UINT kImportFilesCommand = 32783;
    static constexpr UINT kSyncDevicesCommand = 32785;
    static constexpr UINT kImportFolderCommand = 32786;
    static constexpr POINT kImportMenuPoint{168, 135};
    // The import's open dialog: the explorer look, several files at once, only files and folders
    // that exist, no read-only box. The name buffer grows with the selection (CFileDialog).
    static constexpr DWORD kImportDialogFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                                                OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    static_assert(kImportDialogFlags == 0x81A06, "the flags the system gives its import dialog");

    explicit CUIMainCommands(SCommandContext context);
    ~CUIMainCommands();
    CUIMainCommands(const CUIMainCommands&) = delete;
    CUIMainCommands& operator=(const CUIMainCommands&) = delete;

    // The handlers of the command list's window files (MediaCommands.cpp, EditCommands.cpp, ...).
#define VOSTREL_DECLARE_HANDLER(handler, result) HRESULT handler(const wchar_t* name, int kind, SCommandParam* param);
    VOSTREL_WINDOW_HANDLERS(VOSTREL_DECLARE_HANDLER)
#undef VOSTREL_DECLARE_HANDLER

    // True when the storyboard may be replaced or dropped: it has not changed since it was last
    // saved or opened, or the user lets it go, or saves it when asked. False: the user goes back.
    bool MayDiscardStoryboard();
    // The storyboard as it stands counts as saved from now on.
    void NoteStoryboardSaved();
    // Create Video, Delete, Clear and Edit enabled while the storyboard holds anything (its title
    // card alone included), disabled while it is empty.
    void FollowStoryboard();

    // The language menu's items: 0x8500 + LCID, the current one checked.
    void BuildLanguageMenu(HMENU menu);
    // 0 for a command that is no language, 1 otherwise.
    int SelectLanguage(UINT command);
    void ImportFiles(const std::vector<std::wstring>& paths);
    void MergeImportedFiles(IMediaFileList* list);

    INavigationCtrl* Navigation() const
    {
        return m_navigation;
    }
    // Whether imported or added files are still being judged (their verdicts come by themselves).
    bool IsJudging() const
    {
        return m_importJudge.IsBusy() || m_storyboardJudge.IsBusy();
    }
    const std::wstring& ProjectFile() const
    {
        return m_projectFile;
    }
    IMediaFileList* ImportedFiles() const;
    const RECT& NormalRect() const
    {
        return m_normalRect;
    }

private:
    HRESULT FilterButton(const wchar_t* row, int kindFilter, bool withFolder);
    void ShowImported();
    // Into the media pane: listed at once, judged beside the window, the refused ones named.
    void ImportIntoPane(const std::vector<std::wstring>& paths);
    // True when any of them was among the imported files (and is no more).
    bool RemoveImported(const std::vector<nsStoryboard::SRefusedFile>& refused);
    void ShowImportChecking();
    // Judged beside the window, then pictures and videos to the slides (unless the target is
    // music), music to its strip; what cannot be used is named in one message.
    void JudgeForStoryboard(std::vector<std::wstring> paths, nsStoryboard::EImportTarget target);
    // The file dialog started in the remembered or the user's folder of that kind; the folder
    // of the choice is remembered.
    std::vector<std::wstring> ChooseMediaFiles(SFileChoice& choice, nsMedia::EMediaFolder kind);
    void ReportRefused(const std::vector<nsStoryboard::SRefusedFile>& refused);
    std::wstring TranslateIn(const wchar_t* text, const wchar_t* section, int capacity);
    std::wstring StringSetting(const wchar_t* name);
    // The save dialog and the save; true when the project was written.
    bool SaveProjectAs();
    // The project file the storyboard was last opened from or saved to (empty for a new one).
    void NoteProjectFile(const std::wstring& path)
    {
        m_projectFile = path;
    }

    SCommandContext m_context;
    INavigationCtrl* m_navigation = nullptr;
    std::unique_ptr<CMediaFileList> m_imported;
    RECT m_normalRect{};
    // The storyboard as last saved or opened (empty: an empty storyboard).
    std::wstring m_savedStoryboard;
    std::wstring m_projectFile;
    std::optional<std::wstring> m_captionBeforeChecking;
    // Last: they end (and their verdicts with them) before what the verdicts would change.
    nsStoryboard::CMediaJudge m_importJudge;
    nsStoryboard::CMediaJudge m_storyboardJudge;
};

// "Supported Files" and one entry per format, as the open dialogs show them.
const std::wstring& ImportFilterText();
