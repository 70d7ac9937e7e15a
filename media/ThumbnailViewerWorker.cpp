// The viewer's worker: range requests from the timer, the pass over a range (cache records first,
// then decodes spread over a few lanes, videos handed to the snapshot queue), the eviction of
// pictures far from view, and the relayout after a size change.
#include "media/ThumbnailViewer.h"

#include "media/DIB.h"
#include "media/DebugTrace.h"
#include "media/DibLibrary.h"
#include "media/GdiPlusFile.h"
#include "media/PathParts.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <thread>

struct CMediaFileThumbnailViewer::SDecodeJob {
    int index = -1;
    unsigned serial = 0;
    std::unique_ptr<IMediaFile> file; // a copy: the shown list may drop its file meanwhile
    std::wstring path;                // the entry's path (the cache key)
    bool large = false;
    bool store = false;
    bool lookup = false; // a cache record is tried first, off the item lock
    bool readInfo = false;
    FILETIME created{};
    ULONGLONG fileSize = 0;
    std::wstring name;
    bool infoRead = false;
    nsWin::CBitmapHandle bitmap;
    SIZE size{};
    SIZE stored{};
};

namespace {

struct SModeLimits {
    int evictAt;
    int keep;
};

SModeLimits LimitsFor(int mode)
{
    return mode <= 2 ? SModeLimits{56, 37} : SModeLimits{270, 180};
}

bool IsLargeMode(int mode)
{
    return mode == 1 || mode == 2;
}

// A cache record is used only when its header matches its length.
bool IsUsableRecord(const BYTE* buffer, int length)
{
    if (length <= 40)
        return false;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(buffer);
    if (header->biSize != 40 || header->biWidth <= 0 || header->biHeight == 0 || header->biBitCount != 32)
        return false;
    const long long pixels = static_cast<long long>(header->biWidth) * std::llabs(header->biHeight) * 4;
    return pixels + 40 <= length;
}

} // namespace

void CMediaFileThumbnailViewer::WorkerLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        HandleWorkerMessage(&msg);
}

int CMediaFileThumbnailViewer::HandleWorkerMessage(MSG* msg)
{
    if (!msg)
        return 0;
    switch (msg->message) {
    case kResetMessage: {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        m_pendingFirst = m_pendingLast = -1;
        m_continue = 0;
        m_worker.Post(kMakeRangeMessage, 0, std::max(20, m_resetLast.load()));
        return 1;
    }
    case kMakeOneMessage:
        if (MakeThumbnailNow(static_cast<int>(msg->wParam)) && m_listWindow)
            ::PostMessageW(m_listWindow, LVM_REDRAWITEMS, msg->wParam, msg->wParam);
        return 1;
    case kMakeRangeMessage:
        RunRangePass(*msg);
        return 1;
    case kRelayoutMessage:
        Relayout();
        return 1;
    default:
        Sleep(0);
        return 0;
    }
}

void CMediaFileThumbnailViewer::RunRangePass(const MSG& msg)
{
    int first = -1;
    int last = -1;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        auto take = [this](const MSG& request) {
            if (request.lParam != 0) {
                m_pendingFirst = static_cast<int>(request.wParam);
                m_pendingLast = static_cast<int>(request.lParam);
            }
        };
        take(msg);
        // Only the newest request is served: a fast scroll leaves older ones unprocessed.
        MSG newer;
        while (PeekMessageW(&newer, nullptr, kMakeRangeMessage, kMakeRangeMessage, PM_REMOVE))
            take(newer);
        m_continue = 1;
        if (m_pendingFirst < 0 || !m_listWindow || !::IsWindowVisible(m_listWindow))
            return;
        first = m_pendingFirst;
        last = m_pendingLast;
    }
    const bool large = IsLargeMode(m_mode);
    m_passRunning = true;
    RunPass(first - (large ? 4 : 10), last + (large ? 30 : 18));
    m_passRunning = false;
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    m_pendingFirst = m_pendingLast = -1;
}

void CMediaFileThumbnailViewer::RunPass(int start, int end)
{
    std::vector<SDecodeJob> jobs;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        start = std::max(start, 0);
        end = std::min(end, static_cast<int>(m_entries.size()) - 1);
        for (int i = start; i <= end && m_continue == 1 && !m_stopping; ++i)
            if (PrepareEntry(i, jobs) && m_listWindow)
                ::PostMessageW(m_listWindow, LVM_REDRAWITEMS, static_cast<WPARAM>(i), static_cast<LPARAM>(i));
    }
    DecodeJobs(jobs);
}

