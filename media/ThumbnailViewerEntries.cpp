// Changing the set of entries: deleting by position, adding and refreshing paths (with the cache),
// following renamed folders, and the scroll reset.
#include "media/ThumbnailViewer.h"

#include "media/DIB.h"
#include "media/MediaFileTypeManager.h"
#include "media/PathParts.h"
#include "media/ThumbPathIndex.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>

CThumbPathIndex CMediaFileThumbnailViewer::IndexEntries() const
{
    CThumbPathIndex index(&m_pathComparisons);
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] && m_entries[i]->file)
            index.Add(m_entries[i]->file->GetFileName(), static_cast<int>(i));
    return index;
}

// Positions, not paths: the same path may be shown twice, and each index names one entry.
// The rows go in one step: deleting them one by one shifts every later row each time, which made
// a few thousand rows take seconds.
void CMediaFileThumbnailViewer::DeleteItems(std::vector<int> indexes)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    const int count = static_cast<int>(m_entries.size());
    std::vector<char> gone(static_cast<size_t>(count), 0);
    for (const int index : indexes)
        if (index >= 0 && index < count)
            gone[static_cast<size_t>(index)] = 1;
    m_bulkSelection = true;
    // Where each kept row lands, and which of them keep their selection and the focus.
    std::vector<int> landing(static_cast<size_t>(count), -1);
    for (int i = 0, next = 0; i < count; ++i)
        if (!gone[static_cast<size_t>(i)])
            landing[static_cast<size_t>(i)] = next++;
    std::vector<int> keptSelected;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0 && row < count; row = GetNextItem(row, LVNI_SELECTED))
        if (landing[static_cast<size_t>(row)] >= 0)
            keptSelected.push_back(landing[static_cast<size_t>(row)]);
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    const int keptFocus = focused >= 0 && focused < count ? landing[static_cast<size_t>(focused)] : -1;
    SetItemState(-1, 0, LVIS_SELECTED);

    RemoveListedFiles(gone);
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (gone[i]) {
            if (m_entries[i] && m_entries[i]->counted)
                --m_loaded;
            m_entries[i].reset();
            continue;
        }
        if (kept != i)
            m_entries[kept] = std::move(m_entries[i]);
        if (m_entries[kept])
            m_entries[kept]->index = static_cast<int>(kept);
        ++kept;
    }
    m_entries.resize(kept);
    SetItemCountQuietly(static_cast<int>(m_entries.size()));
    for (const int row : keptSelected)
        SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (keptFocus >= 0)
        SetItemState(keptFocus, LVIS_FOCUSED, LVIS_FOCUSED);
    m_bulkSelection = false;
    Invalidate(FALSE);
}

// The shown list follows the entries position by position: the kept files move to the front in
// their order, the gone ones to the end, from where the list deletes them.
void CMediaFileThumbnailViewer::RemoveListedFiles(const std::vector<char>& gone)
{
    if (!m_list)
        return;
    const int count = m_list->GetCount();
    std::vector<IMediaFile*> kept;
    std::vector<IMediaFile*> dropped;
    for (int i = 0; i < count; ++i)
        (static_cast<size_t>(i) < gone.size() && gone[static_cast<size_t>(i)] ? dropped : kept)
            .push_back(m_list->GetAt(i));
    if (dropped.empty())
        return;
    int slot = 0;
    for (IMediaFile* file : kept)
        m_list->SetAt(slot++, file);
    for (IMediaFile* file : dropped)
        m_list->SetAt(slot++, file);
    for (size_t k = 0; k < dropped.size(); ++k)
        m_list->RemoveAt(m_list->GetCount() - 1);
}

void CMediaFileThumbnailViewer::PrecacheFile(IMediaFile* file)
{
    if (!file || file->GetKind() != kMediaKindPicture)
        return;
    SIZE box{kThumbWidth, kThumbHeight};
    SIZE stored{};
    std::unique_ptr<nsDIBFilter::CDIB> dib(file->LoadThumbnailDIB(&box, &stored));
    if (dib && m_cache) {
        const int info[2] = {stored.cx, stored.cy};
        m_cache->Store(file->GetFileName(), reinterpret_cast<const BYTE*>(dib->Header()),
                       dib->Width() * dib->Height() * 4 + 44, info);
    }
}

