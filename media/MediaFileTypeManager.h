// The single factory of media files: prototypes asked in turn whether they take a path's extension.
// Calls must not overlap (the prototypes are scratch objects); the system calls it from the
// user-interface thread only.
#pragma once

#include "media/MediaFile.h"

#include <memory>

class IMediaFileTypeManager {
public:
    virtual BOOL SaveImage(nsDIBFilter::CDIB* dib, const wchar_t* path, IMediaPropertyList* props) = 0;
    // A new file owned by the caller, or NULL for an empty path or an unknown extension.
    virtual IMediaFile* CreateMediaFile(const wchar_t* path) = 0;
    virtual int ReservedCount() = 0;
    virtual ~IMediaFileTypeManager() = default;
};

class CMediaFileTypeManager : public IMediaFileTypeManager {
public:
    static constexpr int kMaxPrototypes = 10;

    CMediaFileTypeManager() = default;
    CMediaFileTypeManager(const CMediaFileTypeManager&) = delete;
    CMediaFileTypeManager& operator=(const CMediaFileTypeManager&) = delete;

    BOOL SaveImage(nsDIBFilter::CDIB* dib, const wchar_t* path, IMediaPropertyList* props) override;
    IMediaFile* CreateMediaFile(const wchar_t* path) override;
    int ReservedCount() override { return 0; }

    // Takes over a prototype; FALSE (and the prototype deleted) when the table is full.
    BOOL Register(CMediaFile* prototype);
    int GetPrototypeCount() const { return m_count; }
    CMediaFile* GetPrototype(int index) const;

private:
    std::unique_ptr<CMediaFile> m_prototypes[kMaxPrototypes];
    int m_count = 0;
};

// The process's one manager, holding one CGdiPlusFile prototype; made during static start-up.
IMediaFileTypeManager* GetMediaFileTypeManager();
