// Depth-first scan: a folder's own files come after the files of its sub-folders.
#include "media/FolderMediaScan.h"

#include "media/MediaFileTypeManager.h"
#include "media/PathParts.h"

#include "common/Handle.h"

namespace {

// The wait cursor for one scan.
class CWaitCursor {
public:
    CWaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { SetCursor(m_previous); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// Moves every file of `from` to the end of `to` and releases `from`.
void AppendAndRelease(IMediaFileList* from, IMediaFileList* to)
{
    if (!from)
        return;
    for (int i = 0; i < from->GetCount(); ++i) {
        if (to->Insert(from->GetAt(i), -1))
            from->SetAt(i, nullptr);
    }
    from->Release();
}

bool IsDotEntry(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

} // namespace

IMediaFileList* ScanFolderMedia(const std::wstring& folderPath, IMediaFileList* collecting)
{
    if (!collecting || folderPath.empty())
        return nullptr;
    // A volume root comes as "E:\"; its files are still "E:\name".
    const std::wstring folder = TrimTrailingBackslashes(folderPath);
    const CWaitCursor wait;
    WIN32_FIND_DATAW found{};
    const nsWin::CFindHandle find(FindFirstFileW((folder + L"\\*.*").c_str(), &found));
    if (!find.IsValid())
        return nullptr;
    IMediaFileList* own = nullptr;
    do {
        if (IsDotEntry(found.cFileName))
            continue;
        const std::wstring path = folder + L"\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Junctions are not followed: they can lead back up the tree.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                AppendAndRelease(ScanFolderMedia(path, collecting), collecting);
            continue; // a folder is never a media file, whatever its name ends with
        }
        if (IMediaFile* file = GetMediaFileTypeManager()->CreateMediaFile(path.c_str())) {
            if (!own)
                own = new CMediaFileList;
            own->Insert(file, -1);
        }
    } while (FindNextFileW(find.Get(), &found));
    return own;
}

IMediaFileList* ImportFromFolderRoot(const std::wstring& root)
{
    if (root.empty())
        return nullptr;
    auto* collecting = new CMediaFileList;
    AppendAndRelease(ScanFolderMedia(root, collecting), collecting);
    return collecting;
}
