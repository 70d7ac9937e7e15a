// The media-browser pane's set-up from the skin, its layout, its end, and the folder-change
// batches it receives from its watcher.
#include "shell/views/browse/WorkDialog.h"

#include <atomic>

#include "classlib/UITask.h"
#include "common/Helpers.h"
#include "interfaces/SkinScrollBar.h"
#include "media/PathParts.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

namespace {

// Sets up the pane from the skin's parameter text, keeps its child windows laid out as it is
// resized, and applies folder changes reported by the watcher. A change crosses threads as a
// heap-allocated path vector: OnFolderChanged posts it from the watcher thread, WindowProc hands
// it to OnFolderChangeBatch on the pane's thread, and whoever holds it last frees it. The two
// atomics below name the current pane and its window, the latter being how the watcher thread
// finds where to post. Shutdown depends on order, since the watcher must have ended before the
// queued batches are drained.
std::atomic<CWorkDialog*> g_currentPane{nullptr};
std::atomic<HWND> g_currentPaneWindow{nullptr};

// Ignores case but normalises nothing: "C:\Pics" equals "c:\pics", while "C:\Pics\" with its
// trailing backslash is a different path.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

void FreePathVector(std::vector<std::wstring>* paths)
{
    delete paths;
}

CWorkDialog::CWorkDialog() : CSkinDialogInfoEx(kChildTemplate)
{
    g_currentPane = this;
    m_watcher.SetCallback(&CWorkDialog::OnFolderChanged);
}

CWorkDialog::~CWorkDialog()
{
    // The viewer holds this pane as its listener, so it goes first, while the pane's other members
    // still exist.
    m_viewer.reset();
    m_selection.Clear();
    CWorkDialog* self = this;
    // Clears the pointer only if it still names this pane; a pane constructed later has already
    // replaced it and must stay current.
    g_currentPane.compare_exchange_strong(self, nullptr);
    m_watcher.Stop();
}

CWorkDialog* CWorkDialog::GetCurrentPane()
{
    return g_currentPane;
}

// Gives an empty string when there is no settings object, because the buffer starts zeroed. The
// value is limited to a MAX_PATH buffer.
std::wstring CWorkDialog::ReadSetting(const wchar_t* name) const
{
    wchar_t buffer[MAX_PATH] = {};
    if (IAppSettings* settings = GetViewBlock().settings)
        settings->GetString(name, buffer, MAX_PATH, 0);
    return buffer;
}

HRESULT CWorkDialog::Execute(const wchar_t* name, const SCommandParam& param)
{
    ICommandExecutive* executive = Executive() ? Executive() : GetViewBlock().executive;
    if (!executive)
        return E_POINTER;
    // The handler gets a copy, so what it writes into the words does not reach the caller's
    // record. Pointers stored in the words still refer to the caller's data, which must live until
    // the call returns.
    SCommandParam copy = param;
    return executive->Execute(name, kCommandClick, &copy);
}

BOOL CWorkDialog::OnInitDialog()
{
    const BOOL result = CSkinDialogInfoEx::OnInitDialog();
    // From here on the watcher thread can post to this window; before it, OnFolderChanged finds no
    // window and frees its batch.
    g_currentPaneWindow = m_hWnd;
    ShowSaveToComputer(SW_HIDE);
    InitLayout();
    return result;
}

void CWorkDialog::InitLayout()
{
    // The views of the pane's skin; the last one with a window is the one that follows the pane.
    const CSkinIniFile skin(nsSkin::GetSkinFilePath());
    for (IMorviAppModuleView* view : GetAppViews()) {
        HWND window = view ? view->GetHwnd() : nullptr;
        if (!window || !::IsWindow(window))
            continue;
        wchar_t name[128] = {};
        view->GetName(name, 128);
        // The window's rectangle comes in screen coordinates; the layout record needs it relative
        // to the pane, so both corners are mapped.
        RECT rect{};
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        m_layout[1].Fill(window, rect, skin.GetInt(name, L"WndMoveType", 0));
    }
}

BOOL CWorkDialog::CreateChild(const RECT* rect, CWnd* parent, const wchar_t* params, UINT templateId)
{
    // The base class gets no parameter text; the tokens are read below instead.
    const BOOL created = CSkinDialogInfoEx::CreateChild(rect, parent, nullptr, templateId);
    if (!created)
        return created;
    // The skin's "InitSize" is the size the views' rectangles were given for; a skin without one
    // gives them for the rectangle the pane is made at.
    m_reference = GetDesignRect();
    // Only the size counts, so the origin is dropped: a pane made at 10,20,810,620 gives the
    // reference 0,0,800,600.
    if (IsRectEmpty(&m_reference) && rect)
        m_reference = RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    // After the pane's own name and rectangle: the viewer's rectangle and move type, the
    // background and the selection colour.
    std::wstring tokens = params ? params : L"";
    // All four values are drawn from the same token string, so these reads must keep the order of
    // the skin's text.
    const RECT viewerRect = nsSkin::ReadSkinRect(tokens);
    const int moveType = nsSkin::ReadSkinNumber(ReadSkinToken(tokens));
    const COLORREF background = nsSkin::ReadSkinColor(tokens);
    const COLORREF selection = nsSkin::ReadSkinColor(tokens);
    // A failed viewer does not fail the pane: navigation is registered all the same, and its
    // methods check for a null viewer.
    CreateViewer(viewerRect, moveType, background, selection);
    RegisterNavigation();
    return created;
}

bool CWorkDialog::CreateViewer(const RECT& rect, int moveType, COLORREF background, COLORREF selection)
{
    auto viewer = std::make_unique<CMediaFileThumbnailViewer>();
    if (!viewer->CreateViewer(rect, this, kViewerId))
        return false; // the pane shows no thumbnails; the operations that need them do nothing
    SkinSB_InitializeScrollBar(viewer->m_hWnd);
    viewer->StartTimer();
    viewer->SetBackgroundColor(background);
    viewer->SetSelectionColor(selection);

    viewer->SetDataFolder(ReadSetting(L"AppDataPath").c_str());
    // The cache is read only here, so SetThumbnailCache has to be called before CreateChild to
    // have an effect on this viewer.
    if (m_cache)
        viewer->SetThumbnailCache(m_cache);
    viewer->SetTaskQueue(&GetUITaskQueue());
    viewer->LoadDefaultPictures(TrimTrailingBackslashes(ReadSetting(L"CurrentSkinPath")).c_str());
    m_layout[0].Fill(viewer->m_hWnd, rect, moveType);
    // A stored count of 0 leaves the default of three per row.
    if (IAppSettings* settings = GetViewBlock().settings)
        if (const int perRow = settings->GetInt(L"LastThumbnail", 0, 1))
            m_perRow = perRow;
    viewer->SetListener(this);
    m_viewer = std::move(viewer);
    return true;
}

void CWorkDialog::RegisterNavigation()
{
    SCommandParam param;
    param.words[4] = 256;
    // The cast to the interface comes before the cast to an integer. With two base classes the
    // INavigationCtrl part can lie at another address than the object, and the receiver sees only
    // the number.
    param.words[5] = reinterpret_cast<INT_PTR>(static_cast<INavigationCtrl*>(this));
    Execute(L"RegitryInterface", param);
}

LRESULT CWorkDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FOLDER_CHANGE_BATCH)
        return OnFolderChangeBatch(static_cast<int>(wParam), reinterpret_cast<std::vector<std::wstring>*>(lParam));
    if (message == WM_SIZE_NOTICE) {
        m_maxTrack = SIZE{static_cast<LONG>(wParam), static_cast<LONG>(lParam)};
        return 0;
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}

void CWorkDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // The limit applies once WM_SIZE_NOTICE has brought a positive width and height; until then
    // the system's own maximum stands.
    if (info && m_maxTrack.cx > 0 && m_maxTrack.cy > 0)
        info->ptMaxTrackSize = POINT{m_maxTrack.cx, m_maxTrack.cy};
    CSkinDialogInfoEx::OnGetMinMaxInfo(info);
}

void CWorkDialog::OnSize(UINT type, int cx, int cy)
{
    CSkinDialogInfoEx::OnSize(type, cx, cy);
    // A size message can arrive during creation, before CreateChild has set the reference size;
    // there is nothing to scale against then.
    if (type == SIZE_MINIMIZED || (cx == 0 && cy == 0) || IsRectEmpty(&m_reference))
        return;
    const RECT window = GetWindowRect();
    const RECT pane{0, 0, window.right - window.left, window.bottom - window.top};
    for (CWndMoveType& record : m_layout)
        if (record.Window())
            record.CalcRect(m_reference, pane);
    // Thumbnails are fitted again only when the pane's outer size really changed.
    if (pane.right != m_lastSize.cx || pane.bottom != m_lastSize.cy) {
        FitThumbnails(m_perRow);
        m_lastSize = SIZE{pane.right, pane.bottom};
    }
}

