// The viewer's set-up, its shown list and thumbnail size, the default pictures, and its end.
#include "media/ThumbnailViewer.h"

#include "media/DebugTrace.h"
#include "media/GdiPlusFile.h"

#include "classlib/Image.h"
#include "interfaces/SkinScrollBar.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <thread>

CMediaFileThumbnailViewer::CMediaFileThumbnailViewer() : m_decodeBuffer(kDecodeBufferSize)
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfHeight = -16;
    m_font.Attach(CreateFontIndirectW(&font));
    // As many decode lanes as cores: a decode is the whole of a lane's work, and the user-interface
    // thread only paints what they made. Eight at most: each lane holds one picture's decoder.
    m_decodeLanes = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    m_worker.Start([this] { WorkerLoop(); });
}

CMediaFileThumbnailViewer::~CMediaFileThumbnailViewer()
{
    StopWorker();
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    m_entries.clear();
    if (m_spacingImages)
        ImageList_Destroy(m_spacingImages);
}

BOOL CMediaFileThumbnailViewer::CreateViewer(const RECT& rect, CWnd* parent, UINT id)
{
    if (!Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_OWNERDATA | LVS_ICON, rect, parent, id))
        return FALSE;
    m_listWindow = m_hWnd;
    SetExtendedStyle(LVS_EX_DOUBLEBUFFER);
    return TRUE;
}

void CMediaFileThumbnailViewer::StartTimer()
{
    ::SetTimer(m_hWnd, kTimerId, 50, &ThumbnailTimerProc);
}

void CMediaFileThumbnailViewer::SetBackgroundColor(COLORREF color)
{
    SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color));
    SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color));
}

BOOL CMediaFileThumbnailViewer::SetListener(INavigationCtrl* listener)
{
    if (!listener)
        return FALSE;
    m_listener = listener;
    return TRUE;
}

void CMediaFileThumbnailViewer::SetItemCountQuietly(int count)
{
    if (!SetItemCountEx(count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL))
        DebugTrace(L"Thumbnail viewer: the list control refused %d rows\n", count);
    // A new count alone leaves every row the control had not placed at the origin, all on the
    // first (a second list of the same thumbnail size): each row gets its place.
    SendMessage(LVM_ARRANGE, LVA_DEFAULT);
    // The control sized its scroll range from the places the rows had before they were arranged
    // (none, or those of another width): the same count again sizes it from where they are now,
    // so every row can be scrolled to and nothing is left scrolled past the end.
    SetItemCountEx(count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

void CMediaFileThumbnailViewer::PostReset()
{
    NoteFirstScreen();
    m_worker.Post(kResetMessage);
}

// As the timer's request does: a screen of more than 21 entries is asked for whole at once, so
// the first screen does not wait for a second request.
// The screen is counted from the icon spacing: the rows are not laid out yet when the list is set.
void CMediaFileThumbnailViewer::NoteFirstScreen()
{
    const DWORD spacing = static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_GETITEMSPACING, FALSE, 0));
    const int across = LOWORD(spacing);
    const int down = HIWORD(spacing);
    const RECT client = GetClientRect();
    int last = 0;
    if (across > 0 && down > 0) {
        const int columns = std::max(1, static_cast<int>(client.right - client.left) / across);
        const int rows = (static_cast<int>(client.bottom - client.top) + down - 1) / down;
        last = columns * std::max(rows, 1) - 1;
    }
    m_resetLast = std::clamp(last - 18, 20, 400);
}

void CMediaFileThumbnailViewer::SetList(IMediaFileList* list)
{
    CListCtrl::DeleteAllItems();
    m_continue = 0;
    DeleteAllItems();
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (m_list)
            m_list->Clear();
    }
    if (!list || list->GetCount() == 0)
        return;
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (m_list.get() != list)
        m_list.reset(list);
    m_entries.clear();
    m_entries.resize(static_cast<size_t>(m_list->GetCount()));
    for (int i = 0; i < m_list->GetCount(); ++i)
        SetItem(i, m_list->GetAt(i));
    SetItemCountQuietly(m_list->GetCount());
    m_lastRequestedFirst = -1;
    PostReset();
    ::SetFocus(m_hWnd);
}

void CMediaFileThumbnailViewer::SetItem(int index, IMediaFile* file)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_entries.size())
        m_entries.resize(static_cast<size_t>(index) + 1);
    auto& entry = m_entries[static_cast<size_t>(index)];
    if (entry) {
        if (entry->counted)
            --m_loaded;
        entry->Reset(file);
    } else {
        entry = std::make_unique<CThumbItem>(file, index);
    }
    entry->index = index;
}

void CMediaFileThumbnailViewer::DeleteAllItems()
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    DeleteEntriesLocked();
}

void CMediaFileThumbnailViewer::DeleteEntriesLocked()
{
    for (auto& entry : m_entries)
        if (entry && entry->counted)
            --m_loaded;
    m_entries.clear();
}

void CMediaFileThumbnailViewer::WaitForWorker()
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
}

HBITMAP CMediaFileThumbnailViewer::CreateSpacingBitmap(const SIZE* size)
{
    if (!size || size->cx <= 0 || size->cy <= 0)
        return nullptr;
    const nsWin::CWindowDC screen(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size->cx, size->cy);
    const nsWin::CMemoryDC memory(screen);
    const nsWin::CScopedSelect selected(memory, bitmap);
    nsWin::FillSolid(memory, RECT{0, 0, size->cx, size->cy}, RGB(255, 0, 255));
    return bitmap;
}