bool CMediaFileThumbnailViewer::ReadFileInfo(CThumbItem& entry)
{
    FILETIME created{};
    ULONGLONG size = 0;
    std::wstring name;
    if (!QueryFileFindInfo(entry.GetPath(), created, size, name))
        return false;
    entry.created = created;
    entry.sizeLow = static_cast<DWORD>(size);
    entry.sizeHigh = static_cast<DWORD>(size >> 32);
    entry.name = name;
    return true;
}

// A record read into the given buffer and turned into a bitmap; null when there is none or it is
// damaged. Touches no entry, so it runs off the item lock.
HBITMAP CMediaFileThumbnailViewer::ReadCacheRecord(const std::wstring& path, std::vector<BYTE>& buffer, SIZE& size,
                                                   SIZE& stored)
{
    if (!m_cache)
        return nullptr;
    buffer.resize(kDecodeBufferSize);
    int length = kDecodeBufferSize;
    int info[2] = {};
    if (!m_cache->Lookup(path.c_str(), buffer.data(), &length, info) || !IsUsableRecord(buffer.data(), length))
        return nullptr;
    nsDIBFilter::CDIB dib;
    if (!dib.CopyFrom(reinterpret_cast<const BITMAPINFOHEADER*>(buffer.data()), static_cast<SIZE_T>(length)))
        return nullptr;
    HBITMAP bitmap = nsDIBFilter::DIBToBitmapHandle(dib.Header());
    if (!bitmap)
        return nullptr;
    size = SIZE{dib.Width(), dib.Height()};
    stored = SIZE{info[0], info[1]};
    return bitmap;
}

bool CMediaFileThumbnailViewer::LookupCache(CThumbItem& entry)
{
    SIZE size{};
    SIZE stored{};
    HBITMAP bitmap = ReadCacheRecord(entry.GetPath(), m_decodeBuffer, size, stored);
    if (!bitmap)
        return false;
    InstallPicture(entry, bitmap, size, stored, false);
    return true;
}

// Under the item lock. True when the entry became made here (it needs a redraw); a decode it needs
// is added to the jobs instead.
bool CMediaFileThumbnailViewer::PrepareEntry(int index, std::vector<SDecodeJob>& jobs)
{
    CThumbItem* entry = m_entries[static_cast<size_t>(index)].get();
    if (!entry || !entry->file || (entry->made && entry->picture))
        return false;
    const int kind = entry->GetKind();
    const bool large = IsLargeMode(m_mode) && kind == kMediaKindPicture;
    if (entry->picture && entry->picture->large != large) {
        if (entry->FreePicture())
            --m_loaded;
    }
    // A picture kept over a relayout, or a placeholder: both are final until the entry is reset.
    if (entry->picture) {
        entry->made = true;
        return true;
    }
    // Pictures and music read their file facts and their record in the job, off the item lock:
    // drawing must not wait for the disk.
    auto addJob = [&](std::unique_ptr<IMediaFile> file, bool store) {
        SDecodeJob job;
        job.index = index;
        job.serial = entry->serial;
        job.file = std::move(file);
        job.path = entry->GetPath();
        job.large = large;
        job.store = store && m_cache && !large;
        job.lookup = m_cache && !large && !entry->changed; // a changed file's record is old
        job.readInfo = true;
        jobs.push_back(std::move(job));
    };
    if (large) {
        addJob(std::unique_ptr<IMediaFile>(entry->file->Clone()), false);
        return false;
    }
    if (kind == kMediaKindPicture) {
        addJob(std::unique_ptr<IMediaFile>(entry->file->Clone()), true);
        return false;
    }
    ReadFileInfo(*entry);
    if (kind != kMediaKindAudio && LookupCache(*entry))
        return true;
    if (kind == kMediaKindAudio) {
        auto music = std::make_unique<CGdiPlusFile>();
        if (m_musicPicturePath.empty() || !music->SetFileName(m_musicPicturePath.c_str())) {
            if (LookupCache(*entry))
                return true;
            InstallPlaceholder(*entry);
            return true;
        }
        addJob(std::move(music), true);
        return false;
    }
    // A video: its picture comes from a frame grab, through the cache. Without a cache or a
    // listener it never could, so it gets the placeholder instead of being asked for forever.
    const std::wstring path = entry->GetPath();
    if (m_snapshots.IsFailed(path.c_str()) || !m_snapshots.EnsureRunning(m_listener, m_cache)) {
        InstallPlaceholder(*entry);
        return true;
    }
    if (!m_snapshots.IsQueued(path.c_str())) {
        DebugTrace(L" \x52a0\x5230\x622a\x56fe\x5217\x8868\xff1a%ls\n", path.c_str());
        m_snapshots.Enqueue(path.c_str());
    }
    // Skipped for now; the pass goes on with the entries after it.
    return false;
}

