// The media-browser pane as the user-interface module and the thumbnail viewer see it. The pane
// registers it with the module through the command "RegitryInterface"; the viewer calls it as its
// listener, and the viewer's snapshot thread calls GrabFrame.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "interfaces/FrameCapture.h"

class IMediaFileList;

struct INavigationCtrl {
    // Waits until the viewer's worker has left the entries.
    virtual void WaitForViewer() = 0;
    virtual int SetThumbnailsPerRow(int* count) = 0;
    // The selected files, in a list the pane owns; null without a viewer.
    virtual IMediaFileList* GetSelection() = 0;
    // Shows the files of `list` with a kind filter (3 = all); `folder` may be null. True when a
    // non-empty list is shown.
    virtual BOOL ShowFiles(IMediaFileList* list, int kind, const wchar_t* folder) = 0;
    virtual int GetItemCount() = 0;
    // New lists the caller owns; null when nothing could be listed.
    virtual IMediaFileList* CreateListFromPaths(const std::vector<std::wstring>& paths) = 0;
    virtual IMediaFileList* CreateListFromFolder(const wchar_t* folder, int kind) = 0;
    virtual void AddFiles(const std::vector<std::wstring>& paths) = 0;
    // Writes one frame of `source` as a JPEG file `target`; negative on failure. Any thread.
    virtual HRESULT GrabFrame(const wchar_t* source, const wchar_t* target, float timeMs, SThumbnailInfo* info) = 0;
    virtual int SelectAll() = 0;
    virtual int SelectNone() = 0;
    virtual int OnSelectionChanged(int selectedCount) = 0;
    virtual int PreviewFile(const wchar_t* path, const FILETIME* created, int width, int height, DWORD sizeLow,
                            DWORD sizeHigh) = 0;
    virtual void OnItemActivated() = 0;
    virtual void Clear() = 0;
    virtual void OnFolderRenamed(const wchar_t* folder) = 0;
    virtual IMediaFileList* GetViewerList() = 0;
    virtual void UpdateCaption(const wchar_t* folder, int count) = 0;
    virtual void OnFilesDropped(const std::vector<std::wstring>& names) = 0;
    // 1 while a drag from the viewer moves, 2 when it ends.
    virtual void OnDragMove(int code) = 0;
    virtual void ShowSaveToComputer(int showCommand) = 0;
    virtual void OnPathRemoved(const wchar_t* path) = 0;
    virtual int GetKindFilter() = 0;

protected:
    ~INavigationCtrl() = default;
};