int CMediaFileThumbnailViewer::SetThumbSize(const int* size)
{
    if (!size)
        return 0;
    SendMessage(LVM_SETTOOLTIPS, 0, 0);
    if (size[0] == m_boxWidth && size[1] == m_boxHeight)
        return 0;
    m_previousMode = m_mode;
    m_boxWidth = size[0];
    m_boxHeight = size[1];
    m_mode = size[2];
    HIMAGELIST images = ImageList_Create(m_boxWidth, m_boxHeight, ILC_COLOR24, 1, 1);
    const SIZE box{m_boxWidth, m_boxHeight};
    if (const nsWin::CBitmapHandle spacing(CreateSpacingBitmap(&box)); spacing.IsValid())
        ImageList_Add(images, spacing, nullptr);
    SetImageList(images, LVSIL_NORMAL);
    if (m_spacingImages)
        ImageList_Destroy(m_spacingImages);
    m_spacingImages = images;
    SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(m_boxWidth + m_spacingX, m_boxHeight + m_spacingY));
    SetItemCountQuietly(GetEntryCount());
    NoteFirstScreen();
    m_worker.Post(kRelayoutMessage);
    return 1;
}

BOOL CMediaFileThumbnailViewer::LoadDefaultPictures(const wchar_t* skinFolder)
{
    if (!skinFolder || !PathIsDirectoryW(skinFolder))
        return FALSE;
    const std::wstring folder = skinFolder;
    auto loadScaled = [&](const wchar_t* name) {
        return static_cast<HBITMAP>(LoadImageW(nullptr, (folder + name).c_str(), IMAGE_BITMAP,
                                               CThumbItem::kPlaceholderWidth, CThumbItem::kPlaceholderHeight,
                                               LR_LOADFROMFILE));
    };
    m_defaultVideo.Attach(loadScaled(L"\\DefaultVideoimg.bmp"));
    m_defaultImage.Attach(loadScaled(L"\\DefaultImageimg.bmp"));
    m_defaultMusic.Attach(loadScaled(L"\\DefaultMusicimg.bmp"));
    m_leftStrip.Attach(static_cast<HBITMAP>(
        LoadImageW(nullptr, (folder + L"\\left_side.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    m_rightStrip.Attach(static_cast<HBITMAP>(
        LoadImageW(nullptr, (folder + L"\\right_side.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    m_stripWidth = m_stripHeight = 0;
    BITMAP info{};
    if (m_leftStrip.IsValid() && GetObjectW(m_leftStrip, sizeof(info), &info)) {
        m_stripWidth = info.bmWidth;
        m_stripHeight = info.bmHeight;
    }
    m_musicPicturePath = folder + L"\\DefaultMusicimg.bmp";
    return m_defaultVideo.IsValid();
}

HBITMAP CMediaFileThumbnailViewer::DefaultFor(int kind) const
{
    if (kind == kMediaKindVideo)
        return m_defaultVideo;
    if (kind == kMediaKindAudio)
        return m_defaultMusic;
    return m_defaultImage;
}

void CMediaFileThumbnailViewer::StopWorker()
{
    // The pass stops at its next entry; decodes already running finish, then the thread ends.
    m_stopping = true;
    m_continue = 0;
    m_worker.Stop();
}

void CMediaFileThumbnailViewer::OnDestroy()
{
    ::KillTimer(m_hWnd, kTimerId);
    StopWorker();
    m_snapshots.Stop();
    CListCtrl::DeleteAllItems();
    DeleteAllItems();
    m_continue = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_itemLock);
        if (m_list)
            m_list->Clear();
    }
    m_listWindow = nullptr;
    SkinSB_UnInitializeScrollBar(m_hWnd); // the pane skinned them
    COleDragListCtrl::OnDestroy();
}

int CMediaFileThumbnailViewer::GetEntryCount()
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    return static_cast<int>(m_entries.size());
}

bool CMediaFileThumbnailViewer::IsEntryMade(int index)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_entries.size()) && m_entries[index] && m_entries[index]->made &&
           m_entries[index]->picture;
}

bool CMediaFileThumbnailViewer::EntryHasBitmap(int index)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    return index >= 0 && index < static_cast<int>(m_entries.size()) && m_entries[index] &&
           m_entries[index]->HasBitmap();
}

SIZE CMediaFileThumbnailViewer::GetEntryPictureSize(int index)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
        return SIZE{};
    return SIZE{m_entries[index]->width, m_entries[index]->height};
}

int CMediaFileThumbnailViewer::CountLiveBitmaps()
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e && e->HasBitmap(); }));
}

std::wstring CMediaFileThumbnailViewer::GetItemPath(int index)
{
    std::lock_guard<std::recursive_mutex> hold(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_entries.size()) || !m_entries[index])
        return {};
    return m_entries[index]->GetPath();
}

void CMediaFileThumbnailViewer::OnFilesDropped(const std::vector<std::wstring>& names)
{
    if (m_listener)
        m_listener->OnFilesDropped(std::vector<std::wstring>(names));
}

BOOL CMediaFileThumbnailViewer::OnDragTick()
{
    if (m_listener)
        m_listener->OnDragMove(1);
    return TRUE;
}

BOOL CMediaFileThumbnailViewer::OnDragFinished()
{
    if (m_listener)
        m_listener->OnDragMove(2);
    return TRUE;
}
