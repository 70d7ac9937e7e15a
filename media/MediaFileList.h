// An ordered list of media files that owns them; the unit in which media travels between parts.
#pragma once

#include "media/MediaFile.h"

#include <vector>

class IMediaFileList {
public:
    virtual ~IMediaFileList() = default;
    virtual int Clear() = 0;
    // -1 clears; an index past the end gives 0.
    virtual BOOL RemoveAt(int index) = 0;
    virtual BOOL InsertName(int index, const wchar_t* path) = 0;
    // Adds a path once (case ignored); 1 when it is in the list afterwards.
    virtual BOOL AddName(const wchar_t* path) = 0;
    // Copies the path into a buffer of kMediaPathCapacity characters.
    virtual BOOL GetName(int index, wchar_t* buffer) = 0;
    virtual int GetCount() = 0;
    virtual void Release() = 0;
    // Lends the file; NULL past the end.
    virtual IMediaFile* GetAt(int index) = 0;
    // -1 appends; takes the file over only when it returns 1.
    virtual BOOL Insert(IMediaFile* file, int index) = 0;
    // 0 pictures (3 with videos and music too), 1 videos, 2 music only, -1 nothing known.
    virtual int GetKindSummary() = 0;
    // Puts a file in a slot without deleting the one that was there (the caller took it back).
    virtual void SetAt(int index, IMediaFile* file) = 0;
    virtual IMediaFile** GetAtRef(int index) = 0;
    virtual IMediaFileList* Clone() = 0;
};

class CMediaFileList : public IMediaFileList {
public:
    CMediaFileList() = default;
    ~CMediaFileList() override;
    CMediaFileList(const CMediaFileList&) = delete;
    CMediaFileList& operator=(const CMediaFileList&) = delete;

    int Clear() override;
    BOOL RemoveAt(int index) override;
    BOOL InsertName(int index, const wchar_t* path) override;
    BOOL AddName(const wchar_t* path) override;
    BOOL GetName(int index, wchar_t* buffer) override;
    int GetCount() override { return static_cast<int>(m_files.size()); }
    void Release() override { delete this; }
    IMediaFile* GetAt(int index) override;
    BOOL Insert(IMediaFile* file, int index) override;
    int GetKindSummary() override;
    void SetAt(int index, IMediaFile* file) override;
    IMediaFile** GetAtRef(int index) override;
    IMediaFileList* Clone() override;

private:
    bool IsIndex(int index) const { return index >= 0 && index < static_cast<int>(m_files.size()); }
    std::vector<IMediaFile*> m_files;
};
