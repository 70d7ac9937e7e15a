// The type manager and its one instance.
#include "media/MediaFileTypeManager.h"

#include "media/GdiPlusFile.h"

#include <string>

BOOL CMediaFileTypeManager::Register(CMediaFile* prototype)
{
    std::unique_ptr<CMediaFile> owned(prototype);
    if (!owned || m_count >= kMaxPrototypes)
        return FALSE;
    m_prototypes[m_count++] = std::move(owned);
    return TRUE;
}

CMediaFile* CMediaFileTypeManager::GetPrototype(int index) const
{
    return index >= 0 && index < m_count ? m_prototypes[index].get() : nullptr;
}

IMediaFile* CMediaFileTypeManager::CreateMediaFile(const wchar_t* path)
{
    if (!path)
        return nullptr;
    for (int i = 0; i < m_count; ++i) {
        CMediaFile& prototype = *m_prototypes[i];
        const std::wstring copy(path);
        if (!prototype.MatchName(copy.c_str()))
            continue;
        if (!prototype.SetFileName(path))
            return nullptr;
        return prototype.Clone();
    }
    return nullptr;
}

BOOL CMediaFileTypeManager::SaveImage(nsDIBFilter::CDIB* dib, const wchar_t* path, IMediaPropertyList* props)
{
    if (!path)
        return FALSE;
    for (int i = 0; i < m_count; ++i) {
        CMediaFile& prototype = *m_prototypes[i];
        if (!prototype.MatchName(path))
            continue;
        // A path the prototype refuses must not be saved under the previous call's path.
        if (!prototype.SetFileName(path))
            return FALSE;
        return prototype.SaveDIB(dib, props);
    }
    return FALSE;
}

namespace {

CMediaFileTypeManager& TheManager()
{
    static CMediaFileTypeManager manager;
    static const bool registered = manager.Register(new CGdiPlusFile) != FALSE;
    (void)registered;
    return manager;
}

// Made before the application object runs, as every part expects it to be there.
[[maybe_unused]] CMediaFileTypeManager& g_startupManager = TheManager();

} // namespace

IMediaFileTypeManager* GetMediaFileTypeManager()
{
    return &TheManager();
}