// A shown picture added with precaching is not decoded here: it is marked changed, and the worker
// decodes it from the file (and stores it) when it comes into view. Thousands of pictures would
// otherwise hold the window for minutes.
void CMediaFileThumbnailViewer::AddPaths(const std::vector<std::wstring>& paths, BOOL precache)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (!m_list)
        m_list = std::make_unique<CMediaFileList>();
    CThumbPathIndex shown = IndexEntries();
    for (const auto& path : paths) {
        if (!PathFileExistsW(path.c_str()) || shown.Contains(path.c_str()))
            continue;
        std::unique_ptr<IMediaFile> file(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()));
        if (!file)
            continue;
        if (m_kindFilter != 3 && m_kindFilter != file->GetKind()) {
            if (precache)
                PrecacheFile(file.get());
            continue;
        }
        IMediaFile* listed = file.get();
        if (!m_list->Insert(listed, -1))
            continue;
        file.release();
        const int index = m_list->GetCount() - 1;
        m_entries.push_back(std::make_unique<CThumbItem>(listed, index));
        if (precache)
            m_entries.back()->changed = true;
        shown.Add(path.c_str(), static_cast<int>(m_entries.size()) - 1);
    }
    SetItemCountQuietly(static_cast<int>(m_entries.size()));
}

void CMediaFileThumbnailViewer::RemovePaths(const std::vector<std::wstring>& paths)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        const CThumbPathIndex shown = IndexEntries();
        std::vector<int> indexes;
        for (const auto& path : paths)
            if (const std::vector<int>* positions = shown.Find(path.c_str()))
                indexes.push_back(positions->front());
        DeleteItems(indexes);
    }
    if (m_listener)
        m_listener->UpdateCaption(nullptr, m_list ? m_list->GetCount() : 0);
}

void CMediaFileThumbnailViewer::SyncPaths(const std::vector<std::wstring>& paths)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    // Every vanished one: several files renamed at once arrive as one batch.
    std::vector<int> vanished;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] && m_entries[i]->file && !PathFileExistsW(m_entries[i]->file->GetFileName()))
            vanished.push_back(static_cast<int>(i));
    DeleteItems(vanished);
    AddPaths(paths, FALSE);
}

// A changed file's picture is made again by the worker from the file itself (not from its old
// cache record) when the entry is in view; a decode already running for it is dropped.
void CMediaFileThumbnailViewer::RefreshPaths(const std::vector<std::wstring>& paths)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    const CThumbPathIndex shown = IndexEntries();
    for (const auto& path : paths) {
        const std::vector<int>* positions = shown.Find(path.c_str());
        if (!positions)
            continue;
        for (const int position : *positions)
            if (m_entries[static_cast<size_t>(position)]->MarkChanged())
                --m_loaded;
    }
    AddPaths(paths, TRUE);
    Invalidate(FALSE);
}

void CMediaFileThumbnailViewer::ChangeFolder(const wchar_t* folder)
{
    if (!folder)
        return;
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    for (auto& entry : m_entries) {
        if (!entry || !entry->file)
            continue;
        entry->file->ChangeFolder(folder);
        if (entry->picture)
            GetPathInFolder(folder, entry->picture->path);
    }
}

void CMediaFileThumbnailViewer::ResetScroll()
{
    SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>(-GetScrollPos(m_hWnd, SB_VERT)));
    const RECT client = GetClientRect();
    SCROLLINFO scroll{sizeof(scroll), SIF_RANGE | SIF_PAGE | SIF_POS};
    scroll.nMax = client.bottom;
    scroll.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(m_hWnd, SB_VERT, &scroll, TRUE);
    ShowScrollBar(m_hWnd, SB_VERT, FALSE);
}
