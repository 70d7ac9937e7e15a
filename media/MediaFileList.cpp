// The media file list: a vector of owned files.
#include "media/MediaFileList.h"

#include "media/MediaFileTypeManager.h"

#include "common/StringConv.h"

CMediaFileList::~CMediaFileList()
{
    Clear();
}

int CMediaFileList::Clear()
{
    for (IMediaFile* file : m_files)
        delete file;
    m_files.clear();
    return 1;
}

BOOL CMediaFileList::RemoveAt(int index)
{
    if (index == -1)
        return Clear();
    if (!IsIndex(index))
        return FALSE;
    delete m_files[index];
    m_files.erase(m_files.begin() + index);
    return TRUE;
}

BOOL CMediaFileList::InsertName(int index, const wchar_t* path)
{
    IMediaFile* file = GetMediaFileTypeManager()->CreateMediaFile(path);
    if (!file)
        return FALSE;
    if (!Insert(file, index)) {
        delete file;
        return FALSE;
    }
    return TRUE;
}

BOOL CMediaFileList::AddName(const wchar_t* path)
{
    if (!path)
        return FALSE;
    for (IMediaFile* file : m_files) {
        if (CompareStringOrdinal(file->GetFileName(), -1, path, -1, TRUE) == CSTR_EQUAL)
            return TRUE;
    }
    IMediaFile* file = GetMediaFileTypeManager()->CreateMediaFile(path);
    if (!file)
        return FALSE;
    m_files.push_back(file);
    return TRUE;
}

BOOL CMediaFileList::GetName(int index, wchar_t* buffer)
{
    if (!IsIndex(index) || !buffer)
        return FALSE;
    nsWin::CopyBounded(buffer, kMediaPathCapacity, m_files[index]->GetFileName());
    return TRUE;
}

IMediaFile* CMediaFileList::GetAt(int index)
{
    return IsIndex(index) ? m_files[index] : nullptr;
}

BOOL CMediaFileList::Insert(IMediaFile* file, int index)
{
    if (!file)
        return FALSE;
    if (index == -1) {
        m_files.push_back(file);
        return TRUE;
    }
    if (!IsIndex(index))
        return FALSE;
    m_files.insert(m_files.begin() + index, file);
    return TRUE;
}

int CMediaFileList::GetKindSummary()
{
    if (m_files.empty())
        return -1;
    bool picture = false;
    bool video = false;
    bool audio = false;
    for (IMediaFile* file : m_files) {
        switch (file->GetKind()) {
        case kMediaKindPicture:
            picture = true;
            break;
        case kMediaKindVideo:
            video = true;
            break;
        case kMediaKindAudio:
            audio = true;
            break;
        default:
            break;
        }
        if (picture && video && audio)
            break;
    }
    if (picture)
        return video && audio ? 3 : 0;
    if (video)
        return 1;
    return audio ? 2 : -1;
}

void CMediaFileList::SetAt(int index, IMediaFile* file)
{
    if (IsIndex(index))
        m_files[index] = file;
}

IMediaFile** CMediaFileList::GetAtRef(int index)
{
    return IsIndex(index) ? &m_files[index] : nullptr;
}

IMediaFileList* CMediaFileList::Clone()
{
    auto* copy = new CMediaFileList;
    for (IMediaFile* file : m_files) {
        if (IMediaFile* cloned = file->Clone())
            copy->m_files.push_back(cloned);
    }
    return copy;
}
