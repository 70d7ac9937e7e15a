// The navigation interface of the media-browser pane: lists shown by kind, lists made from paths
// and folders, the selection, the caption and the viewer's events passed on as named commands.
#include "shell/views/browse/WorkDialog.h"

#include "common/Handle.h"
#include "media/MediaFileTypeManager.h"
#include "media/PathParts.h"
#include "media/SampleFolder.h"
#include "common/CaseFold.h"

#include <shlwapi.h>

#include <cwchar>

namespace {

// Puts media lists into the viewer, builds such lists from paths or a folder scan, and passes the
// viewer's events on as named commands. ShowFiles is the centre: it filters a list, hands it to
// the viewer, then brings the caption, the thumbnail fit and the folder watcher into line with it.
// Commands go through Execute, with their arguments packed as integers into numbered words of
// SCommandParam, so both sides must agree on the slots. The pane can exist without a viewer, which
// is why the methods test for one before using it.
constexpr int kAllKinds = 3;

// Two empty paths are equal, so FollowFolder without a folder leaves a running watcher that
// already has none as it is.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Appends the media file of a path, making the list at the first one; false when refused.
bool Append(IMediaFileList*& list, const wchar_t* path, int keepKind)
{
    // The smart pointer owns the file until the list has accepted it, so each early return below
    // destroys it.
    std::unique_ptr<IMediaFile> file(GetMediaFileTypeManager()->CreateMediaFile(path));
    if (!file || file->GetKind() < 0)
        return false;
    if (keepKind >= 0 && file->GetKind() != keepKind)
        return false;
    // Made only after the file has passed the kind checks, so a scan that finds nothing suitable
    // leaves the list null.
    if (!list)
        list = new CMediaFileList();
    if (!list->Insert(file.get(), -1))
        return false;
    // The list owns the file from here; releasing it before Insert succeeded would leak a refused
    // one.
    file.release();
    return true;
}

} // namespace

void CWorkDialog::WaitForViewer()
{
    if (m_viewer)
        m_viewer->WaitForWorker();
}

int CWorkDialog::SetThumbnailsPerRow(int* count)
{
    // A null pointer is the one case that returns 0; 1 does not mean that thumbnails were resized,
    // since FitThumbnails may find nothing to fit.
    if (!count)
        return 0;
    FitThumbnails(*count);
    return 1;
}

IMediaFileList* CWorkDialog::GetSelection()
{
    // The result is the pane's own list, refilled on each call. A caller that keeps the pointer
    // sees its contents change at the next call, including the one OnSelectionChanged makes.
    m_selection.Clear();
    if (!m_viewer)
        return nullptr;
    m_viewer->GetSelectedFiles(&m_selection);
    return &m_selection;
}

BOOL CWorkDialog::ShowFiles(IMediaFileList* list, int kind, const wchar_t* folder)
{
    if (!m_viewer) {
        if (list)
            list->Release(); // the caller handed it over
        UpdateCaption(folder, 0);
        return FALSE;
    }
    if (list && kind != kAllKinds) {
        // Runs from the end so that a removal does not shift the entries still to be visited. With
        // kinds 0, 1, 1, 0 and kind 0 wanted, indexes 2 and 1 go and two files remain; a forward
        // loop would step over the second 1.
        for (int i = list->GetCount() - 1; i >= 0; --i) {
            IMediaFile* file = list->GetAt(i);
            if (!file || file->GetKind() != kind)
                list->RemoveAt(i);
        }
    }
    // An empty list is released and shown as none, so null is the single form of "nothing to show"
    // and the method returns FALSE for it.
    if (list && list->GetCount() == 0) {
        list->Release();
        list = nullptr;
    }
    m_viewer->ResetScroll();
    m_viewer->SetList(list);
    m_viewer->SetKindFilter(kind);
    m_kindFilter = kind;
    UpdateCaption(folder, list ? list->GetCount() : 0);
    // Comes after SetList because the fit does nothing while the viewer has no items.
    FitThumbnails(m_perRow);
    FollowFolder(folder);
    return list ? TRUE : FALSE;
}

void CWorkDialog::FollowFolder(const wchar_t* folder)
{
    const std::wstring wanted = folder ? folder : L"";
    if (m_watcher.IsRunning() && SamePath(m_watcher.GetDirectory(), wanted))
        return;
    // A watcher whose folder could not be opened has ended: a new folder gets a new one, or no
    // folder would ever be followed again.
    if (m_watcher.IsRunning() && m_watcher.HasThreadEnded())
        m_watcher.Stop();
    // The folder is set before the thread starts, since the thread opens the stored path as its
    // first step. A thread already running picks up the new folder at its next read.
    m_watcher.SetDirectory(wanted);
    if (!m_watcher.IsRunning() && !m_watcher.HasThread() && !wanted.empty())
        m_watcher.Start();
}

int CWorkDialog::GetItemCount()
{
    return m_viewer && m_viewer->m_hWnd ? static_cast<int>(m_viewer->SendMessage(LVM_GETITEMCOUNT)) : 0;
}

