// Changing the set of entries: deleting by position, adding and refreshing paths (with the cache),
// following renamed folders, and the scroll reset.
#include "media/ThumbnailViewer.h"

#include "media/DIB.h"
#include "media/MediaFileTypeManager.h"
#include "media/PathParts.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>

namespace {

bool SamePath(const wchar_t* a, const wchar_t* b)
{
    return a && b && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

} // namespace

// Positions, not paths: the same path may be shown twice, and each index names one entry.
void CMediaFileThumbnailViewer::DeleteItems(std::vector<int> indexes)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    m_bulkSelection = true;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        const int index = *it;
        if (index < 0 || index >= static_cast<int>(m_entries.size()))
            continue;
        if (SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_SELECTED) & LVIS_SELECTED)
            SetItemState(index, 0, LVIS_SELECTED);
        SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index));
        if (m_entries[index] && m_entries[index]->counted)
            --m_loaded;
        m_entries.erase(m_entries.begin() + index);
        if (m_list && index < m_list->GetCount())
            m_list->RemoveAt(index);
    }
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i])
            m_entries[i]->index = static_cast<int>(i);
    SetItemCountQuietly(static_cast<int>(m_entries.size()));
    m_bulkSelection = false;
    Invalidate(FALSE);
}

bool CMediaFileThumbnailViewer::IsPathShown(const wchar_t* path) const
{
    for (const auto& entry : m_entries)
        if (entry && entry->file && SamePath(entry->file->GetFileName(), path))
            return true;
    return false;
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
        m_cache->Store(file->GetFileName(), reinterpret_cast<const BYTE*>(dib->Header()), dib->Width() * dib->Height() * 4 + 44, info);
    }
}

void CMediaFileThumbnailViewer::AddPaths(const std::vector<std::wstring>& paths, BOOL precache)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (!m_list)
        m_list = std::make_unique<CMediaFileList>();
    for (const auto& path : paths) {
        if (!PathFileExistsW(path.c_str()) || IsPathShown(path.c_str()))
            continue;
        std::unique_ptr<IMediaFile> file(GetMediaFileTypeManager()->CreateMediaFile(path.c_str()));
        if (!file)
            continue;
        if (precache)
            PrecacheFile(file.get());
        if (m_kindFilter != 3 && m_kindFilter != file->GetKind())
            continue;
        IMediaFile* shown = file.get();
        if (!m_list->Insert(shown, -1))
            continue;
        file.release();
        const int index = m_list->GetCount() - 1;
        m_entries.push_back(std::make_unique<CThumbItem>(shown, index));
    }
    SetItemCountQuietly(static_cast<int>(m_entries.size()));
}

void CMediaFileThumbnailViewer::RemovePaths(const std::vector<std::wstring>& paths)
{
    std::vector<int> indexes;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        for (const auto& path : paths) {
            for (size_t i = 0; i < m_entries.size(); ++i) {
                if (m_entries[i] && m_entries[i]->file && SamePath(m_entries[i]->file->GetFileName(), path.c_str())) {
                    indexes.push_back(static_cast<int>(i));
                    break;
                }
            }
        }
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

void CMediaFileThumbnailViewer::RefreshPaths(const std::vector<std::wstring>& paths)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    for (const auto& path : paths) {
        bool decoded = false;
        for (auto& entry : m_entries) {
            if (!entry || !entry->file || !SamePath(entry->file->GetFileName(), path.c_str()))
                continue;
            if (entry->FreePicture())
                --m_loaded;
            if (!decoded) {
                PrecacheFile(entry->file);
                decoded = true;
            }
        }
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
