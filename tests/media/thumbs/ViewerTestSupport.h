// Doubles for the thumbnail viewer's tests: files whose decodes are counted (real GDI+ decodes
// or made-up pictures), a cache that counts what passes through it, a listener that counts its
// calls and grabs frames as told, and a viewer that counts its worker's messages.
#pragma once

#include "media/DIB.h"
#include "media/GdiPlusFile.h"
#include "media/MediaFileList.h"
#include "media/ThumbnailViewer.h"

#include "classlib/Wnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "interfaces/MediaVault.h"
#include "interfaces/NavigationCtrl.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace thumbtest {

// What every copy of a counted file reports into.
struct SDecodeLog {
    std::atomic<int> decodes{0};
    std::mutex lock;
    std::vector<std::wstring> order; // paths in the order their decodes began
    std::atomic<int> delayMs{0};     // each decode takes at least this long
    std::atomic<int> running{0};

    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        order.clear();
        decodes = 0;
    }
    std::vector<std::wstring> Order()
    {
        std::lock_guard<std::mutex> hold(lock);
        return order;
    }
};

// A media file whose thumbnail decodes are logged. With `synthetic` it makes a 121 x 91 picture
// without reading the disk (unless its name contains "broken", which fails); otherwise GDI+ decodes.
class CCountedFile : public IMediaFile {
public:
    CCountedFile(std::wstring path, std::shared_ptr<SDecodeLog> log, bool synthetic);
    int GetProperties(IMediaPropertyList*) override { return 0; }
    BOOL SetFileName(const wchar_t* path) override;
    const wchar_t* GetFileName() override { return m_real.GetFileName(); }
    BOOL SaveDIB(nsDIBFilter::CDIB*, IMediaPropertyList*) override { return FALSE; }
    nsDIBFilter::CDIB* LoadDIB(SIZE*) override { return nullptr; }
    nsDIBFilter::CDIB* LoadThumbnailDIB(SIZE* box, SIZE* storedSize) override;
    IMediaFile* Clone() override { return new CCountedFile(GetFileName(), m_log, m_synthetic); }
    int GetKind() override { return m_real.GetKind(); }
    void ChangeFolder(const wchar_t* folder) override { m_real.ChangeFolder(folder); }

private:
    CGdiPlusFile m_real;
    std::shared_ptr<SDecodeLog> m_log;
    bool m_synthetic;
};

// A list of counted files for the paths.
CMediaFileList* MakeList(const std::vector<std::wstring>& paths, const std::shared_ptr<SDecodeLog>& log,
                         bool synthetic);
// "<folder>pic0000.png" ... ; with `write`, one small picture copied to every name.
std::vector<std::wstring> PicturePaths(const std::wstring& folder, int count, bool write,
                                       const wchar_t* extension = L".png");

class CCountingCache : public IThumbnailCache {
public:
    explicit CCountingCache(IThumbnailCache* inner) : m_inner(inner) {}
    int STDMETHODCALLTYPE Lookup(const wchar_t* path, BYTE* buffer, int* size, int info[2]) override
    {
        ++lookups;
        return m_inner ? m_inner->Lookup(path, buffer, size, info) : 0;
    }
    int STDMETHODCALLTYPE Store(const wchar_t* path, const BYTE* bitmap, int length, const int info[2]) override
    {
        ++stores;
        return m_inner ? m_inner->Store(path, bitmap, length, info) : 0;
    }
    std::atomic<int> lookups{0};
    std::atomic<int> stores{0};

private:
    IThumbnailCache* m_inner;
};

class CCountingListener : public INavigationCtrl {
public:
    // What a grab does: by default it fails.
    std::function<HRESULT(const wchar_t* source, const wchar_t* target)> grab;
    std::atomic<int> grabs{0};
    std::atomic<int> grabsRunning{0};
    std::atomic<int> dragMoves{0};
    std::atomic<int> dragEnds{0};
    std::mutex lock;
    std::vector<std::vector<std::wstring>> drops;
    std::vector<std::wstring> previews;
    std::vector<int> selectionCounts;
    int activations = 0;

