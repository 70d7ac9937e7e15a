// The media-browser pane: the thumbnail viewer of the imported media inside a skinned page, and
// the navigation interface the user-interface module and the viewer call. A folder watcher can
// follow the folder shown; its batches arrive as WM_USER+104.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interfaces/MediaVault.h"
#include "interfaces/NavigationCtrl.h"
#include "media/MediaFileList.h"
#include "media/ThumbnailViewer.h"
#include "shell/dialogs/SkinDialogInfo.h"
#include "shell/views/WndMoveType.h"
#include "shell/views/browse/NotifyDirCheck.h"

// wParam = the batch action, lParam = a std::vector<std::wstring>* the receiver frees.
inline constexpr UINT WM_FOLDER_CHANGE_BATCH = WM_USER + 104;

class CWorkDialog : public CSkinDialogInfoEx, public INavigationCtrl {
public:
    static constexpr UINT kViewerId = 50002;
    // The viewer's spacing additions to a thumbnail's box.
    static constexpr int kSpacingX = 12;
    static constexpr int kSpacingY = 26;

    CWorkDialog();
    ~CWorkDialog() override;

    void SetThumbnailCache(IThumbnailCache* cache) { m_cache = cache; }
    BOOL CreateChild(const RECT* rect, CWnd* parent, const wchar_t* params, UINT templateId) override;

    CMediaFileThumbnailViewer* GetViewer() const { return m_viewer.get(); }
    CNotifyDirCheck& GetWatcher() { return m_watcher; }
    int GetThumbnailsPerRow() const { return m_perRow; }
    const CWndMoveType& GetLayoutRecord(int index) const { return m_layout[index]; }
    SIZE GetMaxTrackSize() const { return m_maxTrack; }
    // The one pane of the process; null when there is none.
    static CWorkDialog* GetCurrentPane();

    void FitThumbnails(int perRow);
    void EnableToolbarGroups(int kindSummary);
    // The names of the four command groups that follow the selection's kinds.
    static const std::vector<std::vector<const wchar_t*>>& ToolbarGroups();

    // The watcher's callback (watcher thread): posts the batch to the current pane.
    static void OnFolderChanged(int action, const std::vector<std::wstring>& paths);
    // 2 for an empty batch, 1 for one of another folder than "LastFolder", 0 when applied.
    LRESULT OnFolderChangeBatch(int action, std::vector<std::wstring>* paths);

    // INavigationCtrl
    void WaitForViewer() override;
    int SetThumbnailsPerRow(int* count) override;
    IMediaFileList* GetSelection() override;
    BOOL ShowFiles(IMediaFileList* list, int kind, const wchar_t* folder) override;
    int GetItemCount() override;
    IMediaFileList* CreateListFromPaths(const std::vector<std::wstring>& paths) override;
    IMediaFileList* CreateListFromFolder(const wchar_t* folder, int kind) override;
    void AddFiles(const std::vector<std::wstring>& paths) override;
    HRESULT GrabFrame(const wchar_t* source, const wchar_t* target, float timeMs, SThumbnailInfo* info) override;
    int SelectAll() override;
    int SelectNone() override;
    int OnSelectionChanged(int selectedCount) override;
    int PreviewFile(const wchar_t* path, const FILETIME* created, int width, int height, DWORD sizeLow,
                    DWORD sizeHigh) override;
    void OnItemActivated() override {}
    void Clear() override;
    void OnFolderRenamed(const wchar_t* folder) override;
    IMediaFileList* GetViewerList() override;
    void UpdateCaption(const wchar_t* folder, int count) override;
    // A language switch re-skins the pane: the caption is said again in the new words.
    void ReloadSkin(const std::wstring& section) override;
    void OnFilesDropped(const std::vector<std::wstring>& names) override;
    void OnDragMove(int code) override;
    void ShowSaveToComputer(int showCommand) override;
    void OnPathRemoved(const wchar_t* path) override;
    int GetKindFilter() override;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    LRESULT OnNcHitTest(POINT) override { return HTNOWHERE; }
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

private:
    bool CreateViewer(const RECT& rect, int moveType, COLORREF background, COLORREF selection);
    void InitLayout();
    void RegisterNavigation();
    void FollowFolder(const wchar_t* folder);
    HRESULT Execute(const wchar_t* name, const SCommandParam& param);
    std::wstring ReadSetting(const wchar_t* name) const;
    std::wstring TranslateWord(const wchar_t* word);
    void DropPendingBatches();

    std::unique_ptr<CMediaFileThumbnailViewer> m_viewer;
    CMediaFileList m_selection;
    int m_perRow = 3;
    int m_kindFilter = 3; // as the viewer was told
    SIZE m_lastSize{};
    CWndMoveType m_layout[2];
    RECT m_reference{}; // the pane's size the layout records were taken at
    CNotifyDirCheck m_watcher;
    IThumbnailCache* m_cache = nullptr;
    SIZE m_maxTrack{};
    // The folder the caption named (none: the last folder's setting), to say it again.
    std::wstring m_captionFolder;
    bool m_captionHasFolder = false;
    bool m_captionSaid = false; // until then the label shows the skin's own text
};

// Frees a batch of WM_FOLDER_CHANGE_BATCH.
void FreePathVector(std::vector<std::wstring>* paths);
