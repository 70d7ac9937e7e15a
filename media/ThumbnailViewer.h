// The media browser's grid of thumbnails: an owner-data icon-view list of the files of one media
// file list. Pictures are made off the user-interface thread: a 50 ms timer asks the worker thread
// for the range around the visible entries; the worker takes records from the thumbnail cache,
// decodes the rest on a few decode lanes, hands videos to the snapshot queue, frees pictures far
// from view, and posts a redraw for each entry it made. Selection, activation and dropped files
// are reported to the listener.
#pragma once

#include "media/MediaFileList.h"
#include "media/MessageThread.h"
#include "media/OleDragListCtrl.h"
#include "media/ThumbItem.h"
#include "media/ThumbPathIndex.h"
#include "media/ThumbSnapshotQueue.h"

#include "interfaces/MediaVault.h"
#include "interfaces/NavigationCtrl.h"

#include "common/Gdi.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CUITaskQueue;

class CMediaFileThumbnailViewer : public COleDragListCtrl {
public:
    // Worker messages.
    static constexpr UINT kResetMessage = WM_USER + 204;
    static constexpr UINT kMakeOneMessage = WM_USER + 206;
    static constexpr UINT kMakeRangeMessage = WM_USER + 207;
    static constexpr UINT kRelayoutMessage = WM_USER + 209;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr int kThumbWidth = 136;
    static constexpr int kThumbHeight = 91;
    static constexpr int kLargeBox = 960;
    static constexpr int kDecodeBufferSize = 136 * 91 * 5;

    CMediaFileThumbnailViewer();
    ~CMediaFileThumbnailViewer() override;

    // The pane's set-up: the child window (owner data, icon view), double buffering.
    BOOL CreateViewer(const RECT& rect, CWnd* parent, UINT id = 50002);
    // The 50 ms timer that keeps the visible entries made.
    void StartTimer();

    virtual void SetList(IMediaFileList* list);
    virtual void WaitForWorker();
    virtual int DeleteSelected();
    virtual BOOL SetListener(INavigationCtrl* listener);
    virtual void OnRightClickItem(int) {}
    virtual void OnPaneHook1() {}
    virtual void OnPaneHook2() {}
    virtual int SetThumbSize(const int* size);
    virtual int HandleWorkerMessage(MSG* msg);
    virtual HBITMAP CreateSpacingBitmap(const SIZE* size);
    virtual LRESULT OnCustomDraw(NMCUSTOMDRAW* draw);
    virtual BOOL DrawItem(NMCUSTOMDRAW* draw);
    virtual void DrawHook1() {}
    virtual void DrawHook2() {}
    virtual void SetItem(int index, IMediaFile* file);

    std::wstring GetItemPath(int index) override;
    void OnFilesDropped(const std::vector<std::wstring>& names) override;
    HIMAGELIST CreateDragImage(POINT* hotSpot) override;
    HBITMAP GetItemBitmap(int index) override;
    BOOL OnDragTick() override;
    BOOL OnDragFinished() override;

    void SelectAll();
    void SelectNone();
    BOOL GetSelectedFiles(IMediaFileList* out);
    void ChangeFolder(const wchar_t* folder);
    void ResetScroll();
    void AddPaths(const std::vector<std::wstring>& paths, BOOL precache);
    void RemovePaths(const std::vector<std::wstring>& paths);
    void SyncPaths(const std::vector<std::wstring>& paths);
    void RefreshPaths(const std::vector<std::wstring>& paths);
    void DeleteItems(std::vector<int> indexes);
    void DeleteAllItems();
    BOOL LoadDefaultPictures(const wchar_t* skinFolder);

    bool GetImagePictureRect(int index, RECT* rect) const;
    bool GetMediaPictureRect(int index, RECT* rect) const;
    BOOL HitTestPicture(int index, POINT point) const;

    void SetThumbnailCache(IThumbnailCache* cache) { m_cache = cache; }
    // Where work that may wait for a later message goes (the preview after Ctrl+A); without one
    // it is done at once.
    void SetTaskQueue(CUITaskQueue* tasks) { m_tasks = tasks; }
    void SetSelectionColor(COLORREF color) { m_selectionColor = color; }
    void SetBackgroundColor(COLORREF color);
    void SetDataFolder(const wchar_t* folder) { m_dataFolder = folder ? folder : L""; }
    void SetKindFilter(int kind) { m_kindFilter = kind; }
    // Decodes running at once in a pass (at least 1).
    void SetDecodeLanes(int lanes) { m_decodeLanes = lanes < 1 ? 1 : lanes; }
    int GetDecodeLanes() const { return m_decodeLanes; }