IMediaFileList* CWorkDialog::CreateListFromPaths(const std::vector<std::wstring>& paths)
{
    // Stays null when no path yields a media file. Otherwise the caller receives the list and has
    // to release it or hand it on, as AddFiles does to ShowFiles.
    IMediaFileList* list = nullptr;
    for (const std::wstring& path : paths)
        Append(list, path.c_str(), -1);
    return list;
}

IMediaFileList* CWorkDialog::CreateListFromFolder(const wchar_t* folder, int kind)
{
    if (!folder || !*folder)
        return nullptr;
    // Takes a folder or a search pattern: "C:\Pics" becomes "C:\Pics\*.*", while "C:\Pics\*.jpg"
    // is used as it stands.
    std::wstring pattern = folder;
    if (::PathIsDirectoryW(folder))
        pattern += pattern.back() == L'\\' ? L"*.*" : L"\\*.*";
    // The search returns bare file names. Taking the parent of the pattern gives the folder to put
    // before them in both cases.
    const std::wstring parent = GetParentFolder(pattern);
    WIN32_FIND_DATAW found{};
    nsWin::CFindHandle search(::FindFirstFileW(pattern.c_str(), &found));
    if (!search.IsValid())
        return nullptr;
    // 2 takes every kind, and so does 3, the kind that means all everywhere else.
    const int keepKind = kind == 2 || kind == kAllKinds ? -1 : kind;
    IMediaFileList* list = nullptr;
    do {
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0)
            continue;
        // Subfolders are passed over, so the scan covers one level; hidden files are left out too.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN))
            continue;
        const std::wstring path = parent + L'\\' + found.cFileName;
        Append(list, path.c_str(), keepKind);
    } while (::FindNextFileW(search.Get(), &found));
    return list;
}

void CWorkDialog::AddFiles(const std::vector<std::wstring>& paths)
{
    // An emptied list is shown as none: the new one gets its caption and its thumbnail fit.
    if (m_viewer && m_viewer->GetList() && m_viewer->GetList()->GetCount() > 0) {
        m_viewer->AddPaths(paths, FALSE);
        return;
    }
    // ShowFiles takes over the new list, and copes with the null one that results when none of the
    // paths is a media file.
    ShowFiles(CreateListFromPaths(paths), kAllKinds, nullptr);
}

HRESULT CWorkDialog::GrabFrame(const wchar_t* source, const wchar_t* target, float timeMs, SThumbnailInfo* info)
{
    SCommandParam param;
    param.words[1] = reinterpret_cast<INT_PTR>(info);
    // The fraction of a millisecond is cut off: 1500.7 is passed as 1500.
    param.words[3] = static_cast<INT_PTR>(timeMs);
    param.words[4] = reinterpret_cast<INT_PTR>(source);
    param.words[5] = reinterpret_cast<INT_PTR>(target);
    return Execute(L"Framegrab", param);
}

int CWorkDialog::SelectAll()
{
    if (m_viewer)
        m_viewer->SelectAll();
    return 0;
}

int CWorkDialog::SelectNone()
{
    if (m_viewer)
        m_viewer->SelectNone();
    return 0;
}

int CWorkDialog::OnSelectionChanged(int selectedCount)
{
    // A summary of -1 stands for no selection and switches off the groups that depend on one.
    if (selectedCount == 0) {
        EnableToolbarGroups(-1);
        return 0;
    }
    IMediaFileList* selection = GetSelection();
    EnableToolbarGroups(selection ? selection->GetKindSummary() : -1);
    return 0;
}

int CWorkDialog::PreviewFile(const wchar_t* path, const FILETIME*, int, int, DWORD, DWORD)
{
    SCommandParam param;
    param.words[4] = reinterpret_cast<INT_PTR>(path);
    param.words[5] = -1;
    Execute(L"ProViewFile", param);
    return 0;
}

void CWorkDialog::Clear()
{
    // Closes the watched folder but keeps the thread, which goes on polling until SetDirectory
    // gives it another folder.
    if (m_watcher.IsRunning())
        m_watcher.SetDirectory(L"");
    if (m_viewer)
        m_viewer->SetList(nullptr);
    UpdateCaption(nullptr, 0);
}

void CWorkDialog::OnFolderRenamed(const wchar_t* folder)
{
    if (m_viewer)
        m_viewer->ChangeFolder(folder);
    UpdateCaption(folder, GetItemCount());
}

IMediaFileList* CWorkDialog::GetViewerList()
{
    return m_viewer ? m_viewer->GetList() : nullptr;
}

std::wstring CWorkDialog::TranslateWord(const wchar_t* word)
{
    wchar_t buffer[512] = {};
    // The text is translated in place, so without a language manager the word itself is returned.
    // The copy is cut to 511 characters and always terminated.
    lstrcpynW(buffer, word, 512);
    if (ILanguageManager* language = GetViewBlock().language)
        language->TranslateText(buffer, L"ListWnd", 512);
    return buffer;
}

void CWorkDialog::ReloadSkin(const std::wstring& section)
{
    CSkinDialogInfoEx::ReloadSkin(section);
    // The skin's own label text would stand in the caption's place, without the count.
    if (m_captionSaid)
        UpdateCaption(m_captionHasFolder ? m_captionFolder.c_str() : nullptr, GetItemCount());
}