    void WaitForViewer() override {}
    int SetThumbnailsPerRow(int*) override { return 0; }
    IMediaFileList* GetSelection() override { return nullptr; }
    BOOL ShowFiles(IMediaFileList*, int, const wchar_t*) override { return FALSE; }
    int GetItemCount() override { return 0; }
    IMediaFileList* CreateListFromPaths(const std::vector<std::wstring>&) override { return nullptr; }
    IMediaFileList* CreateListFromFolder(const wchar_t*, int) override { return nullptr; }
    void AddFiles(const std::vector<std::wstring>&) override {}
    HRESULT GrabFrame(const wchar_t* source, const wchar_t* target, float, SThumbnailInfo* info) override;
    int SelectAll() override { return 0; }
    int SelectNone() override { return 0; }
    int OnSelectionChanged(int count) override
    {
        std::lock_guard<std::mutex> hold(lock);
        selectionCounts.push_back(count);
        return 0;
    }
    int PreviewFile(const wchar_t* path, const FILETIME*, int, int, DWORD, DWORD) override
    {
        std::lock_guard<std::mutex> hold(lock);
        previews.emplace_back(path ? path : L"");
        return 0;
    }
    void OnItemActivated() override { ++activations; }
    void Clear() override {}
    void OnFolderRenamed(const wchar_t*) override {}
    IMediaFileList* GetViewerList() override { return nullptr; }
    void UpdateCaption(const wchar_t*, int) override {}
    void OnFilesDropped(const std::vector<std::wstring>& names) override
    {
        std::lock_guard<std::mutex> hold(lock);
        drops.push_back(names);
    }
    // Called on the viewer's thread when its drag has ended.
    std::function<void()> onDragEnd;
    void OnDragMove(int code) override
    {
        ++(code == 1 ? dragMoves : dragEnds);
        if (code == 2 && onDragEnd)
            onDragEnd();
    }
    void ShowSaveToComputer(int) override {}
    void OnPathRemoved(const wchar_t*) override {}
    int GetKindFilter() override { return 3; }
};

// Counts the worker's messages by kind.
class CCountingViewer : public CMediaFileThumbnailViewer {
public:
    std::atomic<int> rangeRequests{0};
    std::atomic<int> messages{0};
    int HandleWorkerMessage(MSG* msg) override
    {
        ++messages;
        if (msg->message == kMakeRangeMessage)
            ++rangeRequests;
        return CMediaFileThumbnailViewer::HandleWorkerMessage(msg);
    }
};

// A top-level window holding a viewer of the given client size; the viewer is set up as the pane
// does it (thumbnail box 136 x 91, three a row, timer running).
class CViewerHost {
public:
    CViewerHost(CMediaFileThumbnailViewer& viewer, int width = 700, int height = 520, int x = 40, int y = 40);
    ~CViewerHost();
    CViewerHost(const CViewerHost&) = delete;
    CViewerHost& operator=(const CViewerHost&) = delete;
    CWnd& Window() { return m_window; }
    void DestroyViewer();

private:
    CWnd m_window;
    CMediaFileThumbnailViewer& m_viewer;
};

// Pumps messages until every entry the viewer shows is made (or the time runs out).
bool WaitUntilVisibleMade(CMediaFileThumbnailViewer& viewer, int timeoutMs = 20000);
// The entries whose item rectangle meets the client area.
std::pair<int, int> VisibleRange(CMediaFileThumbnailViewer& viewer);

// Counts the questions for an entry's rectangle (LVM_GETITEMRECT) that reach the viewer's window
// while it lives.
class CItemRectCounter {
public:
    explicit CItemRectCounter(HWND viewer);
    ~CItemRectCounter();
    CItemRectCounter(const CItemRectCounter&) = delete;
    CItemRectCounter& operator=(const CItemRectCounter&) = delete;
    bool IsCounting() const { return m_counting; }
    int Count() const { return m_count; }

private:
    static LRESULT CALLBACK Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);
    HWND m_viewer;
    bool m_counting = false;
    int m_count = 0;
};
// Pumps for a while.
using testwin::PumpFor;
// Threads of this process.
int CountThreads();
// Saves the window's pixels as PNG when VOSTREL_SHOTS names a folder (for looking at them).
void SaveShot(HWND window, const wchar_t* name);

} // namespace thumbtest