void CMediaFileThumbnailViewer::DecodeJobs(std::vector<SDecodeJob>& jobs)
{
    if (jobs.empty())
        return;
    std::atomic<size_t> next{0};
    auto lane = [&] {
        std::vector<BYTE> buffer;
        for (;;) {
            if (m_continue != 1 || m_stopping)
                return;
            const size_t k = next++;
            if (k >= jobs.size())
                return;
            SDecodeJob& job = jobs[k];
            if (job.readInfo)
                job.infoRead = QueryFileFindInfo(job.path, job.created, job.fileSize, job.name);
            if (job.lookup) {
                job.bitmap.Attach(ReadCacheRecord(job.path, buffer, job.size, job.stored));
                if (job.bitmap) {
                    FinishJob(job);
                    continue;
                }
            }
            SIZE box = job.large ? SIZE{kLargeBox, kLargeBox} : SIZE{kThumbWidth, kThumbHeight};
            std::unique_ptr<nsDIBFilter::CDIB> dib(job.file->LoadThumbnailDIB(&box, &job.stored));
            if (dib && dib->IsValid()) {
                if (job.store) {
                    const int info[2] = {job.stored.cx, job.stored.cy};
                    m_cache->Store(job.path.c_str(), reinterpret_cast<const BYTE*>(dib->Header()),
                                   dib->Width() * dib->Height() * 4 + 44, info);
                }
                job.bitmap.Attach(nsDIBFilter::DIBToBitmapHandle(dib->Header()));
                job.size = SIZE{dib->Width(), dib->Height()};
            }
            FinishJob(job);
        }
    };
    const size_t helpers = std::min<size_t>(static_cast<size_t>(m_decodeLanes), jobs.size()) - 1;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(lane);
    lane();
    for (auto& thread : threads)
        thread.join();
    for (auto& job : jobs)
        job.bitmap.Delete(); // decoded for an entry that went meanwhile
}

void CMediaFileThumbnailViewer::FinishJob(SDecodeJob& job)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (job.index >= static_cast<int>(m_entries.size()))
        return;
    CThumbItem* entry = m_entries[static_cast<size_t>(job.index)].get();
    if (!entry || entry->serial != job.serial || (entry->made && entry->picture))
        return;
    if (job.infoRead) {
        entry->created = job.created;
        entry->sizeLow = static_cast<DWORD>(job.fileSize);
        entry->sizeHigh = static_cast<DWORD>(job.fileSize >> 32);
        entry->name = job.name;
    }
    if (job.bitmap)
        InstallPicture(*entry, job.bitmap.Detach(), job.size, job.stored, job.large);
    else
        InstallPlaceholder(*entry);
    entry->changed = false;
    if (m_listWindow)
        ::PostMessageW(m_listWindow, LVM_REDRAWITEMS, static_cast<WPARAM>(job.index), static_cast<LPARAM>(job.index));
}

void CMediaFileThumbnailViewer::InstallPicture(CThumbItem& entry, HBITMAP bitmap, SIZE size, SIZE stored, bool large)
{
    EvictFarBitmaps(entry.index);
    if (entry.FreePicture())
        --m_loaded;
    entry.picture = std::make_unique<SThumbImage>(bitmap, entry.GetPath(), entry.GetKind(), large);
    entry.width = size.cx;
    entry.height = size.cy;
    entry.storedWidth = stored.cx;
    entry.storedHeight = stored.cy;
    entry.made = true;
    entry.counted = true;
    ++m_loaded;
}

void CMediaFileThumbnailViewer::InstallPlaceholder(CThumbItem& entry)
{
    if (entry.FreePicture())
        --m_loaded;
    entry.picture = std::make_unique<SThumbImage>(nullptr, entry.GetPath(), entry.GetKind(), false);
    entry.width = CThumbItem::kPlaceholderWidth;
    entry.height = CThumbItem::kPlaceholderHeight;
    entry.made = true;
}

bool CMediaFileThumbnailViewer::MakeThumbnailNow(int index)
{
    std::vector<SDecodeJob> jobs;
    bool made = false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_entries.size()))
            return false;
        made = PrepareEntry(index, jobs);
    }
    m_continue = 1;
    DecodeJobs(jobs);
    return made;
}

void CMediaFileThumbnailViewer::EvictFarBitmaps(int index)
{
    const int count = static_cast<int>(m_entries.size());
    const SModeLimits limits = LimitsFor(m_mode);
    if (count == 0 || index < 0 || index >= count || m_loaded < limits.evictAt)
        return;
    auto evict = [this](int j) {
        CThumbItem* entry = m_entries[static_cast<size_t>(j)].get();
        // Placeholders cost nothing and would only be tried again.
        if (entry && entry->HasBitmap() && entry->FreePicture())
            --m_loaded;
    };
    for (int j = 0; j < index - limits.keep; ++j)
        evict(j);
    if (m_loaded >= limits.evictAt)
        for (int j = index + limits.keep; j < count; ++j)
            evict(j);
}