    // What the worker has made, for the pane and for tests.
    int GetEntryCount();
    bool IsEntryMade(int index);
    bool EntryHasBitmap(int index);
    SIZE GetEntryPictureSize(int index);
    int GetLoadedCount() const { return m_loaded; }
    int CountLiveBitmaps();
    int GetMode() const { return m_mode; }
    IMediaFileList* GetList() const { return m_list.get(); }
    CThumbSnapshotQueue& GetSnapshotQueue() { return m_snapshots; }
    bool AreItemsMade(int first, int last);
    int EstimateFirstVisible();
    int LastVisibleFrom(int first);
    // The entries the timer wants made: the first shown and the last of its request. Found again
    // only when the view changed (scroll position, size, entry count, mode, thumbnail size, or the
    // place of the range's first entry).
    std::pair<int, int> RangeToMake();
    bool IsEntryVisible(int index) const;
    // Path comparisons made to find entries by path, for the cost checks of the tests.
    long long GetPathComparisons() const { return m_pathComparisons; }

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;

private:
    struct SDecodeJob;
    static void CALLBACK ThumbnailTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    void OnTimerTick();
    bool OnShiftPress(WPARAM keys, POINT point);
    void WorkerLoop();
    void StopWorker();
    void PostReset();
    void NoteFirstScreen();
    void RunRangePass(const MSG& msg);
    void RunPass(int first, int last);
    bool PrepareEntry(int index, std::vector<SDecodeJob>& jobs);
    void DecodeJobs(std::vector<SDecodeJob>& jobs);
    void FinishJob(SDecodeJob& job);
    bool MakeThumbnailNow(int index);
    void InstallPicture(CThumbItem& entry, HBITMAP bitmap, SIZE size, SIZE stored, bool large);
    void InstallPlaceholder(CThumbItem& entry);
    void EvictFarBitmaps(int index);
    void Relayout();
    bool ReadFileInfo(CThumbItem& entry);
    bool LookupCache(CThumbItem& entry);
    HBITMAP ReadCacheRecord(const std::wstring& path, std::vector<BYTE>& buffer, SIZE& size, SIZE& stored);

    void SetItemCountQuietly(int count);
    void DeleteEntriesLocked();
    CThumbPathIndex IndexEntries() const;
    void RemoveListedFiles(const std::vector<char>& gone);
    void PrecacheFile(IMediaFile* file);
    void DrawImageItem(HDC dc, int index, const RECT& itemRect);
    void DrawMediaItem(HDC dc, int index, const RECT& itemRect);
    void FramePicture(HDC dc, RECT rect);
    void OnSelectionChanged();
    void ReportPreview(const CThumbItem& entry);
    LRESULT OnActivate(const NMITEMACTIVATE* notice);
    void AdjustPressPoint(LPARAM& lParam);
    bool ItemRect(int index, RECT* rect) const;
    // The picture rectangle of an entry whose item rectangle is known.
    bool ImagePictureRectIn(int index, const RECT& item, RECT* rect) const;
    HBITMAP DefaultFor(int kind) const;

    std::unique_ptr<IMediaFileList> m_list;
    int m_boxWidth = 0;
    int m_boxHeight = 0;
    INavigationCtrl* m_listener = nullptr;
    IThumbnailCache* m_cache = nullptr;
    std::vector<std::unique_ptr<CThumbItem>> m_entries;
    mutable std::recursive_mutex m_itemLock;
    CMessageThread m_worker;
    // The one pending range request (first, last); first < 0 when none.
    int m_pendingFirst = -1;
    int m_pendingLast = -1;
    HIMAGELIST m_spacingImages = nullptr;
    std::vector<BYTE> m_decodeBuffer;
    nsWin::CFontHandle m_font;
    int m_spacingX = 12;
    int m_spacingY = 26;
    std::atomic<int> m_mode{3};
    int m_previousMode = -1;
    bool m_bulkSelection = false;
    // Counts the selection's changes: a preview queued for one is dropped once another came.
    unsigned m_selectionTurn = 0;
    CUITaskQueue* m_tasks = nullptr;
    // Tells a queued task whether the viewer still lives.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    mutable long long m_pathComparisons = 0;
    COLORREF m_selectionColor = RGB(0, 158, 255);
    std::atomic<int> m_loaded{0};
    std::atomic<LONG> m_continue{1};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_passRunning{false};
    int m_lastRequestedFirst = -1;
    // The view the last range was found for, and that range.
    struct SViewKey {
        int scroll = -1, width = -1, height = -1, count = -1, mode = -1, boxWidth = -1, boxHeight = -1;
        RECT first{}; // where the range's first entry lies: the list lays its entries out later
        bool operator==(const SViewKey& other) const
        {
            return scroll == other.scroll && width == other.width && height == other.height && count == other.count &&
                   mode == other.mode && boxWidth == other.boxWidth && boxHeight == other.boxHeight &&
                   EqualRect(&first, &other.first);
        }
    };
    SViewKey m_rangeView;
    std::pair<int, int> m_range{0, 0};
    // The last entry of the reset's first request: the first screen, when it holds more than 21.
    std::atomic<int> m_resetLast{20};
    int m_kindFilter = 3;
    nsWin::CBitmapHandle m_leftStrip;
    nsWin::CBitmapHandle m_rightStrip;
    int m_stripWidth = 0;
    int m_stripHeight = 0;
    std::wstring m_dataFolder = L"C:";
    std::wstring m_musicPicturePath;
    nsWin::CBitmapHandle m_defaultVideo;
    nsWin::CBitmapHandle m_defaultImage;
    nsWin::CBitmapHandle m_defaultMusic;
    int m_decodeLanes = 1;
    HWND m_listWindow = nullptr; // read by the worker for its redraw posts
    CThumbSnapshotQueue m_snapshots;
};
