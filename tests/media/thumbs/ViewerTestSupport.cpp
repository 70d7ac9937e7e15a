/*
 * Builds what the thumbnail viewer's tests stand on: media files that log each decode, pictures on
 * disk, a host window, and measures of visible entries, threads and rectangle questions. Clones of
 * a counted file share one SDecodeLog, so a test holding that log sees the decodes of every copy.
 * VisibleRange and WaitUntilVisibleMade ask the viewer's window, so the viewer has to be created
 * first, as CViewerHost does. The host keeps only a reference, so the viewer must outlive it.
 */
#include "tests/media/thumbs/ViewerTestSupport.h"

#include "tests/classlib/WindowTestSupport.h"
#include "tests/media/PictureFiles.h"
#include "tests/support/ScreenShots.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstring>
#include <cwchar>

namespace thumbtest {

CCountedFile::CCountedFile(std::wstring path, std::shared_ptr<SDecodeLog> log, bool synthetic)
    : m_log(std::move(log)), m_synthetic(synthetic)
{
    // While the constructor runs, the virtual call resolves to this class's own SetFileName, so
    // MatchName is called here too.
    SetFileName(path.c_str());
}

// The type manager types a file by its name; these files are made without it.
BOOL CCountedFile::SetFileName(const wchar_t* path)
{
    return m_real.SetFileName(path) && m_real.MatchName(path);
}

nsDIBFilter::CDIB* CCountedFile::LoadThumbnailDIB(SIZE* box, SIZE* storedSize)
{
    ++m_log->decodes;
    ++m_log->running;
    {
        // The lock covers only the append to the order; the delay and the decode run outside it,
        // so decodes on several threads can overlap and show in the running count.
        std::lock_guard<std::mutex> hold(m_log->lock);
        m_log->order.emplace_back(GetFileName());
    }
    if (const int delay = m_log->delayMs)
        Sleep(static_cast<DWORD>(delay));
    nsDIBFilter::CDIB* result = nullptr;
    if (!m_synthetic) {
        result = m_real.LoadThumbnailDIB(box, storedSize);
    } else if (!wcsstr(GetFileName(), L"broken")) {
        auto dib = std::make_unique<nsDIBFilter::CDIB>();
        // The picture never exceeds the box: a box of 136 x 91 gives 121 x 91, one of 100 x 50
        // gives 100 x 50.
        const int width = std::min<LONG>(box->cx, 121);
        const int height = std::min<LONG>(box->cy, 91);
        if (dib->Create(width, height)) {
            // Four bytes a pixel, so 121 x 91 fills 44044 bytes. The box comes in as the limit and
            // goes out as the size made.
            std::memset(dib->Pixels(), 0x60, static_cast<size_t>(width) * height * 4);
            *box = SIZE{width, height};
            if (storedSize)
                *storedSize = SIZE{1200, 900};
            result = dib.release();
        }
    }
    --m_log->running;
    return result;
}

CMediaFileList* MakeList(const std::vector<std::wstring>& paths, const std::shared_ptr<SDecodeLog>& log, bool synthetic)
{
    auto* list = new CMediaFileList;
    for (const auto& path : paths)
        list->Insert(new CCountedFile(path, log, synthetic), -1);
    return list;
}

std::vector<std::wstring> PicturePaths(const std::wstring& folder, int count, bool write, const wchar_t* extension)
{
    std::vector<std::wstring> paths;
    std::wstring first;
    for (int i = 0; i < count; ++i) {
        wchar_t name[64];
        // Entry 7 with ".png" becomes "pic0007.png". The folder is put in front as it stands, so
        // it must end with a backslash.
        swprintf(name, 64, L"pic%04d%ls", i, extension);
        paths.push_back(folder + name);
        if (!write)
            continue;
        // Only the first picture is encoded; the others are file copies of it, which replace any
        // file already there.
        if (i == 0) {
            mediatest::WritePicture(paths.back(), L"image/png", 64, 48);
            first = paths.back();
        } else {
            CopyFileW(first.c_str(), paths.back().c_str(), FALSE);
        }
    }
    return paths;
}

HRESULT CCountingListener::GrabFrame(const wchar_t* source, const wchar_t* target, float, SThumbnailInfo* info)
{
    ++grabs;
    ++grabsRunning;
    // A grab function that blocks keeps grabsRunning raised, so a test can look at the listener in
    // the middle of a grab.
    const HRESULT result = grab ? grab(source, target) : E_FAIL;
    if (SUCCEEDED(result) && info) {
        info->words[0] = 640;
        info->words[1] = 480;
    }
    --grabsRunning;
    return result;
}

CViewerHost::CViewerHost(CMediaFileThumbnailViewer& viewer, int width, int height, int x, int y) : m_viewer(viewer)
{
    RECT frame{0, 0, width, height};
    // Grows the frame around the wanted client area. Its left and top go negative, so the window's
    // size is taken as right minus left and bottom minus top.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
    m_window.CreateEx(0, nullptr, L"viewer host", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_CLIPCHILDREN,
                      RECT{x, y, x + frame.right - frame.left, y + frame.bottom - frame.top}, nullptr, 0);
    viewer.CreateViewer(RECT{0, 0, width, height}, &m_window);
    viewer.SetBackgroundColor(RGB(255, 255, 255));
    const int size[3] = {136, 91, 3};
    viewer.SetThumbSize(size);
    viewer.StartTimer();
    testwin::PumpPending();
}

CViewerHost::~CViewerHost()
{
    // The viewer goes before the window that holds it.
    DestroyViewer();
    m_window.DestroyWindow();
}

void CViewerHost::DestroyViewer()
{
    if (m_viewer.m_hWnd)
        m_viewer.DestroyWindow();
}

std::pair<int, int> VisibleRange(CMediaFileThumbnailViewer& viewer)
{
    const RECT client = viewer.GetClientRect();
    int first = -1;
    int last = -1;
    const int count = viewer.GetEntryCount();
    for (int i = 0; i < count; ++i) {
        RECT item{};
        // An entry without a rectangle is skipped. When no entry meets the client area, both ends
        // stay -1.
        if (!viewer.GetItemRect(i, &item, LVIR_BOUNDS))
            continue;
        RECT overlap{};
        if (IntersectRect(&overlap, &item, &client)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

bool WaitUntilVisibleMade(CMediaFileThumbnailViewer& viewer, int timeoutMs)
{
    return testwin::PumpUntil(
        [&] {
            const auto [first, last] = VisibleRange(viewer);
            // A view that shows nothing yet has first at -1 and counts as not made, so the wait
            // goes on.
            return first >= 0 && viewer.AreItemsMade(first, last);
        },
        timeoutMs / 10);
}

int CountThreads()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set. The snapshot holds the threads of the whole
    // system, hence the comparison of the owner below.
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++count;
    CloseHandle(snapshot);
    return count;
}

void SaveShot(HWND window, const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VOSTREL_SHOTS", folder, MAX_PATH))
        return;
    RECT rect{};
    GetWindowRect(window, &rect);
    testsupport::SaveScreenPng(rect, std::wstring(folder) + L"\\" + name);
}

CItemRectCounter::CItemRectCounter(HWND viewer) : m_viewer(viewer)
{
    // The function and the id 1 together name this subclass, so the removal must pass the same
    // two. If the call fails, IsCounting tells a test that a count of 0 means nothing.
    m_counting = SetWindowSubclass(viewer, &CItemRectCounter::Count, 1, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
}

CItemRectCounter::~CItemRectCounter()
{
    // The window holds a raw pointer to this object, so the subclass has to go before the object
    // does.
    if (m_counting)
        RemoveWindowSubclass(m_viewer, &CItemRectCounter::Count, 1);
}

LRESULT CALLBACK CItemRectCounter::Count(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data)
{
    if (message == LVM_GETITEMRECT)
        ++reinterpret_cast<CItemRectCounter*>(data)->m_count;
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace thumbtest