void CMediaFileThumbnailViewer::Relayout()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        const bool classChanged = IsLargeMode(m_previousMode) != IsLargeMode(m_mode);
        for (auto& entry : m_entries) {
            if (!entry)
                continue;
            entry->made = false;
            if (classChanged && entry->HasBitmap() && entry->FreePicture())
                --m_loaded;
        }
    }
    m_worker.Post(kResetMessage);
}

// The timer on the user-interface thread: asks for the visible range while any of it is missing.
void CALLBACK CMediaFileThumbnailViewer::ThumbnailTimerProc(HWND window, UINT, UINT_PTR, DWORD)
{
    if (auto* viewer = dynamic_cast<CMediaFileThumbnailViewer*>(CWnd::FromHandlePermanent(window)))
        viewer->OnTimerTick();
}

// Each entry's rectangle is a question to the list, which measures its label: a few dozen of them
// on every tick held the window for up to a tenth of a second, twenty times a second, while
// nothing moved.
std::pair<int, int> CMediaFileThumbnailViewer::RangeToMake()
{
    SCROLLINFO scroll{sizeof(scroll), SIF_POS};
    GetScrollInfo(m_hWnd, SB_VERT, &scroll);
    const RECT client = GetClientRect();
    SViewKey view{scroll.nPos,
                  static_cast<int>(client.right - client.left),
                  static_cast<int>(client.bottom - client.top),
                  GetEntryCount(),
                  m_mode,
                  m_boxWidth,
                  m_boxHeight};
    if (!ItemRect(m_range.first, &view.first))
        view.first = RECT{};
    if (view == m_rangeView)
        return m_range;
    const int first = EstimateFirstVisible();
    // A screen may hold more than the 21 entries the request covers (a wide pane): the request
    // then reaches the last one shown, or the lower rows would never come.
    const int last = std::max(first + 20, LastVisibleFrom(first));
    m_range = {first, last};
    if (!ItemRect(first, &view.first))
        view.first = RECT{};
    m_rangeView = view;
    return m_range;
}

void CMediaFileThumbnailViewer::OnTimerTick()
{
    const auto [first, last] = RangeToMake();
    if (AreItemsMade(first, last))
        return;
    // The pass already serving this range is left to run; a new range abandons it.
    if (first == m_lastRequestedFirst && m_passRunning)
        return;
    if (first != m_lastRequestedFirst)
        m_continue = 0;
    m_lastRequestedFirst = first;
    m_worker.Post(kMakeRangeMessage, static_cast<WPARAM>(first), static_cast<LPARAM>(std::max(first + 6, last - 18)));
}

bool CMediaFileThumbnailViewer::IsEntryVisible(int index) const
{
    RECT item{};
    if (!ItemRect(index, &item))
        return false;
    const RECT client = GetClientRect();
    const POINT topLeft{item.left, item.top};
    const POINT bottomRight{item.right, item.bottom};
    return PtInRect(&client, topLeft) || PtInRect(&client, bottomRight);
}

int CMediaFileThumbnailViewer::LastVisibleFrom(int first)
{
    const int count = GetEntryCount();
    int last = first;
    for (int i = first + 1; i < count && i < first + 400 && IsEntryVisible(i); ++i)
        last = i;
    return last;
}

bool CMediaFileThumbnailViewer::AreItemsMade(int first, int last)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    last = std::min(last, static_cast<int>(m_entries.size()) - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
        const CThumbItem* entry = m_entries[static_cast<size_t>(i)].get();
        // A placeholder is made too: a broken file must not be asked for on every tick.
        if (!entry || !entry->picture || !entry->made)
            return false;
    }
    return true;
}

int CMediaFileThumbnailViewer::EstimateFirstVisible()
{
    SCROLLINFO scroll{sizeof(scroll), SIF_POS | SIF_RANGE};
    GetScrollInfo(m_hWnd, SB_VERT, &scroll);
    const RECT client = GetClientRect();
    const int limit = scroll.nMax;
    if (limit == 0 || limit <= client.bottom - client.top)
        return 0;
    const int count = GetEntryCount();
    int i = std::max(0, static_cast<int>(static_cast<double>(count) * scroll.nPos / limit - 16));
    for (const int stop = i + 30; i < stop && i < count; ++i)
        if (IsEntryVisible(i))
            return i;
    // The estimate missed: the first entry that shows, so the worker is never sent elsewhere.
    for (int j = 0; j < count; ++j)
        if (IsEntryVisible(j))
            return j;
    return 0;
}
