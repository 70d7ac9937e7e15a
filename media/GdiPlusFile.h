// The media file of the system: typed by extension, decoded and encoded with GDI+ (which the
// application starts once). One object is used by one thread at a time.
#pragma once

#include "media/MediaFile.h"

class CGdiPlusFile : public CMediaFile {
public:
    CGdiPlusFile() = default;
    CGdiPlusFile(const CGdiPlusFile&) = delete;
    CGdiPlusFile& operator=(const CGdiPlusFile&) = delete;

    int GetProperties(IMediaPropertyList* list) override;
    BOOL SetFileName(const wchar_t* path) override;
    const wchar_t* GetFileName() override { return m_path; }
    BOOL SaveDIB(nsDIBFilter::CDIB* dib, IMediaPropertyList* props) override;
    nsDIBFilter::CDIB* LoadDIB(SIZE* size) override;
    nsDIBFilter::CDIB* LoadThumbnailDIB(SIZE* box, SIZE* storedSize) override;
    IMediaFile* Clone() override;
    int GetKind() override;
    void ChangeFolder(const wchar_t* folder) override;
    int ReservedQuery(int) override { return 0; }
    BOOL MatchName(const wchar_t* text) override;

    int GetTypeCode() const { return m_typeCode; }

private:
    wchar_t m_path[kMediaPathCapacity] = {};
    int m_typeCode = 0;
};