void CWorkDialog::UpdateCaption(const wchar_t* folder, int count)
{
    m_captionSaid = true;
    // Null and empty differ: null means the "LastFolder" setting, read anew each time. The flag
    // lets ReloadSkin repeat the call with the same meaning.
    m_captionHasFolder = folder != nullptr;
    m_captionFolder = folder ? folder : L"";
    const std::wstring folderText = folder ? folder : ReadSetting(L"LastFolder");
    std::wstring name = GetPathLeaf(folderText.c_str());
    // The sample folder is named as its row in the folder list names it.
    if (nsMedia::HasSampleName(folderText) && nsMedia::IsSameFolder(folderText, nsMedia::SampleFolder()))
        name = nsMedia::SampleFolderTitle(GetViewBlock().language, L"FolderList");
    // A path without a last part, such as an empty setting, still gets a readable name.
    if (name.empty())
        name = TranslateWord(L"Untitled Folder");
    // Twelve files in "Pics" give "Pics [12 Items]". The translated word has at most 511
    // characters, so with the number and brackets the suffix fits in 600.
    wchar_t suffix[600] = {};
    swprintf(suffix, 600, L" [%d %ls]", count, TranslateWord(L"Items").c_str());
    const std::wstring caption = name + suffix;
    // The label's own command takes a text and the name of the row it goes to.
    SCommandParam param;
    param.words[3] = reinterpret_cast<INT_PTR>(caption.c_str());
    param.words[4] = reinterpret_cast<INT_PTR>(L"FolderName");
    // The words point at the local caption, which is valid only during this call. Execute also
    // fails when it finds no executive at all.
    if (SUCCEEDED(Execute(L"FolderName", param)))
        return;
    // No handler for it: the text goes into the row and the label directly.
    if (ICommandExecutive* executive = Executive()) {
        executive->SetText(L"FolderName", caption.c_str(), FALSE);
        UpdateUI(L"FolderName");
    }
}

void CWorkDialog::OnFilesDropped(const std::vector<std::wstring>& names)
{
    SCommandParam param;
    // Passes the address of the caller's vector, not a copy, so it is good only while the command
    // runs.
    param.words[3] = reinterpret_cast<INT_PTR>(&names);
    Execute(L"AcceptFiles", param);
}

void CWorkDialog::OnDragMove(int code)
{
    SCommandParam param;
    param.words[3] = code;
    Execute(L"DragMouseMove", param);
}

void CWorkDialog::ShowSaveToComputer(int showCommand)
{
    for (const auto& button : GetButtons()) {
        // The name is matched without regard to case, and the first such button that has a window
        // is the one shown or hidden.
        if (button && button->window && nsWin::EqualsNoCase(button->name, L"SaveToComputer")) {
            button->window->ShowWindow(showCommand);
            return;
        }
    }
}

void CWorkDialog::OnPathRemoved(const wchar_t* path)
{
    if (!path || !*path)
        return;
    const std::wstring watched = m_watcher.GetDirectory();
    const size_t length = wcslen(path);
    // Only the first characters, as many as the removed path has, are compared, so removing
    // "C:\Pics" also ends the watch on "C:\Pics\Trip". Setting an empty folder closes the
    // watcher's handle on it.
    if (watched.size() >= length && ::CompareStringOrdinal(watched.c_str(), static_cast<int>(length), path,
                                                           static_cast<int>(length), TRUE) == CSTR_EQUAL)
        m_watcher.SetDirectory(L"");
}

int CWorkDialog::GetKindFilter()
{
    return m_kindFilter;
}

const std::vector<std::vector<const wchar_t*>>& CWorkDialog::ToolbarGroups()
{
    // Built once at the first call, so the returned reference stays valid. The order of the groups
    // is the order of the flags in EnableToolbarGroups.
    static const std::vector<std::vector<const wchar_t*>> groups = {
        {L"BtnBurnSelection", L"BtnEditSelection"},
        {L"BtnSlideshowDisc", L"BtnWebAlbum"},
        {L"BtnVideoSnapshot", L"BtnVideoClip", L"BtnVideoConvert"},
        {L"BtnShareOnline", L"BtnShareMail", L"BtnGreetingCard", L"BtnMergeFiles"},
    };
    return groups;
}

void CWorkDialog::EnableToolbarGroups(int kindSummary)
{
    ICommandExecutive* executive = Executive() ? Executive() : GetViewBlock().executive;
    if (!executive)
        return;
    // One flag per group, in order. A summary of 0 enables the first, second and fourth groups, 1
    // the first, third and fourth, and 3 all four; -1 leaves just the fourth.
    const bool enabled[4] = {kindSummary != -1, kindSummary == 0 || kindSummary == 3,
                             kindSummary == 1 || kindSummary == 3, true};
    const auto& groups = ToolbarGroups();
    // The group index also selects the flag, so a group added to ToolbarGroups needs its own entry
    // in the array above.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (const wchar_t* name : groups[g]) {
            executive->SetEnabled(name, enabled[g] ? 1 : 0, FALSE);
            UpdateUI(name);
        }
    }
}