void CWorkDialog::FitThumbnails(int perRow)
{
    // Kept even when nothing can be fitted yet, so a later ShowFiles or resize uses it and
    // OnDestroy saves it.
    m_perRow = perRow;
    if (!m_viewer || !m_viewer->m_hWnd || m_viewer->GetItemCount() == 0)
        return;
    const RECT client = m_viewer->GetClientRect();
    if (client.right <= client.left || client.bottom <= client.top)
        return;
    // A count from the settings may be anything; the arithmetic needs at least one per row.
    const int n = perRow < 1 ? 1 : perRow;
    // A visible scroll bar is already outside the client area; a hidden one gets its width
    // reserved, so its appearance does not push a thumbnail off the row. With a client width of
    // 800, three per row and a 17-pixel bar, a cell is (800 - 36 - 17) / 3 = 249 and the width
    // 244.
    const int scrollBar = (m_viewer->GetStyle() & WS_VSCROLL) ? 0 : ::GetSystemMetrics(SM_CXVSCROLL);
    const int cell = (client.right - n * kSpacingX - scrollBar) / n;
    const int width = cell - 5;
    if (width <= 0)
        return;
    // Keeps an 8:5 shape, so a width of 244 gives a height of 152. One wide thumbnail can exceed
    // the view: 766 gives 478, which in a client height of 400 becomes 374.
    int height = (5 * width) / 8;
    if (height > client.bottom)
        height = client.bottom - kSpacingY;
    const int size[5] = {width, height, n, 100, 0};
    m_viewer->SetThumbSize(size);
}

void CWorkDialog::DropPendingBatches()
{
    MSG msg{};
    while (::PeekMessageW(&msg, m_hWnd, WM_FOLDER_CHANGE_BATCH, WM_FOLDER_CHANGE_BATCH, PM_REMOVE))
        FreePathVector(reinterpret_cast<std::vector<std::wstring>*>(msg.lParam));
}

void CWorkDialog::OnDestroy()
{
    // Stop waits for the thread to end, so no callback can post another batch after the queue is
    // emptied below.
    if (m_watcher.IsRunning() && m_watcher.HasThread())
        m_watcher.Stop();
    // Batches posted before the thread ended would never be delivered.
    DropPendingBatches();
    HWND self = m_hWnd;
    g_currentPaneWindow.compare_exchange_strong(self, nullptr);
    if (IAppSettings* settings = GetViewBlock().settings)
        settings->SetInt(L"LastThumbnail", m_perRow, 0);
    CSkinDialogInfoEx::OnDestroy();
}

void CWorkDialog::OnFolderChanged(int action, const std::vector<std::wstring>& paths)
{
    // The caller's vector belongs to the watcher thread and does not outlive the callback, hence
    // the copy.
    auto* batch = new std::vector<std::wstring>(paths);
    HWND pane = g_currentPaneWindow;
    // Posted rather than sent: the pane's thread waits in Stop for the watcher to end, and a sent
    // message would leave each thread waiting for the other. Once posted, the batch belongs to the
    // receiver; in the other cases it is freed here.
    if (action == 0 || !pane ||
        !::PostMessageW(pane, WM_FOLDER_CHANGE_BATCH, static_cast<WPARAM>(action), reinterpret_cast<LPARAM>(batch)))
        FreePathVector(batch);
}

LRESULT CWorkDialog::OnFolderChangeBatch(int action, std::vector<std::wstring>* paths)
{
    const std::wstring lastFolder = ReadSetting(L"LastFolder");
    // A batch can come without paths, for example when it holds just the old name of a rename,
    // which ReadBatches leaves out.
    if (!paths || paths->empty()) {
        FreePathVector(paths);
        return 2;
    }
    // Checking the first path is enough, as the paths of a batch share one folder prefix. This
    // drops batches still queued from a folder shown earlier.
    if (!SamePath(GetParentFolder(paths->front()), lastFolder)) {
        FreePathVector(paths);
        return 1;
    }
    if (m_viewer) {
        switch (action) {
        case CNotifyDirCheck::kPathsRemoved:
            m_viewer->RemovePaths(*paths);
            break;
        case CNotifyDirCheck::kPathsAdded:
            AddFiles(*paths);
            // A removal says its new count itself; an addition would leave the caption behind.
            UpdateCaption(nullptr, GetItemCount());
            break;
        case CNotifyDirCheck::kPathsChanged:
            m_viewer->RefreshPaths(*paths);
            break;
        case CNotifyDirCheck::kPathsRenamed:
            m_viewer->SyncPaths(*paths);
            break;
        default:
            break;
        }
    }
    FreePathVector(paths);
    return 0;
}
